#pragma once

#include <QByteArray>
#include <QString>

namespace hc {

// Read-only access to the parts of a zip container (an .xlsx file).
class ZipArchive {
 public:
  enum class Status { Ok, Missing, Damaged };

  explicit ZipArchive(const QString& path);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // False when the file is no readable zip container.
  bool isOpen() const { return handle_ != nullptr; }

  // The uncompressed bytes of the part `name` (compared case-insensitively, as
  // package part names are). Damaged covers bad data, a wrong checksum and a
  // part too large to be a real worksheet.
  Status read(const QString& name, QByteArray* bytes);

 private:
  void* handle_ = nullptr;
};

}  // namespace hc
