#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace hc {

// The files the program lives on (the open database and the files SQLite keeps
// beside it, the scratch database, the ini files). No export, backup, saved
// document or template may replace them, whatever name the user types. Whoever
// opens them registers them here and releases them when done.
void protectFromWriters(const QStringList& paths);
void releaseFromWriters(const QStringList& paths);

// Why the program may not write `path`, in Chinese and naming it, or nothing.
// Refused: a registered file or one of `alsoProtected` (compared as files on
// disk, after resolving links, so another spelling or a link to it is refused
// too), and anything that exists and is not a regular file (a folder, a device,
// a pipe, a socket, or a link to one of them).
std::optional<QString> refusedWriteTarget(const QString& path, const QStringList& alsoProtected = {});

}  // namespace hc
