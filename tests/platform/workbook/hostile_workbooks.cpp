/*
 * Builds malformed spreadsheet files for the tests. Xlsx files are zips written through minizip,
 * where one part can be streamed from a repeated block and size fields can be patched afterwards.
 * Xls files are a compound file holding one BIFF8 Workbook stream: a header, one FAT sector, one
 * directory sector, then the stream from compound_layout::kFirstStreamSector. Every field is
 * encoded little-endian, and putU32 patches bytes in place, so a test can spoil one field of an
 * otherwise consistent file.
 */
#include "hostile_workbooks.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <QFile>
#include <QtEndian>
#include <cstring>

namespace hc::test {

namespace {

// Both formats store multi-byte fields little-endian; these helpers return the encoded bytes for
// concatenation.
QByteArray u16(quint16 value) {
  QByteArray bytes(2, '\0');
  qToLittleEndian(value, bytes.data());
  return bytes;
}

QByteArray u32(quint32 value) {
  QByteArray bytes(4, '\0');
  qToLittleEndian(value, bytes.data());
  return bytes;
}

QByteArray f64(double value) {
  QByteArray bytes(8, '\0');
  qToLittleEndian(value, bytes.data());
  return bytes;
}

// A BIFF8 string of UTF-16 characters behind a count of `countBytes` bytes.
QByteArray biffString(const QString& text, int countBytes) {
  // The count is in characters, not bytes: one byte wide for the sheet name and two bytes wide for
  // shared strings. A flag byte of 1 follows, then two bytes per character.
  QByteArray bytes = countBytes == 1 ? QByteArray(1, char(text.size())) : u16(quint16(text.size()));
  bytes += '\x01';
  for (const QChar c : text) bytes += u16(c.unicode());
  return bytes;
}

// biffWorkbookStream passes 0x0005 as the kind for the globals and 0x0010 for the sheet.
QByteArray bof(quint16 kind) {
  return biffRecord(0x0809, u16(0x0600) + u16(kind) + u16(0x0DBB) + u16(0x07CC) + u32(0) + u32(6));
}

QByteArray eof() { return biffRecord(0x000A, {}); }

// FAT values for the end of a chain, an unused sector, and a sector that holds the FAT itself.
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kFatSector = 0xFFFFFFFD;

QByteArray directoryEntry(const QString& name, quint8 type, quint32 child, quint32 start,
                          quint32 size) {
  QByteArray entry(128, '\0');
  for (int i = 0; i < name.size(); ++i) qToLittleEndian(name[i].unicode(), entry.data() + 2 * i);
  // The name length counts bytes including the terminator: "Workbook", which has 8 characters,
  // gives 18.
  qToLittleEndian(quint16(2 * name.size() + 2), entry.data() + 0x40);
  entry[0x42] = char(type);
  entry[0x43] = 1;  // black
  // Both sibling links are none, so the tree is only the root and the child link given.
  putU32(entry, 0x44, kFree);
  putU32(entry, 0x48, kFree);
  putU32(entry, 0x4C, child);
  putU32(entry, 0x74, start);
  putU32(entry, 0x78, size);
  return entry;
}

}  // namespace

// There is no bounds check: at must leave four bytes inside bytes.
void putU32(QByteArray& bytes, qsizetype at, quint32 value) {
  qToLittleEndian(value, bytes.data() + at);
}

// Row 1 holds a shared-string cell in A. Each further row r holds r in column A and 1 in column
// XFD. So, with 0-based reading, row 1 gives 2 in column 0, and the last row gives 1 in column
// 16383 and nothing in column 100.
QByteArray farColumnSheetData(int rows) {
  QByteArray data = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";
  for (int row = 2; row <= rows + 1; ++row) {
    const QByteArray r = QByteArray::number(row);
    data += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + r + "</v></c><c r=\"XFD" + r +
            "\"><v>1</v></c></row>";
  }
  return data;
}

void writeZipWithRepeatedPart(const QString& path, const XlsxParts& parts, const QString& name,
                              const QByteArray& head, const QByteArray& repeated, qint64 count,
                              const QByteArray& tail) {
  XlsxParts others = parts;
  // The repeated part is dropped from the map before the rest is written, then appended to the
  // same archive, so it is stored only once.
  others.remove(name);
  writeZip(path, others);
  // APPEND_STATUS_ADDINZIP reopens the finished archive to add one more entry.
  zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_ADDINZIP);
  ASSERT_NE(zip, nullptr);
  zip_fileinfo info{};
  // Best compression lets a part of tens of megabytes of repeated text fit in a small file.
  ASSERT_EQ(zipOpenNewFileInZip64(zip, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0,
                                  nullptr, Z_DEFLATED, Z_BEST_COMPRESSION, 0),
            ZIP_OK);
  // Whole blocks of the repeated text go in at once, so a long part is quick.
  constexpr qint64 kPerBlock = 4096;
  // block holds 4096 copies. Each write takes only the first `times` copies, so a count of 10000
  // writes 4096, 4096, then 1808.
  const QByteArray block = repeated.repeated(qsizetype(kPerBlock));
  ASSERT_EQ(zipWriteInFileInZip(zip, head.constData(), unsigned(head.size())), ZIP_OK);
  for (qint64 left = count; left > 0; left -= kPerBlock) {
    const qint64 times = qMin(left, kPerBlock);
    ASSERT_EQ(zipWriteInFileInZip(zip, block.constData(), unsigned(times * repeated.size())),
              ZIP_OK);
  }
  ASSERT_EQ(zipWriteInFileInZip(zip, tail.constData(), unsigned(tail.size())), ZIP_OK);
  ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
  ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// The patch changes the claimed uncompressed size in the central directory record and in its local
// header, and leaves the compressed data as it is, so the stored part inflates to more than it
// claims.
void claimUncompressedSize(const QString& path, const QString& name, quint32 size) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  QByteArray bytes = file.readAll();
  const QByteArray wanted = name.toUtf8();
  bool found = false;
  // Every central directory record is visited; its name follows the 46-byte fixed part, with the
  // name's length at offset 28.
  for (qsizetype at = bytes.indexOf("PK\x01\x02"); at >= 0; at = bytes.indexOf("PK\x01\x02", at + 4)) {
    const quint16 nameLength = qFromLittleEndian<quint16>(bytes.constData() + at + 28);
    if (bytes.mid(at + 46, nameLength) != wanted) continue;
    const quint32 local = qFromLittleEndian<quint32>(bytes.constData() + at + 42);
    putU32(bytes, at + 24, size);
    // The local header's offset comes from offset 42 of the central record, and its size field
    // sits 22 bytes into it.
    putU32(bytes, qsizetype(local) + 22, size);
    found = true;
  }
  // If no entry has this name, the test fails instead of leaving the file silently unchanged.
  ASSERT_TRUE(found) << name.toStdString();
  file.seek(0);
  file.write(bytes);
}

