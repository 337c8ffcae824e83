/*
 * Checks an OLE container held in memory once, when it is built, and then serves streams from it.
 * The constructor runs check, which reads the FAT through the header and the DIFAT chain, reads
 * the directory through the FAT, walks the directory tree, and then follows the mini FAT, the mini
 * stream and every stream's chain, storing each chain by entry. Whole sectors and mini sectors
 * each have one list of used flags shared by all chains, so a sector claimed twice fails the file.
 * The first failure sets problem_, and stream() then only slices along the stored chains. The
 * object keeps a reference to the caller's array, so that array must outlive it.
 */
#include "platform/workbook/compound_file.h"

#include <QtEndian>

namespace hc {

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kNoEntry = 0xFFFFFFFF;
constexpr int kHeaderFatEntries = 109;
constexpr int kDirectoryEntrySize = 128;
constexpr int kMiniSectorSize = 64;
constexpr int kStreamEntry = 2;
constexpr int kRootEntry = 5;

}  // namespace

CompoundFile::CompoundFile(const QByteArray& file) : file_(file) { check(); }

// Records the message and returns false, so each check can end with `return fail(...)`; check
// stops at the first false, so the first problem found is the one kept.
bool CompoundFile::fail(const char* problem) {
  problem_ = QString::fromUtf8(problem);
  return false;
}

// Reads with no bounds check. Every header offset used lies in the first 512 bytes (the last
// header FAT slot, at 0x4C + 4 × 108, ends at byte 512), and check makes sure the file is that
// long before any read.
quint16 CompoundFile::u16(qsizetype at) const {
  return qFromLittleEndian<quint16>(file_.constData() + at);
}
quint32 CompoundFile::u32(qsizetype at) const {
  return qFromLittleEndian<quint32>(file_.constData() + at);
}

// Sector n starts one header-sized block in; a last sector cut short does not count.
qsizetype CompoundFile::sectorCount() const { return file_.size() / sectorSize_ - 1; }

// Sector n starts at (n + 1) × sectorSize_; callers pass only an n below sectorCount, so the slice
// stays inside the file.
QByteArrayView CompoundFile::sector(quint32 n) const {
  return QByteArrayView(file_).sliced((qsizetype(n) + 1) * sectorSize_, sectorSize_);
}

