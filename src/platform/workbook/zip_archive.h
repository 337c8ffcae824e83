#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace hc {

// Read-only access to the parts of a zip container (an .xlsx file).
class ZipArchive {
 public:
  enum class Status { Ok, Missing, Damaged, TooLarge };
  // Takes the next piece of a part's uncompressed bytes.
  using Consumer = std::function<void(const char* data, qsizetype size)>;

  explicit ZipArchive(const QString& path);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // False when the file is no readable zip container.
  bool isOpen() const { return handle_ != nullptr; }

  // Hands the uncompressed bytes of the part `name` (compared
  // case-insensitively, as package part names are) to `consume` piece by
  // piece. TooLarge as soon as more than `limit` bytes come out: the bytes
  // are counted as they inflate, since the size in the zip header may lie.
  // Damaged covers bad data and a wrong checksum, which is known only at the
  // end, after every piece was consumed. An exception from `consume` ends the
  // reading and passes through.
  Status stream(const QString& name, qint64 limit, const Consumer& consume);

  // The whole part at once, for parts that are parsed whole.
  Status read(const QString& name, qint64 limit, QByteArray* bytes);

 private:
  void* handle_ = nullptr;
};

}  // namespace hc
