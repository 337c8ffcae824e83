#pragma once

#include <QByteArray>
#include <QString>

namespace hc {

// The system's own 6-bit text scrambler for stored passwords (kf.ini, the SMS
// account). Not encryption: it only keeps a password from being read at a glance.
// The text is taken as its UTF-8 bytes.
QString jiami(const QString& text);
QString jiemi(const QString& text);
// The decoded bytes, for callers that must know whether they are valid UTF-8.
QByteArray jiemiBytes(const QString& text);

}  // namespace hc
