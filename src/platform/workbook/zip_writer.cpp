/*
 * Writes a zip file through minizip's zip API. Parts are added one at a time, each by beginPart,
 * write and endPart, or by addPart for all three, and close() finishes the file. Any failure sets
 * failed_, after which every call fails and close() returns false. The destructor closes whatever
 * is still open but reports nothing.
 */
#include "platform/workbook/zip_writer.h"

#include <zip.h>

#include <QDateTime>
#include <QFile>
#include <limits>

namespace hc {

namespace {

constexpr int kMemoryLevel = 8;  // zlib's default

// Local time, with the month zero-based as in struct tm.
zip_fileinfo stampedNow() {
  const QDateTime now = QDateTime::currentDateTime();
  zip_fileinfo info{};
  info.tmz_date.tm_sec = uInt(now.time().second());
  info.tmz_date.tm_min = uInt(now.time().minute());
  info.tmz_date.tm_hour = uInt(now.time().hour());
  info.tmz_date.tm_mday = uInt(now.date().day());
  info.tmz_date.tm_mon = uInt(now.date().month() - 1);
  info.tmz_date.tm_year = uInt(now.date().year());
  return info;
}

}  // namespace

ZipWriter::ZipWriter(const QString& path) {
  handle_ = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
  failed_ = handle_ == nullptr;
}

ZipWriter::~ZipWriter() {
  if (!handle_) return;
  if (partOpen_) zipCloseFileInZip(handle_);
  zipClose(handle_, nullptr);
}

// Sets failed_ for good and returns false, so callers can chain with &&.
bool ZipWriter::fail() {
  failed_ = true;
  return false;
}

bool ZipWriter::addPart(const QString& name, const QByteArray& bytes) {
  // && stops at the first failing step.
  return beginPart(name) && write(bytes.constData(), bytes.size()) && endPart();
}

bool ZipWriter::beginPart(const QString& name) {
  // A second beginPart before endPart fails and sets failed_.
  if (failed_ || partOpen_) return fail();
  const zip_fileinfo info = stampedNow();
  // No zip64 records: some spreadsheet programs refuse them, and no sheet the
  // writer is given comes near 4 GB.
  failed_ = zipOpenNewFileInZip3_64(handle_, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0,
                                    nullptr, Z_DEFLATED, kLevel, 0, -MAX_WBITS, kMemoryLevel,
                                    Z_DEFAULT_STRATEGY, nullptr, 0, 0) != ZIP_OK;
  partOpen_ = !failed_;
  return !failed_;
}

bool ZipWriter::write(const char* data, qsizetype size) {
  if (failed_ || !partOpen_) return fail();
  // zipWriteInFileInZip takes an unsigned length, so pieces stay within half its range.
  constexpr qsizetype kMaxPiece = std::numeric_limits<unsigned>::max() >> 1;
  while (size > 0 && !failed_) {
    const qsizetype piece = qMin(size, kMaxPiece);
    failed_ = zipWriteInFileInZip(handle_, data, unsigned(piece)) != ZIP_OK;
    data += piece;
    size -= piece;
  }
  return !failed_;
}

bool ZipWriter::endPart() {
  if (failed_ || !partOpen_) return fail();
  // Cleared before closing, so the destructor never retries a close that failed.
  partOpen_ = false;
  failed_ = zipCloseFileInZip(handle_) != ZIP_OK;
  return !failed_;
}

bool ZipWriter::close() {
  if (!handle_) return false;
  // A part left open makes close() return false.
  if (partOpen_) failed_ = true;
  const bool closed = zipClose(handle_, nullptr) == ZIP_OK;
  // Nulling handle_ leaves the destructor nothing to do.
  handle_ = nullptr;
  partOpen_ = false;
  return closed && !failed_;
}

}  // namespace hc
