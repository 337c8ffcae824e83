#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <string>

#include "platform/workbook/workbook_reader.h"

namespace hc {
namespace {

// Workbooks saved by a real spreadsheet application, each in both formats,
// with the rows the import convention must read from them.
struct Fixture {
  const char* name;
  const char* extension;
};

std::string printName(const ::testing::TestParamInfo<Fixture>& info) {
  std::string name = std::string(info.param.name) + "_" + info.param.extension;
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
}

QString fixturePath(const QString& file) {
  return QStringLiteral(HEATCHARGE_FIXTURE_DIR "/workbooks/") + file;
}

QJsonObject expectationOf(const char* name) {
  QFile file(fixturePath(QString::fromLatin1(name) + QStringLiteral(".expected.json")));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
  return QJsonDocument::fromJson(file.readAll()).object();
}

class WorkbookFixtureTest : public ::testing::TestWithParam<Fixture> {};

TEST_P(WorkbookFixtureTest, ReadsTheRowsTheExpectationGives) {
  const Fixture fixture = GetParam();
  const QJsonObject expected = expectationOf(fixture.name);
  const QString path = fixturePath(QStringLiteral("%1.%2").arg(
      QString::fromLatin1(fixture.name), QString::fromLatin1(fixture.extension)));

  const QList<QStringList> rows =
      WorkbookReader::readRows(path, expected.value(QStringLiteral("key_column")).toString());

  const QJsonArray expectedRows = expected.value(QStringLiteral("rows")).toArray();
  ASSERT_EQ(rows.size(), expected.value(QStringLiteral("rows_read")).toInt());
  ASSERT_EQ(rows.size(), expectedRows.size());
  for (int row = 0; row < rows.size(); ++row) {
    QStringList want;
    for (const QJsonValue& cell : expectedRows[row].toArray()) want.append(cell.toString());
    EXPECT_EQ(rows[row].join(u'|').toStdString(), want.join(u'|').toStdString())
        << "workbook row " << row + 2;
    EXPECT_EQ(rows[row].size(), want.size());
  }
}

INSTANTIATE_TEST_SUITE_P(BothFormats, WorkbookFixtureTest,
                         ::testing::Values(Fixture{"payments", "xlsx"}, Fixture{"payments", "xls"},
                                           Fixture{"types", "xlsx"}, Fixture{"types", "xls"},
                                           Fixture{"types-empty-key", "xlsx"},
                                           Fixture{"types-empty-key", "xls"}),
                         printName);

// The whole sheet, headings and the rows past the stop included, reads the
// same from both formats of one workbook.
TEST(WorkbookFixture, BothFormatsReadTheSameSheet) {
  for (const char* name : {"payments", "types", "types-empty-key"}) {
    const SheetText xlsx =
        WorkbookReader::readSheet(fixturePath(QString::fromLatin1(name) + QStringLiteral(".xlsx")));
    const SheetText xls =
        WorkbookReader::readSheet(fixturePath(QString::fromLatin1(name) + QStringLiteral(".xls")));
    ASSERT_EQ(xlsx.rowCount(), xls.rowCount()) << name;
    for (int row = 0; row < xlsx.rowCount(); ++row)
      EXPECT_EQ(xlsx.row(row).join(u'|').toStdString(), xls.row(row).join(u'|').toStdString())
          << name << " row " << row + 1;
  }
}

TEST(WorkbookFixture, ConventionStopsAtTheFirstEmptyKeyAndSkipsTheHeadings) {
  const SheetText sheet = WorkbookReader::readSheet(fixturePath(QStringLiteral("payments.xlsx")));
  EXPECT_EQ(sheet.cell(0, 0).toStdString(), "客户姓名");
  EXPECT_EQ(sheet.cell(5, 0).toStdString(), "不应读到");  // row 6, behind the gap

  // A fixed width pads short rows and cuts long ones.
  const QList<QStringList> rows = WorkbookReader::importRows(sheet, 8, 14);
  ASSERT_EQ(rows.size(), 3);
  for (const QStringList& row : rows) EXPECT_EQ(row.size(), 14);
  EXPECT_EQ(WorkbookReader::importRows(sheet, 8, 2).value(0).join(u'|').toStdString(), "张三|2580");
  // Keyed on a column that is filled in every row, the reading goes to the end.
  EXPECT_EQ(WorkbookReader::importRows(sheet, 0).size(), 5);
}

}  // namespace
}  // namespace hc
