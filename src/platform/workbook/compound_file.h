#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace hc {

// One stream of an OLE compound file (the container of an .xls), by its name
// compared case-insensitively; nullopt when the container is broken or has no
// such stream. Only what the .xls reader needs: no writing, no storages.
std::optional<QByteArray> compoundFileStream(const QByteArray& file, const QString& name);

}  // namespace hc
