#include "platform/report/report_template_loader.h"
#include "platform/report/report_template_writer.h"

#include <QDir>
#include <gtest/gtest.h>

namespace hc {
namespace {

// What was read from `bytes`, with the file's own name and folder cleared so
// two readings of one template compare equal.
ReportTemplate reread(const QByteArray& bytes) {
  ReportTemplate t = parseReportTemplate(bytes, QStringLiteral("again.json"));
  t.name.clear();
  t.folder.clear();
  return t;
}

TEST(ReportTemplateWriter, EveryShippedTemplateSurvivesWritingAndReading) {
  const QDir reports(QStringLiteral(HEATCHARGE_TEST_RESOURCE_DIR "/reports"));
  const QStringList files = reports.entryList({QStringLiteral("*.json")}, QDir::Files);
  ASSERT_FALSE(files.isEmpty());
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    ReportTemplate loaded = loadReportTemplate(reports.filePath(file));
    loaded.name.clear();
    loaded.folder.clear();
    const QByteArray written = writeReportTemplate(loaded);
    EXPECT_EQ(reread(written), loaded);
    // Writing what was read back gives the same bytes: the output is stable.
    EXPECT_EQ(writeReportTemplate(reread(written)), written);
  }
}

TEST(ReportTemplateWriter, WritesEveryKindAndFieldReadably) {
  ReportTemplate t;
  t.page = {297, 210, 12.5, 8, 12.5, 8};
  ReportObject text;
  text.x = 1.004;  // hundredths of a millimetre are kept, finer is rounded away
  text.y = 2.5;
  text.width = 100.126;
  text.height = 8;
  text.text = QStringLiteral("“引号\"与\\斜线”\n[单位名称]");
  text.fontSize = 12.5;
  text.bold = text.wrap = true;
  text.align = ReportAlign::Right;
  ReportObject line;
  line.kind = ReportObjectKind::Line;
  line.x = 50;
  line.y = 40;
  line.width = -20;  // a line may run left
  line.lineWidth = 0.5;
  ReportObject picture;
  picture.kind = ReportObjectKind::Picture;
  picture.width = picture.height = 20;
  picture.picture = QStringLiteral("印章.png");
  ReportObject digits;
  digits.kind = ReportObjectKind::DigitBoxes;
  digits.width = 60;
  digits.height = 10;
  digits.text = QStringLiteral("[小写]");
  digits.boxes = 9;
  ReportObject rect;
  rect.kind = ReportObjectKind::Rectangle;
  rect.width = rect.height = 5;
  t.objects = {text, line, picture, digits, rect};
  t.hasList = true;
  t.list.detail.height = 7;
  t.list.detail.objects = {rect};
  t.list.footer.height = 6;  // a band with height and no objects is kept

  const QByteArray json = writeReportTemplate(t);
  const QString s = QString::fromUtf8(json);
  EXPECT_TRUE(s.contains(QStringLiteral(R"({ "type": "text", "x": 1, "y": 2.5, "width": 100.13, "height": 8,)")))
      << json.toStdString();
  EXPECT_TRUE(s.contains(QStringLiteral(R"("width": -20)")));
  EXPECT_TRUE(s.contains(QStringLiteral("印章.png")));  // Chinese stays readable, not \u-escaped
  EXPECT_FALSE(s.contains(QStringLiteral("\"title\"")));  // absent bands stay absent

  ReportTemplate expected = t;
  expected.objects[0].x = 1;
  expected.objects[0].width = 100.13;
  EXPECT_EQ(reread(json), expected);
}

}  // namespace
}  // namespace hc
