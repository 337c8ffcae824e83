/*
 * Tests that report template JSON becomes a ReportTemplate with its defaults filled in, and that
 * every malformed input is turned into a ReportError rather than an accepted template or a crash.
 * refusalOf runs the parser on raw bytes and returns either the error's message or the marker
 * "(accepted)". That lets the table of bad files check each refusal by a fixed prefix naming the
 * file and a fragment naming the fault.
 */
#include "platform/report/report_error.h"
#include "platform/report/report_template_loader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace hc {
namespace {

// The default name is not ASCII, so the prefix check on every refusal also covers how such a name
// appears in the message.
QString refusalOf(const QByteArray& json, const QString& name = QStringLiteral("/tmp/收据.json")) {
  try {
    parseReportTemplate(json, name);
  } catch (const ReportError& e) {
    return e.message();
  }
  // A parse that throws nothing yields a text that fails the prefix check, so a bad file that is
  // accepted fails the test instead of passing silently.
  return QStringLiteral("(accepted)");
}

TEST(ReportTemplateLoader, ReadsTheShippedSampleReceipt) {
  const ReportTemplate t = loadReportTemplate(QStringLiteral(HEATCHARGE_TEST_RESOURCE_DIR "/reports/sample_receipt.json"));
  EXPECT_DOUBLE_EQ(t.page.width, 210);
  // The sample page is 99 mm tall, and its content height is expected to be 16 mm less than that.
  EXPECT_DOUBLE_EQ(t.page.contentHeight(), 99 - 16);
  EXPECT_FALSE(t.hasList);
  ASSERT_FALSE(t.objects.isEmpty());
  EXPECT_EQ(t.objects.first().text, QStringLiteral("[单位名称]收费收据"));
  EXPECT_EQ(t.objects.first().align, ReportAlign::Center);
}

TEST(ReportTemplateLoader, ReadsListBandsAndDefaults) {
  const ReportTemplate t = parseReportTemplate(R"({"format":"heatcharge-report","version":1,
    "page":{"width":210,"height":297},
    "list":{"header":{"height":8,"objects":[{"type":"line","x":0,"y":8,"width":190}]},
            "detail":{"height":6,"objects":[{"type":"text","x":0,"y":0,"width":40,"height":6,"text":"[客户姓名]"}]}}})",
                                               QStringLiteral("list.json"));
  ASSERT_TRUE(t.hasList);
  // Fields absent from the JSON take defaults: a 10 mm left margin, zero height for a line, a font
  // size of 10, and empty title and summary bands.
  EXPECT_DOUBLE_EQ(t.page.marginLeft, 10);
  EXPECT_DOUBLE_EQ(t.list.header.objects.first().height, 0);
  EXPECT_DOUBLE_EQ(t.list.detail.objects.first().fontSize, 10);
  EXPECT_TRUE(t.list.title.isEmpty());
  EXPECT_TRUE(t.list.summary.isEmpty());
}

// Each bad file is refused with the file's name and what is wrong, never a crash.
TEST(ReportTemplateLoader, RefusesBadFilesNamingTheFileAndTheFault) {
  // head is a valid prefix with a 100 by 100 page, so each later case fails only on what follows
  // it. With the default 10 mm margins that leaves 80 mm of content, which gives the 0 to 80
  // bounds and the 80 mm band limit in the expected messages.
  const QByteArray head = R"({"format":"heatcharge-report","version":1,"page":{"width":100,"height":100})";
  // Bounds depend on an object's place: with x at 50 in 80 mm, width may be at most 30. The last
  // two cases are one byte over the size limit, and 5000 levels of nested arrays, which are
  // refused as invalid JSON.
  const struct {
    QByteArray json;
    QString expected;
  } cases[] = {
      {"", "不是有效的 JSON"},
      {"{\"format\":", "不是有效的 JSON"},
      {"[1,2]", "内容应为一个 JSON 对象"},
      {R"({"format":"other","version":1})", "format"},
      {R"({"format":"heatcharge-report","version":7})", "不支持此版本"},
      {R"({"format":"heatcharge-report","version":1})", "page 应为对象"},
      {R"({"format":"heatcharge-report","version":1,"page":{"width":"a4","height":100}})", "page.width 应为数字"},
      {R"({"format":"heatcharge-report","version":1,"page":{"width":1e308,"height":100}})", "page.width 应在 20 到 2000 之间"},
      {head + R"(,"objects":{}})", "模板.objects 应为数组"},
      {head + R"(,"objects":[{"type":"sound"}]})", "模板.objects[0].type 未知的对象类型“sound”"},
      {head + R"(,"objects":[{"type":"text","x":0,"y":0,"width":10,"height":5}]})", "模板.objects[0].text 应为文字"},
      {head + R"(,"objects":[{"type":"rect","x":-1,"y":0,"width":10,"height":5}]})", "模板.objects[0].x 应在 0 到 80"},
      {head + R"(,"objects":[{"type":"rect","x":50,"y":0,"width":60,"height":5}]})", "模板.objects[0].width 应在 0 到 30"},
      {head + R"(,"objects":[{"type":"text","x":0,"y":0,"width":10,"height":5,"text":"a","align":"up"}]})", "align 应为"},
      {head + R"(,"objects":[{"type":"digits","x":0,"y":0,"width":50,"height":5,"text":"[金额]","boxes":40}]})", "boxes 应在 3 到 12"},
      {head + R"(,"objects":[{"type":"picture","x":0,"y":0,"width":10,"height":5,"file":"../../etc/passwd"}]})", "应为模板所在文件夹中的文件名"},
      {head + R"(,"list":{}})", "list.detail 缺少此项"},
      {head + R"(,"list":{"detail":{"height":90}}})", "list.detail.height 应在 1 到 80"},
      {head + R"(,"list":{"header":{"height":30},"detail":{"height":60}}})", "list 各栏高度之和超过页面可用高度 80 毫米"},
      {QByteArray(kMaxReportTemplateBytes + 1, ' '), "文件过大"},
      {QByteArray(5000, '[') + QByteArray(5000, ']'), "不是有效的 JSON"},
  };
  for (const auto& c : cases) {
    const QString message = refusalOf(c.json);
    // Both checks run for every case: the prefix carries the quoted file name, and the fragment
    // names the field path, such as 模板.objects[0].x.
    EXPECT_TRUE(message.startsWith(QStringLiteral("报表模板“/tmp/收据.json”无法使用："))) << message.toStdString();
    EXPECT_TRUE(message.contains(c.expected)) << message.toStdString() << "  expected: " << c.expected.toStdString();
  }
}

TEST(ReportTemplateLoader, RefusesAMissingFileNamingIt) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("不存在.json"));
  try {
    loadReportTemplate(path);
    // Reaching this line means nothing was thrown, which is itself the failure.
    FAIL() << "accepted a missing file";
  } catch (const ReportError& e) {
    // A missing file is refused by the loader itself, with the full path in the same prefix and
    // only the fact that it could not be opened.
    EXPECT_EQ(e.message(), QStringLiteral("报表模板“%1”无法使用：无法打开文件").arg(path));
  }
}

}  // namespace
}  // namespace hc
