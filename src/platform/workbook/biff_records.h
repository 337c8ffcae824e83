#pragma once

#include <QByteArrayView>
#include <QtEndian>

namespace hc::biff {

// The record types of a BIFF8 workbook stream that the reader looks at.
enum Record : quint16 {
  kFormula = 0x0006,
  kEof = 0x000A,
  kDateMode = 0x0022,
  kContinue = 0x003C,
  kWindow1 = 0x003D,
  kBoundSheet = 0x0085,
  kMulRk = 0x00BD,
  kMulBlank = 0x00BE,
  kRString = 0x00D6,
  kXf = 0x00E0,
  kSst = 0x00FC,
  kLabelSst = 0x00FD,
  kDimension = 0x0200,
  kBlank = 0x0201,
  kNumber = 0x0203,
  kLabel = 0x0204,
  kBoolErr = 0x0205,
  kString = 0x0207,
  kRk = 0x027E,
  kFormat = 0x041E,
  kBof = 0x0809,
};

// Little-endian fields of a record; a field beyond the data reads as 0, so a
// short record cannot make the reader step outside it.
inline quint8 u8(QByteArrayView data, qsizetype at) {
  return at >= 0 && at < data.size() ? quint8(data[at]) : 0;
}
inline quint16 u16(QByteArrayView data, qsizetype at) {
  return at >= 0 && at + 2 <= data.size() ? qFromLittleEndian<quint16>(data.data() + at) : 0;
}
inline quint32 u32(QByteArrayView data, qsizetype at) {
  return at >= 0 && at + 4 <= data.size() ? qFromLittleEndian<quint32>(data.data() + at) : 0;
}

}  // namespace hc::biff
