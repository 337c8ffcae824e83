/*
 * Checks the layout step: parseReportTemplate turns JSON into a ReportTemplate, and layoutReport
 * combines it with ReportData, made of named variables plus rows, into a ReportDocument. That
 * document's pages are lists of PlacedObject with placeholders already filled. ReportRows supplies
 * per-row text and exact money sums. The tests cover placeholder filling, page breaks with title,
 * header, footer and summary bands, sums taken through Money, digit boxes, and the limits past
 * which layout throws ReportError.
 */
#include "platform/report/report_document.h"
#include "platform/report/report_error.h"
#include "platform/report/report_placeholders.h"
#include "platform/report/report_template_loader.h"

#include <gtest/gtest.h>

namespace hc {
namespace {

// A list on a page with 100 mm of content: header 10, detail 10, footer 10,
// so 8 rows per page; the title takes one row's room on the first page.
ReportTemplate smallList() {
  // The summary uses [COUNT] and [SUM(欠费金额)], and the footer uses [PAGE] and [PAGES], which are
  // filled only once the page count is known.
  return parseReportTemplate(R"({"format":"heatcharge-report","version":1,
    "page":{"width":100,"height":120,"margins":{"left":5,"top":10,"right":5,"bottom":10}},
    "list":{
      "title":{"height":10,"objects":[{"type":"text","x":0,"y":0,"width":90,"height":10,"text":"[单位名称]欠费表"}]},
      "header":{"height":10,"objects":[{"type":"text","x":0,"y":0,"width":90,"height":10,"text":"姓名"}]},
      "detail":{"height":10,"objects":[{"type":"text","x":0,"y":0,"width":45,"height":10,"text":"[客户姓名]"},
                                       {"type":"text","x":45,"y":0,"width":45,"height":10,"text":"[欠费金额]"}]},
      "summary":{"height":10,"objects":[{"type":"text","x":0,"y":0,"width":90,"height":10,"text":"[COUNT]户 合计[SUM(欠费金额)]"}]},
      "footer":{"height":10,"objects":[{"type":"text","x":0,"y":0,"width":90,"height":10,"text":"第[PAGE]页 共[PAGES]页"}]}}})",
                             QStringLiteral("list.json"));
}

// The texts keep their placement order, so first() and last() in the tests mean the top and bottom
// of a page.
QStringList textsOf(const QList<PlacedObject>& page) {
  QStringList out;
  for (const PlacedObject& p : page) out.append(p.object.text);
  return out;
}

// Builds n rows named 户1 to 户n, each with the same amount text.
ReportRows rowsOf(int n, const QString& amount) {
  QList<QVariantMap> maps;
  for (int i = 0; i < n; ++i)
    maps.append({{QStringLiteral("客户姓名"), QStringLiteral("户%1").arg(i + 1)}, {QStringLiteral("欠费金额"), amount}});
  return ReportRows::fromMaps(maps);
}

// A name the lookup does not know fills as empty. In "[[客户姓名]" only the inner pair is replaced,
// and an unclosed '[' stays as written.
TEST(ReportLayout, FillsPlaceholdersLeavingUnknownNamesEmpty) {
  const auto lookup = [](const QString& n) -> std::optional<QString> {
    if (n == u"客户姓名") return QStringLiteral("张三");
    return std::nullopt;
  };
  EXPECT_EQ(fillPlaceholders(QStringLiteral("交款人：[客户姓名]"), lookup), QStringLiteral("交款人：张三"));
  EXPECT_EQ(fillPlaceholders(QStringLiteral("[未知]|[客户姓名][客户姓名]"), lookup), QStringLiteral("|张三张三"));
  EXPECT_EQ(fillPlaceholders(QStringLiteral("[[客户姓名] [没有闭合"), lookup), QStringLiteral("[张三 [没有闭合"));
}

TEST(ReportLayout, BreaksRowsIntoPagesWithHeaderAndFooterOnEach) {
  // There are 20 rows of 0.10 and one variable for the title.
  ReportData data{reportVariablesFrom({{QStringLiteral("单位名称"), QStringLiteral("城南热力")}}), rowsOf(20, "0.10")};
  const ReportDocument doc = layoutReport(smallList(), data);
  // Page 1: title + 7 rows; page 2: 8 rows; page 3: 5 rows + summary.
  ASSERT_EQ(doc.pages.size(), 3);
  const QStringList p1 = textsOf(doc.pages[0]), p2 = textsOf(doc.pages[1]), p3 = textsOf(doc.pages[2]);
  EXPECT_EQ(p1.first(), QStringLiteral("城南热力欠费表"));
  // The header band appears exactly once on every page.
  for (const QStringList& p : {p1, p2, p3}) EXPECT_EQ(p.count(QStringLiteral("姓名")), 1);
  EXPECT_EQ(p1.count(QStringLiteral("0.10")), 7);
  EXPECT_EQ(p2.count(QStringLiteral("0.10")), 8);
  EXPECT_TRUE(p2.contains(QStringLiteral("户8")));
  EXPECT_TRUE(p3.contains(QStringLiteral("20户 合计2.00")));  // exact: twenty 0.10 as doubles are not 2
  EXPECT_EQ(p3.last(), QStringLiteral("第3页 共3页"));
  // Nothing runs into the footer: every row ends above it.
  for (const PlacedObject& o : doc.pages[1])
    if (o.object.text != u"第2页 共3页") {
      EXPECT_LE(o.object.y + o.object.height, 120 - 10 - 10 + 1e-9);
    }
}

