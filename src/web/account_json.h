#pragma once

#include <QByteArray>
#include <QString>

#include "engine/lookup/household_lookup.h"

namespace hc::web {

// The JSON answers of /api/v1/account. Money as decimal text with two places
// ("1234.50"), so no client reads it through a floating-point number.
QByteArray accountJson(const HouseholdAccount& account);
QByteArray errorJson(const QString& message);
QByteArray tooManyTriesJson(const QString& message, qint64 retryAfterSeconds);

}  // namespace hc::web
