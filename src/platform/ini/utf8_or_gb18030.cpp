/*
 * Converts settings-file bytes to UTF-8. Bytes that decode as UTF-8 without error pass through
 * unchanged; any others go through ICU as GB18030.
 */
#include "platform/ini/utf8_or_gb18030.h"

#include <QStringDecoder>

#include <unicode/ucnv.h>

namespace hc {

namespace {

bool isValidUtf8(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  [[maybe_unused]] const QString text = decoder.decode(bytes);
  return !decoder.hasError();
}

// ICU directly: Qt's own codecs do not know GB18030 on every build.
QByteArray utf8FromGb18030(const QByteArray& bytes) {
  const auto sourceLength = static_cast<int32_t>(bytes.size());
  UErrorCode status = U_ZERO_ERROR;
  const int32_t needed =
      ucnv_convert("UTF-8", "GB18030", nullptr, 0, bytes.constData(), sourceLength, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
    return {};
  QByteArray utf8(needed, Qt::Uninitialized);
  status = U_ZERO_ERROR;
  ucnv_convert("UTF-8", "GB18030", utf8.data(), needed, bytes.constData(), sourceLength, &status);
  // A failed conversion gives an empty array.
  return U_FAILURE(status) ? QByteArray() : utf8;
}

}  // namespace

QByteArray utf8FromUtf8OrGb18030(const QByteArray& bytes) {
  return isValidUtf8(bytes) ? bytes : utf8FromGb18030(bytes);
}

}  // namespace hc
