/*
 * Renders laid-out reports through writeReportPdf, renderTo and paintReportPage and checks the
 * output as a reader or printer sees it. PDF text is pulled out with the pdftotext tool and split
 * into pages, while pictures are checked pixel by pixel on a QImage. Templates come from the
 * shipped report folder via shipped(). Other tests expect writeReportPdf to throw ReportError
 * naming the path, and to leave alone a file passed to protectFromWriters, a symbolic link to it
 * and a named pipe.
 */
#include "platform/files/write_target.h"
#include "platform/report/report_document.h"
#include "platform/report/report_error.h"
#include "platform/report/report_renderer.h"
#include "platform/report/report_template_loader.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace hc {
namespace {

// The folder comes from HEATCHARGE_TEST_RESOURCE_DIR, a macro the build has to define.
QString shipped(const char* name) { return QStringLiteral(HEATCHARGE_TEST_RESOURCE_DIR "/reports/") + QString::fromUtf8(name); }

// The text a reader gets out of the PDF, page by page.
QStringList pdfPages(const QString& pdf) {
  QProcess p;
  // "-layout" keeps each table row on one line, and "-" sends the text to standard output.
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  EXPECT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  // Pages are separated by form feeds. The blank piece after the last one is dropped so the list
  // has one entry per page.
  QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

QString keepPdfAs(const QString& pdf, const char* name) {
  // HEATCHARGE_REPORT_KEEP names a folder to look at the output in; never the repository.
  const QString keep = qEnvironmentVariable("HEATCHARGE_REPORT_KEEP");
  // A copy is made only when the variable is set. The PDF path is returned either way so callers
  // can chain the call.
  if (!keep.isEmpty()) QFile::copy(pdf, keep + u'/' + QString::fromUtf8(name));
  return pdf;
}

TEST(ReportPdf, AReceiptCarriesItsFilledChineseTexts) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("收据.pdf"));
  const QVariantMap values{{QStringLiteral("单位名称"), QStringLiteral("城南热力公司")},
                           {QStringLiteral("流水号"), QStringLiteral("202600017")},
                           {QStringLiteral("交费日期"), QStringLiteral("2026-12-13")},
                           {QStringLiteral("客户姓名"), QStringLiteral("王秀兰")},
                           {QStringLiteral("客户类型"), QStringLiteral("居民")},
                           {QStringLiteral("居住地址"), QStringLiteral("幸福小区3号楼2单元501")},
                           {QStringLiteral("费用名称"), QStringLiteral("供暖费")},
                           {QStringLiteral("取暖面积"), QStringLiteral("86.50")},
                           {QStringLiteral("应交金额"), QStringLiteral("1980.50")},
                           {QStringLiteral("小写"), QStringLiteral("1980.50")},
                           {QStringLiteral("大写"), QStringLiteral("壹仟玖佰捌拾元伍角")},
                           {QStringLiteral("操作员"), QStringLiteral("李明")}};
  // A receipt has no rows, only variables.
  writeReportPdf(layoutReport(loadReportTemplate(shipped("sample_receipt.json")), {reportVariablesFrom(values), {}}),
                 pdf);
  keepPdfAs(pdf, "receipt.pdf");
  const QStringList pages = pdfPages(pdf);
  ASSERT_EQ(pages.size(), 1);
  // Several expected strings join a filled value with the template's own text, so they check the
  // template literals as well as the values.
  for (const char* expected : {"城南热力公司收费收据", "NO.202600017", "王秀兰", "幸福小区3号楼2单元501", "供暖费",
                               "￥1980.50", "壹仟玖佰捌拾元伍角", "收款员：李明", "仟", "佰", "分"})
    EXPECT_TRUE(pages[0].contains(QString::fromUtf8(expected))) << expected << "\n" << pages[0].toStdString();
}