bool CompoundFile::check() {
  if (file_.size() < 512 || !file_.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
    return fail("不是复合文档");
  const int sectorShift = u16(0x1E);
  if ((sectorShift != 9 && sectorShift != 12) || u16(0x20) != 6) return fail("扇区大小错误");
  sectorSize_ = 1 << sectorShift;
  // For example, with 512-byte sectors a 1000-byte file has 1000 / 512 − 1 = 0 sectors and is
  // refused.
  if (sectorCount() < 1) return fail("文件不完整");
  miniCutoff_ = u32(0x38);
  // One flag per whole sector, shared by the DIFAT, FAT, directory, mini FAT, mini stream and
  // stream chains, so no two of them can claim the same sector.
  usedSectors_ = QList<bool>(sectorCount(), false);
  // The order matters: the directory and stream chains are followed through fat_, and usedSectors_
  // must already mark the FAT's own sectors.
  return readFat() && readDirectory() && checkDirectoryTree() && checkStreams();
}

// The FAT sectors are listed in the header, then in a chain of DIFAT sectors.
bool CompoundFile::readFat() {
  const quint32 fatSectors = u32(0x2C);
  const quint32 difatSectors = u32(0x48);
  if (fatSectors == 0 || fatSectors > sectorCount() || difatSectors > sectorCount())
    return fail("扇区数量与文件大小不符");

  QList<quint32> listed;
  // All 109 header slots are collected whether used or not; only the first fatSectors entries of
  // the list are read below.
  for (int i = 0; i < kHeaderFatEntries; ++i) listed.append(u32(0x4C + 4 * i));
  quint32 next = u32(0x44);
  // hops bounds the walk by the declared DIFAT count, and the used flags catch a DIFAT chain that
  // loops back on itself.
  for (quint32 hops = 0; hops < difatSectors && next != kEndOfChain && next != kNoEntry; ++hops) {
    if (next >= sectorCount() || usedSectors_[next]) return fail("扇区分配表链错误");
    usedSectors_[next] = true;
    const QByteArrayView block = sector(next);
    // The last four bytes of a DIFAT sector link to the next one, so they are left out: a 512-byte
    // sector gives 127 FAT sector numbers.
    for (qsizetype at = 0; at + 4 < block.size(); at += 4)
      listed.append(qFromLittleEndian<quint32>(block.data() + at));
    next = qFromLittleEndian<quint32>(block.data() + block.size() - 4);
  }
  if (listed.size() < qsizetype(fatSectors)) return fail("扇区分配表不完整");

  fat_.reserve(qsizetype(fatSectors) * (sectorSize_ / 4));
  for (quint32 i = 0; i < fatSectors; ++i) {
    const quint32 n = listed[i];
    if (n >= sectorCount() || usedSectors_[n]) return fail("扇区分配表链错误");
    usedSectors_[n] = true;
    const QByteArrayView block = sector(n);
    for (qsizetype at = 0; at < block.size(); at += 4)
      fat_.append(qFromLittleEndian<quint32>(block.data() + at));
  }
  return true;
}

bool CompoundFile::follow(quint32 start, const QList<quint32>& table, QList<bool>& used,
                          QList<quint32>* chain) const {
  // A start of end-of-chain gives an empty chain and true. Any other number past either list, the
  // no-entry marker included, fails, so table[n] is read only after n has been checked.
  for (quint32 n = start; n != kEndOfChain; n = table[n]) {
    if (n >= used.size() || n >= table.size() || used[n]) return false;
    used[n] = true;
    chain->append(n);
  }
  return true;
}

QByteArray CompoundFile::gather(const QList<quint32>& chain, QByteArrayView area,
                                int size) const {
  // Joins each chained block of `size` bytes from area. The chains come from follow, using used
  // lists no longer than area holds, so every slice is in range.
  QByteArray data;
  data.reserve(chain.size() * size);
  for (const quint32 n : chain) data.append(area.sliced(qsizetype(n) * size, size));
  return data;
}

bool CompoundFile::readDirectory() {
  QList<quint32> chain;
  if (!follow(u32(0x30), fat_, usedSectors_, &chain)) return fail("目录扇区链错误");
  const QByteArray directory =
      gather(chain, QByteArrayView(file_).sliced(sectorSize_), sectorSize_);
  // Trailing bytes short of a whole 128-byte entry are ignored.
  for (qsizetype at = 0; at + kDirectoryEntrySize <= directory.size();
       at += kDirectoryEntrySize) {
    const char* raw = directory.constData() + at;
    Entry entry;
    const int nameBytes = qFromLittleEndian<quint16>(raw + 0x40);
    // nameBytes counts the terminating null: "Book" is stored as 10 bytes and read as 10 / 2 − 1 =
    // 4 characters. A length outside 2–64 leaves the name empty.
    if (nameBytes >= 2 && nameBytes <= 64)
      entry.name = QString::fromUtf16(reinterpret_cast<const char16_t*>(raw), nameBytes / 2 - 1);
    entry.type = quint8(raw[0x42]);
    entry.left = qFromLittleEndian<quint32>(raw + 0x44);
    entry.right = qFromLittleEndian<quint32>(raw + 0x48);
    entry.child = qFromLittleEndian<quint32>(raw + 0x4C);
    entry.start = qFromLittleEndian<quint32>(raw + 0x74);
    entry.size = qFromLittleEndian<quint32>(raw + 0x78);
    // Sizes past 4 GB exist only with large sectors; small ones may leave junk there.
    if (sectorSize_ > 512 && qFromLittleEndian<quint32>(raw + 0x7C) != 0)
      return fail("流大小超出文件");
    entries_.append(entry);
  }
  // Entry 0 must be the root, because the tree walk and the mini stream both start from it.
  if (entries_.isEmpty() || entries_.first().type != kRootEntry) return fail("缺少根目录");
  return true;
}

// The entries form a tree from the root; each may be reached once.
bool CompoundFile::checkDirectoryTree() {
  QList<bool> reached(entries_.size(), false);
  // Depth-first walk from the root. An entry is marked when it is first queued, so a loop or an
  // entry with two parents fails; entries that are never reached are not checked.
  QList<quint32> pending{0};
  reached[0] = true;
  while (!pending.isEmpty()) {
    const Entry& entry = entries_[pending.takeLast()];
    for (const quint32 next : {entry.left, entry.right, entry.child}) {
      if (next == kNoEntry) continue;
      if (next >= entries_.size() || reached[next]) return fail("目录结构错误");
      reached[next] = true;
      pending.append(next);
    }
  }
  return true;
}

bool CompoundFile::checkStreams() {
  if (u32(0x40) > sectorCount()) return fail("扇区数量与文件大小不符");
  const QByteArrayView sectors = QByteArrayView(file_).sliced(sectorSize_);
  QList<quint32> chain;
  if (!follow(u32(0x3C), fat_, usedSectors_, &chain)) return fail("小扇区分配表链错误");
  const QByteArray miniFatBytes = gather(chain, sectors, sectorSize_);
  for (qsizetype at = 0; at + 4 <= miniFatBytes.size(); at += 4)
    miniFat_.append(qFromLittleEndian<quint32>(miniFatBytes.constData() + at));

  const Entry& root = entries_.first();
  chain.clear();
  // The root's chain holds the mini stream. It is cut to the root's size, and only its whole
  // 64-byte mini sectors can be used: a root size of 200 gives 3.
  if (root.size > 0 && !follow(root.start, fat_, usedSectors_, &chain))
    return fail("扇区链错误");
  if (qint64(chain.size()) * sectorSize_ < root.size) return fail("流大小超出文件");
  miniStream_ = gather(chain, sectors, sectorSize_).left(root.size);

  QList<bool> usedMiniSectors(miniStream_.size() / kMiniSectorSize, false);
  streamChains_.resize(entries_.size());
  for (qsizetype i = 0; i < entries_.size(); ++i) {
    const Entry& entry = entries_[i];
    if (entry.type != kStreamEntry || entry.size == 0) continue;
    // Streams below the cutoff live in the mini stream. With a cutoff of 4096, a 100-byte stream
    // takes two 64-byte mini sectors, and 2 × 64 ≥ 100 passes the size check.
    const bool mini = entry.size < miniCutoff_;
    const int size = mini ? kMiniSectorSize : sectorSize_;
    if (!follow(entry.start, mini ? miniFat_ : fat_, mini ? usedMiniSectors : usedSectors_,
                &streamChains_[i]))
      return fail("扇区链错误");
    if (qint64(streamChains_[i].size()) * size < entry.size) return fail("流大小超出文件");
  }
  return true;
}

std::optional<QByteArray> CompoundFile::stream(const QStringList& names) const {
  // A broken file yields nothing, even for chains that were stored before the failure.
  if (!problem_.isEmpty()) return std::nullopt;
  // Names are tried in the given order, each against every entry, so an earlier name wins over an
  // earlier entry.
  for (const QString& name : names) {
    for (qsizetype i = 0; i < entries_.size(); ++i) {
      const Entry& entry = entries_[i];
      if (entry.type != kStreamEntry || entry.name.compare(name, Qt::CaseInsensitive) != 0)
        continue;
      // An empty stream has no chain, so it is returned as empty data rather than nullopt.
      if (entry.size == 0) return QByteArray();
      // This is the same size test as in checkStreams, so the chain is read from the area it was
      // built for.
      const bool mini = entry.size < miniCutoff_;
      const QByteArrayView area = mini ? QByteArrayView(miniStream_)
                                       : QByteArrayView(file_).sliced(sectorSize_);
      return gather(streamChains_[i], area, mini ? kMiniSectorSize : sectorSize_)
          .left(entry.size);
    }
  }
  return std::nullopt;
}

}  // namespace hc
