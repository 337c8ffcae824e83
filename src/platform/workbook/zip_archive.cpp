/*
 * Reads entries of a zip file through minizip's unzip API. The constructor opens the file, and
 * stream() finds, opens, inflates and closes one entry, handing it on in 64 KiB chunks. The byte
 * limit is checked against both the header's size and the bytes actually inflated. read() builds a
 * QByteArray on top of stream().
 */
#include "platform/workbook/zip_archive.h"

#include <unzip.h>

#include <QFile>
#include <QScopeGuard>

namespace hc {

namespace {
// minizip's case-sensitivity flag: 2 compares names case-insensitively.
constexpr int kCaseInsensitive = 2;
constexpr int kChunkSize = 1 << 16;
}  // namespace

ZipArchive::ZipArchive(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  // handle_ stays null on failure, and stream() then reports Damaged.
  handle_ = unzOpen64(name.constData());
}

ZipArchive::~ZipArchive() {
  if (handle_) unzClose(handle_);
}

ZipArchive::Status ZipArchive::stream(const QString& name, qint64 limit, const Consumer& consume) {
  if (!handle_) return Status::Damaged;
  if (unzLocateFile(handle_, name.toUtf8().constData(), kCaseInsensitive) != UNZ_OK)
    return Status::Missing;

  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(handle_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    return Status::Damaged;
  // A part that owns up to its size is refused before any inflating.
  if (info.uncompressed_size > ZPOS64_T(limit)) return Status::TooLarge;
  if (unzOpenCurrentFile(handle_) != UNZ_OK) return Status::Damaged;

  bool open = true;
  // Closes the entry on an early TooLarge return or an exception from consume.
  const auto closeOnThrow = qScopeGuard([&] {
    if (open) unzCloseCurrentFile(handle_);
  });
  QByteArray chunk(kChunkSize, Qt::Uninitialized);
  qint64 total = 0;
  int got = 0;
  // A negative return is a read error: the loop ends with got below 0, giving Damaged.
  while ((got = unzReadCurrentFile(handle_, chunk.data(), kChunkSize)) > 0) {
    total += got;
    // The check comes before consume, so the consumer never gets more than limit bytes in all.
    if (total > limit) return Status::TooLarge;
    consume(chunk.constData(), got);
  }
  // Closing checks the CRC once the whole part was read.
  open = false;
  const int closed = unzCloseCurrentFile(handle_);
  return got == 0 && closed == UNZ_OK ? Status::Ok : Status::Damaged;
}

ZipArchive::Status ZipArchive::read(const QString& name, qint64 limit, QByteArray* bytes) {
  bytes->clear();
  const Status status =
      stream(name, limit, [bytes](const char* data, qsizetype size) { bytes->append(data, size); });
  // On failure the caller never sees a partial part.
  if (status != Status::Ok) bytes->clear();
  return status;
}

}  // namespace hc
