#include "platform/workbook/zip_archive.h"

#include <unzip.h>

#include <QFile>

namespace hc {

namespace {
// Far above any worksheet a clerk exchanges; stops a zip bomb from eating memory.
constexpr ZPOS64_T kMaxPartSize = ZPOS64_T(1) << 30;
constexpr int kCaseInsensitive = 2;
}  // namespace

ZipArchive::ZipArchive(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  handle_ = unzOpen64(name.constData());
}

ZipArchive::~ZipArchive() {
  if (handle_) unzClose(handle_);
}

ZipArchive::Status ZipArchive::read(const QString& name, QByteArray* bytes) {
  bytes->clear();
  if (!handle_) return Status::Damaged;
  if (unzLocateFile(handle_, name.toUtf8().constData(), kCaseInsensitive) != UNZ_OK)
    return Status::Missing;

  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(handle_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
      info.uncompressed_size > kMaxPartSize || unzOpenCurrentFile(handle_) != UNZ_OK)
    return Status::Damaged;

  bytes->reserve(qsizetype(info.uncompressed_size));
  char chunk[65536];
  int got = 0;
  while ((got = unzReadCurrentFile(handle_, chunk, sizeof chunk)) > 0) {
    if (ZPOS64_T(bytes->size()) + ZPOS64_T(got) > kMaxPartSize) break;
    bytes->append(chunk, got);
  }
  // Closing checks the CRC once the whole part was read.
  const int closed = unzCloseCurrentFile(handle_);
  if (got != 0 || closed != UNZ_OK) {
    bytes->clear();
    return Status::Damaged;
  }
  return Status::Ok;
}

}  // namespace hc