TEST(ReportPdf, AListSpansPagesWithTheHeaderOnEachAndTheTotalsAtTheEnd) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("客户资料.pdf"));
  ResultTable table{{QStringLiteral("客户编号"), QStringLiteral("客户姓名"), QStringLiteral("居住地址"), QStringLiteral("欠费金额")}, {}};
  Money expected;
  for (int i = 1; i <= 95; ++i) {
    // raw 1000·i + 100 gives 0.11, 0.21 and so on. Their total is 1000·4560 + 95·100 = 4569500
    // raw, which prints as 456.95.
    const qint64 raw = 1000LL * i + 100;  // 0.11, 0.21, ... : no exact double among them
    table.rows.append({QStringLiteral("K%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("住户%1").arg(i),
                       QStringLiteral("和平路%1号").arg(i), raw});
    expected += Money::fromRaw(raw);
  }
  const ReportData data{reportVariablesFrom({{QStringLiteral("单位名称"), QStringLiteral("城南热力公司")}}),
                        ReportRows::fromTable(table, {QStringLiteral("欠费金额")})};
  writeReportPdf(layoutReport(loadReportTemplate(shipped("sample_list.json")), data), pdf);
  keepPdfAs(pdf, "list.pdf");
  const QStringList pages = pdfPages(pdf);
  ASSERT_GE(pages.size(), 3);
  EXPECT_TRUE(pages.first().contains(QStringLiteral("城南热力公司客户资料")));
  // Every page must repeat the column header and say which page it is out of the total.
  for (int i = 0; i < pages.size(); ++i) {
    EXPECT_TRUE(pages[i].contains(QStringLiteral("客户编号"))) << "page " << i + 1;
    EXPECT_TRUE(pages[i].contains(QStringLiteral("第 %1 页，共 %2 页").arg(i + 1).arg(pages.size()))) << "page " << i + 1;
  }
  QString all = pages.join(QString());
  // The trailing space keeps 住户1 from matching inside 住户10. A count of one means no row was lost
  // or repeated at a page break.
  for (int i = 1; i <= 95; ++i) EXPECT_EQ(all.count(QStringLiteral("住户%1 ").arg(i)), 1) << i;
  EXPECT_TRUE(pages.last().contains(QStringLiteral("共 95 户")));
  // The printed total must equal the Money sum formatted with toFixed(2).
  EXPECT_TRUE(pages.last().contains(QStringLiteral("合计：") + expected.toFixed(2))) << expected.toFixed(2).toStdString();
}

// Printing shares the painting: a printer gets the template's paper, measured
// from its corner, and the same texts.
TEST(ReportPdf, APrinterGetsTheSamePageOnTheTemplatesPaper) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("printer.pdf"));
  // This is a real QPrinter writing PDF, so renderTo goes through the same painting as on paper.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  const QVariantMap values{{QStringLiteral("客户姓名"), QStringLiteral("王秀兰")}, {QStringLiteral("小写"), QStringLiteral("35")}};
  renderTo(printer, layoutReport(loadReportTemplate(shipped("sample_receipt.json")), {reportVariablesFrom(values), {}}));
  // With fullPage set, positions are measured from the paper corner instead of the printable area.
  EXPECT_TRUE(printer.fullPage());
  const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
  // The shipped receipt template is expected to set 210 by 99 mm paper, within half a millimetre.
  EXPECT_NEAR(paper.width(), 210, 0.5);
  EXPECT_NEAR(paper.height(), 99, 0.5);
  const QStringList pages = pdfPages(pdf);
  ASSERT_EQ(pages.size(), 1);
  EXPECT_TRUE(pages[0].contains(QStringLiteral("王秀兰")));
}

TEST(ReportPdf, AnUnwritablePathIsRefusedNamingIt) {
  // With no data, the layout still produces a page to write.
  const ReportDocument doc = layoutReport(loadReportTemplate(shipped("sample_receipt.json")), {});
  // No folder can be created under /proc, so opening the file must fail.
  const QString path = QStringLiteral("/proc/no-such-folder/收据.pdf");
  try {
    writeReportPdf(doc, path);
    FAIL() << "wrote to " << path.toStdString();
  } catch (const ReportError& e) {
    EXPECT_TRUE(e.message().startsWith(QStringLiteral("无法写入文件“%1”").arg(path))) << e.message().toStdString();
  }
}

