#pragma once

#include <QByteArray>

namespace hc {

// Settings files come either from this system (UTF-8) or from older Windows
// tools that wrote the Chinese code page (GB18030 is its superset). Returns
// the bytes unchanged when they are valid UTF-8, else their GB18030 reading
// re-encoded as UTF-8. A byte-order mark is the caller's business.
QByteArray utf8FromUtf8OrGb18030(const QByteArray& bytes);

}  // namespace hc
