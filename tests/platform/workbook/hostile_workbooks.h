#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "xlsx_test_parts.h"

// Builders of small files that lie or blow up, for the reader's bounds.
namespace hc::test {

// --- .xlsx ---

// Rows 2..rows+1 each with a number in column A and one in the last column XFD.
QByteArray farColumnSheetData(int rows);

// Writes `parts` with the part `name` made of `head`, `count` times
// `repeated`, then `tail`, streamed into the zip so the test never holds it.
void writeZipWithRepeatedPart(const QString& path, const XlsxParts& parts, const QString& name,
                              const QByteArray& head, const QByteArray& repeated, qint64 count,
                              const QByteArray& tail);

// Rewrites the uncompressed size that the zip's local and central headers
// give for the part `name`.
void claimUncompressedSize(const QString& path, const QString& name, quint32 size);

// --- .xls ---

QByteArray biffRecord(quint16 type, const QByteArray& payload);
QByteArray biffDimension(quint32 rows, quint16 columns);
QByteArray biffNumber(quint16 row, quint16 column, double value);
QByteArray biffLabelSst(quint16 row, quint16 column, quint32 index);
QByteArray biffFormula(quint16 row, quint16 column, double value);

// A BIFF8 Workbook stream with one worksheet holding `sheetRecords` between
// its BOF and EOF, and a shared string table of `strings` that claims
// `claimedStrings` unique strings (-1: as many as it has).
QByteArray biffWorkbookStream(const QByteArray& sheetRecords, const QStringList& strings,
                              qint64 claimedStrings = -1);

// An OLE compound file of 512-byte sectors holding `stream` as "Workbook":
// sector 0 is the FAT, sector 1 the directory, the stream runs from sector 2.
QByteArray compoundFileWith(const QByteArray& stream);

// Offsets into what compoundFileWith() writes, for tests that make it lie.
namespace compound_layout {
constexpr qsizetype kFatSectorCount = 0x2C;
constexpr qsizetype kFat = 512;                      // entry n at kFat + 4n
constexpr qsizetype kWorkbookEntry = 1024 + 128;     // the second directory entry
constexpr qsizetype kEntryChild = 0x4C;
constexpr qsizetype kEntrySize = 0x78;
constexpr quint32 kFirstStreamSector = 2;
}  // namespace compound_layout

void putU32(QByteArray& bytes, qsizetype at, quint32 value);

}  // namespace hc::test