TEST(ReportPdf, AFileInUseOrWhatIsNotAFileIsNeverReplaced) {
  QTemporaryDir dir;
  // Three targets are set up: a protected file with known content, a symbolic link to it, and a
  // named pipe. Writing to each must throw, and afterwards the file still holds "live" and the
  // pipe is still there and not a regular file.
  const QString live = dir.filePath(QStringLiteral("gn.db"));
  QFile db(live);
  ASSERT_TRUE(db.open(QIODevice::WriteOnly));
  db.write("live");
  db.close();
  protectFromWriters({live});
  ASSERT_TRUE(QFile::link(live, dir.filePath(QStringLiteral("收据.pdf"))));
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.pdf"))).constData(), 0600), 0);
  const ReportDocument doc = layoutReport(loadReportTemplate(shipped("sample_receipt.json")), {});
  for (const char* name : {"gn.db", "收据.pdf", "pipe.pdf"}) {
    EXPECT_THROW(writeReportPdf(doc, dir.filePath(QString::fromUtf8(name))), ReportError) << name;
  }
  // The file is released once all three writes have been tried, before its content is checked.
  releaseFromWriters({live});
  ASSERT_TRUE(db.open(QIODevice::ReadOnly));
  EXPECT_EQ(db.readAll(), "live");
  EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("pipe.pdf"))).exists());
  EXPECT_FALSE(QFileInfo(dir.filePath(QStringLiteral("pipe.pdf"))).isFile());
}

}  // namespace
}  // namespace hc

namespace hc {
namespace {

// A picture is looked up beside its template and painted into its frame.
TEST(ReportPdf, PaintsAPictureFromBesideTheTemplate) {
  // The page is 50 mm and the image 50 pixels, so at factor 1.0 each pixel is one millimetre.
  // (20,20) lies in the red picture's frame, (5,5) lies outside every frame, and (35,35) lies in
  // the frame whose file is missing.
  QTemporaryDir dir;
  QImage stamp(20, 20, QImage::Format_RGB32);
  stamp.fill(Qt::red);
  ASSERT_TRUE(stamp.save(dir.filePath(QStringLiteral("章.png"))));
  QFile json(dir.filePath(QStringLiteral("t.json")));
  ASSERT_TRUE(json.open(QIODevice::WriteOnly));
  json.write(R"({"format":"heatcharge-report","version":1,"page":{"width":50,"height":50,"margins":{"left":0,"top":0,"right":0,"bottom":0}},
    "objects":[{"type":"picture","x":10,"y":10,"width":20,"height":20,"file":"章.png"},
               {"type":"picture","x":30,"y":30,"width":10,"height":10,"file":"不存在.png"}]})");
  json.close();
  const ReportDocument doc = layoutReport(loadReportTemplate(json.fileName()), {});
  QImage page(50, 50, QImage::Format_RGB32);  // one pixel per millimetre
  page.fill(Qt::white);
  QPainter painter(&page);
  paintReportPage(painter, doc, 0, 1.0);
  painter.end();
  EXPECT_EQ(page.pixelColor(20, 20), QColor(Qt::red));
  EXPECT_EQ(page.pixelColor(5, 5), QColor(Qt::white));
  EXPECT_EQ(page.pixelColor(35, 35), QColor(Qt::white));  // a missing picture leaves its place blank
}

// A picture the caller made (a chart) fills the object that names it, before any file of that name.
TEST(ReportPdf, PaintsAPictureTheCallerGives) {
  // Pictures in doc.pictures are keyed by file name and win over files on disk. 章.png exists in
  // red but paints blue, and 图表.png has no file but paints green.
  QTemporaryDir dir;
  QImage stamp(20, 20, QImage::Format_RGB32);
  stamp.fill(Qt::red);
  ASSERT_TRUE(stamp.save(dir.filePath(QStringLiteral("章.png"))));
  QFile json(dir.filePath(QStringLiteral("t.json")));
  ASSERT_TRUE(json.open(QIODevice::WriteOnly));
  json.write(R"({"format":"heatcharge-report","version":1,"page":{"width":50,"height":50,"margins":{"left":0,"top":0,"right":0,"bottom":0}},
    "objects":[{"type":"picture","x":10,"y":10,"width":20,"height":20,"file":"章.png"},
               {"type":"picture","x":30,"y":30,"width":10,"height":10,"file":"图表.png"}]})");
  json.close();
  ReportDocument doc = layoutReport(loadReportTemplate(json.fileName()), {});
  QImage blue(10, 10, QImage::Format_RGB32), green(10, 10, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  green.fill(Qt::green);
  doc.pictures.insert(QStringLiteral("章.png"), blue);
  doc.pictures.insert(QStringLiteral("图表.png"), green);
  QImage page(50, 50, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  paintReportPage(painter, doc, 0, 1.0);
  painter.end();
  // The 10-pixel pictures fill their 20 mm frame, so its centre pixel takes their colour.
  EXPECT_EQ(page.pixelColor(20, 20), QColor(Qt::blue));
  EXPECT_EQ(page.pixelColor(35, 35), QColor(Qt::green));
}

}  // namespace
}  // namespace hc
