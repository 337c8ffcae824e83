#include "platform/workbook/biff_workbook.h"

#include <QHash>
#include <QtEndian>

#include "platform/workbook/biff_records.h"
#include "platform/workbook/cell_text.h"

namespace hc {

namespace {

using namespace biff;
constexpr quint16 kBiff8 = 0x0600;
constexpr int kWorksheetType = 0;

// One record: its type and the payload of it and of the CONTINUE records
// that follow it, each kept apart, since a string resumes in a CONTINUE with
// a fresh flags byte.
struct BiffRecord {
  quint16 type = 0;
  QList<QByteArrayView> parts;
  QByteArrayView data() const { return parts.isEmpty() ? QByteArrayView() : parts.first(); }
};

class RecordStream {
 public:
  RecordStream(const QByteArray& stream, qsizetype at) : stream_(stream), at_(at) {}

  // False at the end or at a record that runs past the stream.
  bool next(BiffRecord& record) {
    if (!header(at_, record.type, length_)) return false;
    record.parts = {QByteArrayView(stream_).sliced(at_ + 4, length_)};
    at_ += 4 + length_;
    quint16 type = 0;
    while (header(at_, type, length_) && type == kContinue) {
      record.parts.append(QByteArrayView(stream_).sliced(at_ + 4, length_));
      at_ += 4 + length_;
    }
    return true;
  }

 private:
  bool header(qsizetype at, quint16& type, quint16& length) const {
    if (at < 0 || at + 4 > stream_.size()) return false;
    type = qFromLittleEndian<quint16>(stream_.constData() + at);
    length = qFromLittleEndian<quint16>(stream_.constData() + at + 2);
    return at + 4 + length <= stream_.size();
  }

  const QByteArray& stream_;
  qsizetype at_;
  quint16 length_ = 0;
};


// An XLUnicodeString: a character count of `countBytes` bytes, a flags byte
// (UTF-16 or Latin-1 characters, rich-text runs, phonetic data), then the
// characters, which may go on in the next part behind a new flags byte.
QString unicodeString(const QList<QByteArrayView>& parts, qsizetype at, int countBytes) {
  if (parts.isEmpty()) return {};
  QByteArrayView part = parts.first();
  qsizetype remaining = countBytes == 1 ? u8(part, at) : u16(part, at);
  at += countBytes;
  quint8 flags = u8(part, at++);
  if (flags & 0x08) at += 2;  // rich-text run count
  if (flags & 0x04) at += 4;  // phonetic data size
  QString text;
  for (qsizetype index = 0; remaining > 0;) {
    const int width = (flags & 0x01) ? 2 : 1;
    const qsizetype available = qMax<qsizetype>(0, (part.size() - at) / width);
    const qsizetype take = qMin(remaining, available);
    if (width == 2)
      text += QString::fromUtf16(reinterpret_cast<const char16_t*>(part.data() + at), take);
    else
      text += QString::fromLatin1(part.data() + at, take);
    remaining -= take;
    if (remaining == 0 || ++index >= parts.size()) break;
    part = parts[index];
    flags = u8(part, 0);
    at = 1;
  }
  return text;
}

QString errorText(quint8 code) {
  switch (code) {
    case 0x00:
      return QStringLiteral("#NULL!");
    case 0x07:
      return QStringLiteral("#DIV/0!");
    case 0x0F:
      return QStringLiteral("#VALUE!");
    case 0x17:
      return QStringLiteral("#REF!");
    case 0x1D:
      return QStringLiteral("#NAME?");
    case 0x24:
      return QStringLiteral("#NUM!");
    default:
      return QStringLiteral("#N/A");
  }
}

}  // namespace

std::optional<BiffWorkbook> BiffWorkbook::scan(QByteArray stream) {
  BiffWorkbook workbook;
  workbook.stream_ = std::move(stream);
  RecordStream records(workbook.stream_, 0);
  BiffRecord record;
  if (!records.next(record) || record.type != kBof || u16(record.data(), 0) != kBiff8)
    return std::nullopt;

  int activeTab = 0;
  int tab = 0;
  while (records.next(record) && record.type != kEof) {
    const QByteArrayView data = record.data();
    switch (record.type) {
      case kBoundSheet:
        if (u8(data, 5) == kWorksheetType) {
          if (tab == activeTab) workbook.activeWorksheet = int(workbook.worksheets.size());
          workbook.worksheets.append({unicodeString(record.parts, 6, 1), u32(data, 0)});
        }
        ++tab;
        break;
      case kWindow1:
        activeTab = u16(data, 10);
        break;
      case kXf:
        workbook.cellFormats_.append(u16(data, 2));
        break;
      case kFormat: {
        const int id = u16(data, 0);
        if (workbook.formatCodes_.size() <= id) workbook.formatCodes_.resize(id + 1);
        workbook.formatCodes_[id] = unicodeString(record.parts, 2, 2);
        break;
      }
      case kDateMode:
        workbook.date1904_ = u16(data, 0) == 1;
        break;
      default:
        break;
    }
  }
  if (workbook.worksheets.isEmpty()) return std::nullopt;
  if (workbook.activeWorksheet >= workbook.worksheets.size()) workbook.activeWorksheet = 0;
  return workbook;
}

QString BiffWorkbook::numberText(double value, int xf) const {
  const int id = cellFormats_.value(xf, 0);
  const NumberFormatKind kind = classifyNumberFormat(id, formatCodes_.value(id));
  return kind == NumberFormatKind::Number ? generalNumberText(value)
                                          : serialDateText(value, kind, date1904_);
}

std::optional<QList<BiffWorkbook::FormulaCell>> BiffWorkbook::formulaCells(int worksheet) const {
  if (worksheet < 0 || worksheet >= worksheets.size()) return std::nullopt;
  RecordStream records(stream_, worksheets[worksheet].offset);
  BiffRecord record;
  if (!records.next(record) || record.type != kBof) return std::nullopt;

  QList<FormulaCell> cells;
  int depth = 1;            // charts embedded in the sheet bring their own BOF..EOF
  qsizetype awaiting = -1;  // the formula whose text result comes in a STRING record
  while (depth > 0) {
    if (!records.next(record)) return std::nullopt;
    const QByteArrayView data = record.data();
    if (record.type == kBof) ++depth;
    if (record.type == kEof) --depth;
    if (depth != 1) continue;

    if (record.type == kString && awaiting >= 0) {
      cells[awaiting].text = unicodeString(record.parts, 0, 2);
      awaiting = -1;
    }
    if (record.type != kFormula || data.size() < 20) continue;

    FormulaCell cell{u16(data, 0), u16(data, 2), {}};
    awaiting = -1;
    // A result that is no number marks bytes 6..7 of the value with 0xFFFF.
    if (u16(data, 12) != 0xFFFF) {
      cell.text = numberText(qFromLittleEndian<double>(data.data() + 6), u16(data, 4));
    } else if (u8(data, 6) == 0) {
      awaiting = cells.size();
    } else if (u8(data, 6) == 1) {
      cell.text = u8(data, 8) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    } else if (u8(data, 6) == 2) {
      cell.text = errorText(u8(data, 8));
    }
    cells.append(cell);
  }
  return cells;
}

}  // namespace hc
