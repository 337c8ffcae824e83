#include "platform/workbook/compound_file.h"

#include <QByteArrayView>
#include <QList>
#include <QtEndian>

namespace hc {

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kNoStream = 0xFFFFFFFF;
constexpr int kHeaderFatEntries = 109;
constexpr int kDirectoryEntrySize = 128;
constexpr int kStreamEntry = 2;
constexpr int kRootEntry = 5;

class CompoundFile {
 public:
  explicit CompoundFile(const QByteArray& file) : file_(file) {}

  std::optional<QByteArray> stream(const QString& name) {
    if (file_.size() < 512 || !file_.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
      return std::nullopt;
    const int sectorShift = u16(0x1E);
    const int miniShift = u16(0x20);
    if ((sectorShift != 9 && sectorShift != 12) || miniShift != 6) return std::nullopt;
    sectorSize_ = 1 << sectorShift;
    if (!loadFat()) return std::nullopt;

    const std::optional<QByteArray> directory = chain(u32(0x30), fat_, sectorSize_);
    if (!directory) return std::nullopt;
    const quint32 miniCutoff = u32(0x38);
    std::optional<QByteArray> miniStream;
    for (qsizetype at = 0; at + kDirectoryEntrySize <= directory->size();
         at += kDirectoryEntrySize) {
      const char* entry = directory->constData() + at;
      const int type = quint8(entry[0x42]);
      const quint32 start = qFromLittleEndian<quint32>(entry + 0x74);
      const quint32 size = qFromLittleEndian<quint32>(entry + 0x78);
      if (type == kRootEntry) {
        miniStream = chain(start, fat_, sectorSize_);
        if (miniStream) miniStream->truncate(size);
      }
      if (type != kStreamEntry || entryName(entry).compare(name, Qt::CaseInsensitive) != 0)
        continue;
      if (size >= miniCutoff) return truncated(chain(start, fat_, sectorSize_), size);
      if (!miniStream || !loadMiniFat()) return std::nullopt;
      return truncated(chainIn(*miniStream, start, miniFat_, 64), size);
    }
    return std::nullopt;
  }

 private:
  quint16 u16(qsizetype at) const { return qFromLittleEndian<quint16>(file_.constData() + at); }
  quint32 u32(qsizetype at) const { return qFromLittleEndian<quint32>(file_.constData() + at); }

  qsizetype sectorCount() const { return file_.size() / sectorSize_ - 1; }

  // Sector n starts one header-sized block in.
  std::optional<QByteArray> sector(quint32 n) const {
    if (qsizetype(n) >= sectorCount()) return std::nullopt;
    return file_.mid((qsizetype(n) + 1) * sectorSize_, sectorSize_);
  }

  static QString entryName(const char* entry) {
    const int bytes = qFromLittleEndian<quint16>(entry + 0x40);
    if (bytes < 2 || bytes > 64) return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(entry), bytes / 2 - 1);
  }

  static std::optional<QByteArray> truncated(std::optional<QByteArray> data, quint32 size) {
    if (!data || data->size() < qsizetype(size)) return std::nullopt;
    data->truncate(size);
    return data;
  }

  static void appendEntries(const QByteArray& block, QList<quint32>& table) {
    for (qsizetype at = 0; at + 4 <= block.size(); at += 4)
      table.append(qFromLittleEndian<quint32>(block.constData() + at));
  }

  // The FAT sectors are listed in the header, then in a chain of DIFAT sectors.
  bool loadFat() {
    QList<quint32> fatSectors;
    for (int i = 0; i < kHeaderFatEntries; ++i) fatSectors.append(u32(0x4C + 4 * i));
    quint32 next = u32(0x44);
    for (qsizetype hops = 0; next < kEndOfChain; ++hops) {
      const std::optional<QByteArray> block = sector(next);
      if (!block || hops > sectorCount()) return false;
      QList<quint32> entries;
      appendEntries(*block, entries);
      next = entries.takeLast();
      fatSectors += entries;
    }
    fatSectors.resize(qMin<qsizetype>(fatSectors.size(), u32(0x2C)));
    for (quint32 n : fatSectors) {
      const std::optional<QByteArray> block = sector(n);
      if (!block) return false;
      appendEntries(*block, fat_);
    }
    return true;
  }

  bool loadMiniFat() {
    if (!miniFat_.isEmpty()) return true;
    const std::optional<QByteArray> table = chain(u32(0x3C), fat_, sectorSize_);
    if (!table) return false;
    appendEntries(*table, miniFat_);
    return true;
  }

  std::optional<QByteArray> chain(quint32 start, const QList<quint32>& table, int size) const {
    return chainIn(QByteArrayView(file_).sliced(qMin<qsizetype>(sectorSize_, file_.size())), start,
                   table, size);
  }

  // Follows a sector chain through `table` in `area`; a loop or a sector
  // outside the area means a broken file.
  static std::optional<QByteArray> chainIn(QByteArrayView area, quint32 start,
                                           const QList<quint32>& table, int size) {
    QByteArray data;
    for (quint32 n = start; n != kEndOfChain && n != kNoStream; n = table[n]) {
      if (qsizetype(n) >= table.size() || (qsizetype(n) + 1) * size > area.size() ||
          data.size() > area.size())
        return std::nullopt;
      data.append(area.constData() + qsizetype(n) * size, size);
    }
    return data;
  }

  const QByteArray& file_;
  int sectorSize_ = 512;
  QList<quint32> fat_;
  QList<quint32> miniFat_;
};

}  // namespace

std::optional<QByteArray> compoundFileStream(const QByteArray& file, const QString& name) {
  return CompoundFile(file).stream(name);
}

}  // namespace hc
