#pragma once

#include <QString>

#include "platform/db/database.h"

namespace hc {

// Throw-away catalogues on the private PostgreSQL server that the test and bench
// scripts start: HEATCHARGE_TEST_PGHOST (socket folder or host),
// HEATCHARGE_TEST_PGPORT and HEATCHARGE_TEST_PGUSER.

bool privateServerConfigured();
// Settings for `database` on that server.
ConnectionSettings privateServer(const QString& database);
// A catalogue name no other process or call of this one uses.
QString uniqueCatalogueName(const QString& prefix);
// Creates an empty UTF-8 catalogue; throws DbError.
void createCatalogue(const QString& name);
// Drops it, closing what still uses it; failures are ignored (the server goes anyway).
void dropCatalogue(const QString& name);

}  // namespace hc
