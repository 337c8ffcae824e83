#pragma once

#include <QByteArray>
#include <QString>

namespace hc {

// Writes a zip container (an .xlsx file) part after part. A part is either
// given whole or streamed in pieces; only one part is open at a time. Every
// call returns false once anything failed (a full disk, an unwritable file),
// and keeps returning false.
class ZipWriter {
 public:
  // Deflate's fastest level: a sheet of repeated markup packs nearly as small
  // as at the default level in a fraction of the time.
  static constexpr int kLevel = 1;

  explicit ZipWriter(const QString& path);
  ~ZipWriter();  // without close(), the file is left unfinished for the caller to remove
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  bool isOpen() const { return handle_ != nullptr; }

  bool addPart(const QString& name, const QByteArray& bytes);
  bool beginPart(const QString& name);
  bool write(const char* data, qsizetype size);
  bool endPart();
  // Writes the central directory; the file is complete when it returns true.
  bool close();

 private:
  bool fail();

  void* handle_ = nullptr;
  bool partOpen_ = false;
  bool failed_ = false;
};

}  // namespace hc
