#include "platform/workbook/biff_record_check.h"

#include <QtEndian>

#include "platform/workbook/biff_records.h"
#include "platform/workbook/workbook_error.h"
#include "platform/workbook/workbook_limits.h"

namespace hc {

namespace {

using workbook_limits::kXlsColumns;
using workbook_limits::kXlsRows;

using namespace biff;

// The smallest string of a shared string table: a count and a flags byte.
constexpr qint64 kMinSharedStringBytes = 3;


// What one sheet's range record claims, beside the cells it really has.
struct SheetRange {
  qint64 claimedRows = 0;
  qint64 claimedColumns = 0;
  qint64 usedRows = 0;
  qint64 usedColumns = 0;

  void use(qint64 row, qint64 lastColumn) {
    usedRows = qMax(usedRows, row + 1);
    usedColumns = qMax(usedColumns, lastColumn + 1);
  }
};

class RecordCheck {
 public:
  RecordCheck(const QByteArray& stream, const QString& path) : stream_(stream), path_(path) {}

  void run() {
    int depth = 0;  // charts in a sheet bring their own BOF..EOF
    SheetRange range;
    for (qsizetype at = 0; at + 4 <= stream_.size();) {
      const quint16 type = qFromLittleEndian<quint16>(stream_.constData() + at);
      const quint16 length = qFromLittleEndian<quint16>(stream_.constData() + at + 2);
      if (at + 4 + length > stream_.size()) break;  // cut short: freexl tells
      const QByteArrayView data = QByteArrayView(stream_).sliced(at + 4, length);
      at += 4 + length;

      if (type == kBof && ++depth == 1) range = {};
      if (type == kEof && depth > 0 && depth-- == 1) checkRange(range);
      if (depth == 1) checkRecord(type, data, range);
    }
    if (depth > 0) checkRange(range);
  }

 private:
  void checkRecord(quint16 type, QByteArrayView data, SheetRange& range) {
    switch (type) {
      case kDimension:
        // BIFF8 counts rows in 32 bits, BIFF5 in 16.
        range.claimedRows = data.size() >= 14 ? u32(data, 4) : u16(data, 2);
        range.claimedColumns = data.size() >= 14 ? u16(data, 10) : u16(data, 6);
        if (range.claimedRows > kXlsRows || range.claimedColumns > kXlsColumns)
          damaged("工作表范围记录超出格式的行列数");
        break;
      case kSst:
        if (qint64(u32(data, 4)) * kMinSharedStringBytes > stream_.size())
          damaged("共享字符串数量与文件大小不符");
        break;
      case kFormula:
      case kBlank:
      case kNumber:
      case kLabel:
      case kBoolErr:
      case kRk:
      case kRString:
      case kLabelSst:
        useCells(range, u16(data, 0), u16(data, 2), u16(data, 2));
        break;
      case kMulRk:
      case kMulBlank:
        useCells(range, u16(data, 0), u16(data, 2), u16(data, data.size() - 2));
        break;
      default:
        break;
    }
  }

  void useCells(SheetRange& range, int row, int firstColumn, int lastColumn) {
    if (firstColumn > lastColumn || lastColumn >= kXlsColumns) damaged("单元格位置超出范围");
    range.use(row, lastColumn);
  }

  // freexl allocates the grid the range record claims. A claim beyond the
  // bounds is refused: as too large when the cells really span it, else as
  // the lie it is.
  void checkRange(const SheetRange& range) {
    if (range.claimedRows * range.claimedColumns <= workbook_limits::kMaxXlsGridCells) return;
    if (range.usedRows * range.usedColumns > workbook_limits::kMaxXlsGridCells)
      throw workbook_errors::tooLarge(
          path_, QStringLiteral("工作表有%1行×%2列，超过了可读取的范围")
                     .arg(range.usedRows)
                     .arg(range.usedColumns));
    damaged("工作表范围记录与单元格不符");
  }

  [[noreturn]] void damaged(const char* detail) const {
    throw workbook_errors::damaged(path_, QString::fromUtf8(detail));
  }

  const QByteArray& stream_;
  const QString& path_;
};

}  // namespace

void checkBiffRecords(const QByteArray& stream, const QString& path) {
  RecordCheck(stream, path).run();
}

}  // namespace hc