QByteArray biffRecord(quint16 type, const QByteArray& payload) {
  // A record is its type, then its payload length, then the payload.
  return u16(type) + u16(quint16(payload.size())) + payload;
}

// The range is written as given and is not derived from the cells, so a test can make it claim far
// more than the sheet holds.
QByteArray biffDimension(quint32 rows, quint16 columns) {
  return biffRecord(0x0200, u32(0) + u32(rows) + u16(0) + u16(columns) + u16(0));
}

QByteArray biffNumber(quint16 row, quint16 column, double value) {
  return biffRecord(0x0203, u16(row) + u16(column) + u16(0) + f64(value));
}

QByteArray biffLabelSst(quint16 row, quint16 column, quint32 index) {
  return biffRecord(0x00FD, u16(row) + u16(column) + u16(0) + u32(index));
}

QByteArray biffFormula(quint16 row, quint16 column, double value) {
  // The cached result, no flags, then a formula of one token: the number.
  return biffRecord(0x0006, u16(row) + u16(column) + u16(0) + f64(value) + u16(0) + u32(0) +
                                u16(9) + QByteArray(1, '\x1F') + f64(value));
}

QByteArray biffWorkbookStream(const QByteArray& sheetRecords, const QStringList& strings,
                              qint64 claimedStrings) {
  // claimedStrings replaces the second count when it is set, so a table holding one string can
  // claim 0x7FFFFFFF.
  QByteArray table = u32(quint32(strings.size())) +
                     u32(quint32(claimedStrings < 0 ? strings.size() : claimedStrings));
  for (const QString& text : strings) table += biffString(text, 2);

  const QByteArray xf = biffRecord(0x00E0, QByteArray(20, '\0'));
  QByteArray globals = bof(0x0005) + biffRecord(0x0042, u16(1200)) + xf;
  // Padding, so the stream reaches the 4,096 bytes of a stream in full sectors.
  globals += biffRecord(0x00EB, QByteArray(4200, '\0'));
  const QByteArray sheetName = biffString(QStringLiteral("客户"), 1);
  // The sheet record stores where the sheet's BOF begins, which is the end of the globals, so that
  // offset is summed before those records exist. The sum is the record header of 4 bytes, 6
  // payload bytes and the name, then the string table's 4-byte header and the table, then EOF.
  const qsizetype globalsSize =
      globals.size() + 4 + 6 + sheetName.size() + 4 + table.size() + eof().size();
  globals += biffRecord(0x0085, u32(quint32(globalsSize)) + u16(0) + sheetName);
  globals += biffRecord(0x00FC, table) + eof();
  // The sheet substream follows at once, so its BOF lands exactly at globalsSize.
  return globals + bof(0x0010) + sheetRecords + eof();
}

