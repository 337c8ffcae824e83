/*
 * Checks that writeLedgerWorkbook stores money, area and the numeric serial 流水号2 as spreadsheet
 * numbers, while the zero-padded 流水号, dates and addresses stay text. Two ledger rows are inserted
 * and ledgerRows supplies them with no filter. The written file is then read back twice: through
 * WorkbookReader for the text each cell shows, and through the raw sheet XML for the type each
 * cell is stored as.
 */
#include "engine/ledger/ledger_export.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "engine/ledger/ledger_query.h"
#include "platform/db/database.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/xlsx_package.h"
#include "support/fixtures.h"

namespace hc {
namespace {

Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }

// Whether the cell at a 0-based row and column of the first sheet is stored as
// a number (a spreadsheet sums it) rather than as text.
bool storedAsNumber(const QString& path, int row, int column) {
  XlsxPackage package(path);
  const auto sheet = package.xml(u"xl/worksheets/sheet1.xml"_qs, true);
  QString reference = QString::number(row + 1);
  // Converts the 1-based column to letters in base 26 with no zero digit. Column index 27 gives
  // n=28, so 'B' first; then n=1 gives 'A', which makes AB.
  for (int n = column + 1; n > 0; n = (n - 1) / 26) reference.prepend(QChar(u'A' + (n - 1) % 26));
  const pugi::xml_node cell =
      sheet->select_node((u"//c[@r='"_qs + reference + u"']"_qs).toStdString().c_str()).node();
  const std::string type = cell.attribute("t").value();
  // A missing cell counts as text. Otherwise only the shared-string, inline-string and
  // formula-string types mean text.
  return cell && type != "s" && type != "inlineStr" && type != "str";
}

class LedgerExportTest : public test::SchemaTest {
 protected:
  // Serial 1 gives address 幸福1, 流水号 "0000001" (seven digits, zero-padded) and 流水号2 1.
  void add(int serial, const char* paid, const char* cash, const char* card, const char* area) {
    db().exec(u"insert into 交费明细表 (客户姓名,联系地址,交费年度,费用名称,交费日期,交费金额,现金,银行卡,流水号,流水号2,"
              "供热面积) values ('王小明',:a,'2026','供暖年费','2026-11-02',:p,:c,:k,:s,:s2,:area)"_qs,
              {{u"a"_qs, u"幸福%1"_qs.arg(serial)}, {u"p"_qs, m(paid).toVariant()}, {u"c"_qs, m(cash).toVariant()},
               {u"k"_qs, m(card).toVariant()}, {u"s"_qs, u"%1"_qs.arg(serial, 7, 10, QLatin1Char('0'))},
               {u"s2"_qs, serial}, {u"area"_qs, m(area).toVariant()}});
  }
  QTemporaryDir dir_;
};

TEST_P(LedgerExportTest, MoneyIsWrittenAsNumbersAndCodesAndDatesStayText) {
  add(1, "100.25", "100.25", "0", "80.5");
  add(2, "1000", "700", "300", "92.1234");
  const QString path = dir_.filePath(u"收费明细.xlsx"_qs);
  writeLedgerWorkbook(path, ledgerRows(db(), {}).rows);

  const SheetText sheet = WorkbookReader::readSheet(path);
  // The header row plus the two inserted rows.
  ASSERT_EQ(sheet.rowCount(), 3);
  // Gives -1 when a header is absent, which the ASSERT_GE below reports by column name.
  auto column = [&](const QString& name) { return int(sheet.row(0).indexOf(name)); };
  struct Case {
    QString column;
    bool number;
    QStringList texts;  // rows 2 and 3 as read back
  } cases[] = {
      {u"交费金额"_qs, true, {u"100.25"_qs, u"1000"_qs}},
      {u"现金"_qs, true, {u"100.25"_qs, u"700"_qs}},
      {u"银行卡"_qs, true, {u"0"_qs, u"300"_qs}},
      {u"供热面积"_qs, true, {u"80.5"_qs, u"92.1234"_qs}},  // an area keeps its four places
      {u"流水号2"_qs, true, {u"1"_qs, u"2"_qs}},
      {u"流水号"_qs, false, {u"0000001"_qs, u"0000002"_qs}},
      {u"交费日期"_qs, false, {u"2026-11-02"_qs, u"2026-11-02"_qs}},
      {u"联系地址"_qs, false, {u"幸福1"_qs, u"幸福2"_qs}},
  };
  for (const Case& c : cases) {
    const int at = column(c.column);
    ASSERT_GE(at, 0) << c.column.toStdString();
    for (int row : {1, 2}) {
      EXPECT_EQ(sheet.cell(row, at), c.texts[row - 1]) << c.column.toStdString();
      EXPECT_EQ(storedAsNumber(path, row, at), c.number) << c.column.toStdString() << " row " << row;
    }
  }
}

HC_ON_BOTH_ENGINES(LedgerExportTest);

}  // namespace
}  // namespace hc
