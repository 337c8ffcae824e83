#pragma once

#include <QString>
#include <QLatin1StringView>
#include <QStringView>

namespace hc {

// Spreadsheet column letters, 0-based: "A" = 0, "Z" = 25, "AA" = 26.
// Returns -1 for text that is not one to three letters (case ignored) or lies
// beyond the last column XFD.
int columnIndexFromLetters(QStringView letters);
int columnIndexFromLetters(QLatin1StringView letters);

}  // namespace hc