QByteArray compoundFileWith(const QByteArray& stream) {
  // The stream fills whole 512-byte sectors: a stream of 4,800 bytes takes 10.
  const quint32 streamSectors = quint32((stream.size() + 511) / 512);
  // One FAT sector has 128 entries, which must cover the FAT, the directory and every stream
  // sector.
  EXPECT_LE(streamSectors + 2, 128u) << "one FAT sector maps 128 sectors";
  QByteArray header(512, '\0');
  header.replace(0, 8, QByteArray::fromHex("D0CF11E0A1B11AE1"));
  qToLittleEndian(quint16(0x3E), header.data() + 0x18);
  qToLittleEndian(quint16(3), header.data() + 0x1A);
  qToLittleEndian(quint16(0xFFFE), header.data() + 0x1C);
  qToLittleEndian(quint16(9), header.data() + 0x1E);
  qToLittleEndian(quint16(6), header.data() + 0x20);
  putU32(header, 0x2C, 1);            // FAT sectors
  putU32(header, 0x30, 1);            // first directory sector
  putU32(header, 0x38, 4096);         // mini stream cutoff
  putU32(header, 0x3C, kEndOfChain);  // no mini FAT
  putU32(header, 0x44, kEndOfChain);  // no DIFAT sectors
  putU32(header, 0x4C, 0);            // the FAT is sector 0
  // The other header FAT slots are free, so only sector 0 is read as the FAT.
  for (int i = 1; i < 109; ++i) putU32(header, 0x4C + 4 * i, kFree);

  QByteArray fat(512, '\xFF');
  // Entry 0 marks the FAT's own sector, and entry 1 ends the one-sector directory chain. Each
  // stream sector then points to the next one, and the last points to the end of the chain.
  putU32(fat, 0, kFatSector);
  putU32(fat, 4, kEndOfChain);
  for (quint32 i = 0; i < streamSectors; ++i)
    putU32(fat, 4 * (compound_layout::kFirstStreamSector + i),
           i + 1 < streamSectors ? compound_layout::kFirstStreamSector + i + 1 : kEndOfChain);

  // The root entry's child is index 1, the Workbook entry, which has no child and holds the
  // stream's first sector and its exact byte size.
  QByteArray directory = directoryEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0) +
                         directoryEntry(QStringLiteral("Workbook"), 2, kFree,
                                        compound_layout::kFirstStreamSector,
                                        quint32(stream.size()));
  // Two empty entries fill the directory sector to 512 bytes, with all three of their links set to
  // none.
  directory += QByteArray(2 * 128, '\0');
  for (int i = 2; i < 4; ++i) {
    putU32(directory, i * 128 + 0x44, kFree);
    putU32(directory, i * 128 + 0x48, kFree);
    putU32(directory, i * 128 + 0x4C, kFree);
  }

  QByteArray body = stream;
  // The declared size stays the stream's true length, while the zero padding makes the file whole
  // sectors.
  body.append(QByteArray(qsizetype(streamSectors) * 512 - stream.size(), '\0'));
  return header + fat + directory + body;
}

}  // namespace hc::test