TEST(ReportLayout, AnEmptyListStillPrintsHeaderAndSummary) {
  // With zero rows there is still one page, and the summary reads a count of 0 and a total of
  // 0.00.
  const ReportDocument doc = layoutReport(smallList(), ReportData{{}, rowsOf(0, "1")});
  ASSERT_EQ(doc.pages.size(), 1);
  EXPECT_TRUE(textsOf(doc.pages[0]).contains(QStringLiteral("0户 合计0.00")));
}

TEST(ReportLayout, SumsMoneyColumnsOfAResultTableExactly) {
  // The money column holds raw ten-thousandths, so 1000 is 0.1000. Passing its name to fromTable
  // makes text() print it with two decimals and sum() add it exactly: 10 × 0.1 = 1.
  ResultTable t{{QStringLiteral("客户姓名"), QStringLiteral("欠费金额")}, {}};
  for (int i = 0; i < 10; ++i) t.rows.append({QStringLiteral("户"), qint64(1000)});  // 0.1000 each
  // A null amount is still a row but adds nothing to the sum.
  t.rows.append({QStringLiteral("户"), QVariant()});                                  // no amount: counts 0
  const ReportRows rows = ReportRows::fromTable(t, {QStringLiteral("欠费金额")});
  EXPECT_EQ(rows.text(0, QStringLiteral("欠费金额")), QStringLiteral("0.10"));
  EXPECT_EQ(rows.sum(QStringLiteral("欠费金额")), Money::fromInteger(1));
}

TEST(ReportLayout, RefusesToSumTextThatIsNotMoney) {
  QList<QVariantMap> maps{{{QStringLiteral("金额"), QStringLiteral("12.5")}}, {{QStringLiteral("金额"), QStringLiteral("十二")}}};
  try {
    ReportRows::fromMaps(maps).sum(QStringLiteral("金额"));
    FAIL() << "summed text";
  } catch (const ReportError& e) {
    // The message names the field, the 1-based row number and the offending text.
    EXPECT_EQ(e.message(), QStringLiteral("无法合计字段“金额”：第 2 行的“十二”不是金额"));
  }
  // Summing a column that no row has also throws.
  EXPECT_THROW(ReportRows::fromMaps(maps).sum(QStringLiteral("没有")), ReportError);
}

TEST(ReportLayout, FillsDigitBoxesFromTheRightWithTheYuanSign) {
  const ReportTemplate t = parseReportTemplate(R"({"format":"heatcharge-report","version":1,
    "page":{"width":100,"height":50},
    "objects":[{"type":"digits","x":0,"y":0,"width":60,"height":10,"text":"[小写]","boxes":6}]})",
                                               QStringLiteral("boxes.json"));
  // The amount is printed in digit boxes from the right with two decimals, and ￥ goes before the
  // first digit when a box is free. 980.5 gives 98050 after ￥, and 0.05 gives 005 after ￥. 9999.99
  // fills all six boxes and leaves no room for ￥. For -12 the minus takes the box left of the
  // digits and no ￥ appears.
  const struct {
    const char* amount;
    QStringList boxes;
  } cases[] = {
      {"980.5", {"￥", "9", "8", "0", "5", "0"}},
      {"0.05", {"", "", "￥", "0", "0", "5"}},
      {"9999.99", {"9", "9", "9", "9", "9", "9"}},
      {"-12", {"", "-", "1", "2", "0", "0"}},
      {"", {"", "", "", "", "", ""}},
  };
  for (const auto& c : cases) {
    const ReportDocument doc = layoutReport(t, {reportVariablesFrom({{QStringLiteral("小写"), QString::fromUtf8(c.amount)}}), {}});
    EXPECT_EQ(doc.pages[0][0].boxes, c.boxes) << c.amount;
  }
  // "10000" needs seven boxes and "12元" is not an amount; both throw.
  for (const char* bad : {"10000", "12元"})
    EXPECT_THROW(layoutReport(t, {reportVariablesFrom({{QStringLiteral("小写"), QString::fromUtf8(bad)}}), {}}), ReportError)
        << bad;
}

// A list whose detail band holds `objects` cells of one row each.
ReportTemplate wideList(int objects) {
  // Joins the cells into a comma-separated JSON array; the detail band is 1 high, so many rows fit
  // on each page.
  QString cells;
  for (int i = 0; i < objects; ++i)
    cells += QStringLiteral(R"(%1{"type":"text","x":0,"y":0,"width":1,"height":1,"text":"[客户姓名]"})")
                 .arg(i == 0 ? QString() : QStringLiteral(","));
  return parseReportTemplate((QStringLiteral(R"({"format":"heatcharge-report","version":1,
    "page":{"width":100,"height":120,"margins":{"left":5,"top":10,"right":5,"bottom":10}},
    "list":{"detail":{"height":1,"objects":[)") + cells + QStringLiteral("]}}}")).toUtf8(),
                             QStringLiteral("wide.json"));
}

TEST(ReportLayout, RefusesALayoutPastItsBoundsInChineseBeforeFillingAnything) {
  struct Case {
    const char* what;
    ReportTemplate tmpl;
    int rows;
  } cases[] = {
      // 1,000 cells over 1,001 rows: past a million laid-out objects.
      {"objects", wideList(1000), 1001},
      // Eight rows a page: past ten thousand pages.
      {"pages", smallList(), 80010},
  };
  // ADD_FAILURE records the failure without leaving the test, so the second case still runs after
  // a first one fails.
  for (const Case& c : cases) {
    ReportData data{{}, rowsOf(c.rows, "1")};
    try {
      layoutReport(c.tmpl, data);
      ADD_FAILURE() << c.what << " laid out";
    } catch (const ReportError& e) {
      EXPECT_TRUE(e.message().startsWith(QStringLiteral("报表内容过多"))) << c.what;
    }
  }
}

}  // namespace
}  // namespace hc
