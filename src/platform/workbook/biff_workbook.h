#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace hc {

// What freexl does not give from the Workbook stream of a BIFF8 .xls: which
// sheet was active when it was saved, and the cached results of formulas.
struct BiffWorkbook {
  struct Sheet {
    QString name;
    quint32 offset = 0;  // of the sheet's BOF record in the stream
  };
  struct FormulaCell {
    int row = 0;
    int column = 0;
    QString text;  // the cached result as cell text (not yet trimmed)
  };

  QList<Sheet> worksheets;  // chart and macro sheets left out
  int activeWorksheet = 0;  // index into worksheets

  // The formula results of one worksheet, or nullopt when its records are broken.
  std::optional<QList<FormulaCell>> formulaCells(int worksheet) const;

  // Parses the workbook globals; nullopt when the stream is no BIFF8 workbook.
  static std::optional<BiffWorkbook> scan(QByteArray stream);

 private:
  QByteArray stream_;
  QList<int> cellFormats_;      // number format id of each XF record
  QList<QString> formatCodes_;  // custom format code by id (sparse)
  bool date1904_ = false;

  QString numberText(double value, int xf) const;
};

}  // namespace hc
