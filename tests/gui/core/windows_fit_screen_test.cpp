/*
 * Opens each top-level window of the program in turn on a screen the size of the smallest counter
 * screen. It checks that the window can shrink to the client area and opens inside the available
 * screen. It also checks that no button, combo box, line edit or spin box is cut off on any tab
 * page, unless it sits in a scroll area. everyWindow holds a factory per window that takes the
 * shared Makings; the main and charging windows are built first because some factories take
 * references to them. A second test fills the charging window's item list and measures its columns
 * and customer boxes.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QLineEdit>
#include <QTableView>
#include <QApplication>
#include <QScreen>
#include <QTabWidget>

#include <functional>
#include <memory>

#include "engine/core/session.h"
#include "gui/access/caozuoyuan_add.h"
#include "gui/access/caozuoyuan_list.h"
#include "gui/access/login.h"
#include "gui/access/xiugai_mima.h"
#include "gui/admin/about.h"
#include "gui/admin/oem.h"
#include "gui/admin/shipin_jiaocheng.h"
#include "gui/admin/shujv_chuli.h"
#include "gui/admin/shujv_chushihua.h"
#include "gui/admin/shujv_guanli.h"
#include "gui/admin/weihu_mima.h"
#include "gui/admin/xitong_shezhi.h"
#include "gui/arrears/jiezhi_chakan.h"
#include "gui/arrears/lishi_qianfei.h"
#include "gui/charging/chengpi_zhinajin.h"
#include "gui/charging/shoufei.h"
#include "gui/charging/shoufei_tishi.h"
#include "gui/charging/weijiaofei_chengpi_zhuantinggong.h"
#include "gui/charging/wuyefei_shengcheng.h"
#include "gui/core/database_setup_dialog.h"
#include "gui/core/welcome.h"
#include "gui/core/yunxing_rizhi.h"
#include "gui/customerlist/biangeng_chaxun.h"
#include "gui/customerlist/kehu_list.h"
#include "gui/customerlist/xinkaihu_chaxun.h"
#include "gui/customers/dizhi_biangeng.h"
#include "gui/customers/genggai_zhuangtai.h"
#include "gui/customers/kehu_add.h"
#include "gui/customers/kehu_add2.h"
#include "gui/customers/kehu_add_lishi.h"
#include "gui/customers/mianji_biangeng.h"
#include "gui/customers/shuxing_biangeng.h"
#include "gui/discounts/youhui_add.h"
#include "gui/discounts/youhui_daoru.h"
#include "gui/discounts/youhui_shezhi.h"
#include "gui/imports/qianfei_daoru.h"
#include "gui/imports/qinglan_huiyan_daoru.h"
#include "gui/imports/shoufei_daoru.h"
#include "gui/ledger/shoufei_mingxi.h"
#include "gui/mainwindow/main.h"
#include "gui/masterdata/biaozhun_xiugai.h"
#include "gui/masterdata/kehu_leixing.h"
#include "gui/masterdata/qvyu_shezhi.h"
#include "gui/masterdata/xiugai_gongrezhan.h"
#include "gui/masterdata/xiugai_xiaoqv.h"
#include "gui/prepay/yushou_gongnuanfei.h"
#include "gui/prepay/yushou_shengyu_chaxun.h"
#include "gui/report/report_designer.h"
#include "gui/report/template_store.h"
#include "gui/sms/duanxin_fasong.h"
#include "gui/sms/duanxin_fasong_xiangxi.h"
#include "gui/sms/duanxin_zhanghu.h"
#include "gui/summaries/shoufei_huizong.h"
#include "gui/summaries/shoufei_huizong_ri.h"
#include "gui/verification/shujv_yanzheng.h"
#include "gui/years/dangqian_niandu.h"
#include "gui/years/jiuniandu.h"
#include "gui/years/shanchu_niandu.h"
#include "gui/widgets/data_grid.h"
#include "platform/report/report_template_loader.h"
#include "support/fixtures.h"
#include "support/scripted_prompt.h"

namespace hc::test {
namespace {

// The smallest counter screen the program serves, as the test runner's
// screen is set up, and what is left of it for a window's client area once a
// desktop panel and the window frame are taken off.
const QSize kCounterScreen(1024, 768);
// Works out to 1008 x 688; a window's least size is compared against this, not against the whole
// screen.
const QSize kClientAreaAtLeast(1024 - 16, 768 - 40 - 40);

// What the windows are made from.
struct Makings {
  // References: the database, data module, main window and charging window must outlive every
  // window a case opens.
  Database& db;
  DataModule& dm;
  QString folder;
  TFmain& main;
  TFshoufei& charging;
};

struct WindowCase {
  const char* name;
  // Builds the window from the makings; the caller owns it and closes it after the checks.
  std::function<std::unique_ptr<QWidget>(Makings&)> open;
};

// Builds a W from the given arguments and returns it as a plain QWidget, so every factory in the
// table has the same return type.
template <typename W, typename... Args>
std::unique_ptr<QWidget> make(Args&&... args) {
  return std::make_unique<W>(std::forward<Args>(args)...);
}

// Every top-level window the program can open; a new window belongs here.
const std::vector<WindowCase>& everyWindow() {
  // Built on first call and kept for the run; the factories run only when a test calls them, so
  // each window is made fresh per case.
  static const std::vector<WindowCase> windows{
      {"TFmain", [](Makings& m) { return make<TFmain>(m.dm); }},
      {"Tlogin", [](Makings& m) { return make<Tlogin>(m.db, DataFolder(m.folder).szIni(), m.main); }},
      {"Twelcome", [](Makings& m) { return make<Twelcome>(DataFolder(m.folder).szIni(), QString()); }},
      {"TFshujuku_shezhi", [](Makings& m) { return make<TFshujuku_shezhi>(DataFolder(m.folder), resourceFolder()); }},
      {"TFyunxing_rizhi", [](Makings& m) { return make<TFyunxing_rizhi>(m.db); }},
      {"Tcaozuoyuan_list", [](Makings& m) { return make<Tcaozuoyuan_list>(m.db); }},
      {"Tcaozuoyuan_add", [](Makings& m) { return make<Tcaozuoyuan_add>(m.db); }},
      {"Txiugai_mima", [](Makings& m) { return make<Txiugai_mima>(m.db); }},
      {"Tabout", [](Makings& m) { return make<Tabout>(DataFolder(m.folder)); }},
      {"TFoem", [](Makings& m) { return make<TFoem>(m.db, DataFolder(m.folder).szIni()); }},
      {"TFshipin_jiaocheng", [](Makings& m) { return make<TFshipin_jiaocheng>(DataFolder(m.folder).szIni()); }},
      {"TFshujv_chuli", [](Makings& m) { return make<TFshujv_chuli>(m.db); }},
      {"Tfshujv_chushihua", [](Makings& m) { return make<Tfshujv_chushihua>(m.db); }},
      {"Tshujv_guanli", [](Makings& m) { return make<Tshujv_guanli>(m.dm); }},
      {"TFweihu_mima", [](Makings& m) { return make<TFweihu_mima>(m.db); }},
      {"TFxitong_shezhi",
       [](Makings& m) { return make<TFxitong_shezhi>(m.db, m.folder, DataFolder(m.folder).szIni()); }},
      {"TFjiezhi_chakan", [](Makings& m) { return make<TFjiezhi_chakan>(m.db); }},
      {"TFlishi_qianfei", [](Makings& m) { return make<TFlishi_qianfei>(m.db); }},
      {"TFchengpi_zhinajin", [](Makings& m) { return make<TFchengpi_zhinajin>(m.db); }},
      {"TFshoufei", [](Makings& m) { return make<TFshoufei>(m.db, m.folder); }},
      {"TFshoufei_tishi", [](Makings&) { return make<TFshoufei_tishi>(); }},
      {"TFUweijiaofei_chengpi_zhuantinggong",
       [](Makings& m) { return make<TFUweijiaofei_chengpi_zhuantinggong>(m.db); }},
      {"TFwuyefei_shengcheng", [](Makings& m) { return make<TFwuyefei_shengcheng>(m.db); }},
      {"Tkehu_list", [](Makings& m) { return make<Tkehu_list>(m.db); }},
      {"TFbiangeng_chaxun", [](Makings& m) { return make<TFbiangeng_chaxun>(m.db); }},
      {"TFxinkaihu_chaxun", [](Makings& m) { return make<TFxinkaihu_chaxun>(m.db); }},
      {"Tkehu_add", [](Makings& m) { return make<Tkehu_add>(m.db); }},
      {"Tkehu_add2", [](Makings& m) { return make<Tkehu_add2>(m.db); }},
      {"Tkehu_add_lishi", [](Makings& m) { return make<Tkehu_add_lishi>(m.db); }},
      {"TFdizhi_biangeng", [](Makings& m) { return make<TFdizhi_biangeng>(m.db); }},
      {"TFgenggai_zhuangtai", [](Makings& m) { return make<TFgenggai_zhuangtai>(m.db, m.charging, m.folder); }},
      {"TFmianji_biangeng", [](Makings& m) { return make<TFmianji_biangeng>(m.db); }},
      {"TFshuxing_biangeng", [](Makings& m) { return make<TFshuxing_biangeng>(m.db); }},
      {"TFyouhui_add", [](Makings& m) { return make<TFyouhui_add>(m.db); }},
      {"TFyouhui_daoru", [](Makings& m) { return make<TFyouhui_daoru>(m.db); }},
      {"TFyouhui_shezhi", [](Makings& m) { return make<TFyouhui_shezhi>(m.db); }},
      {"TFqianfei_daoru", [](Makings& m) { return make<TFqianfei_daoru>(m.db); }},
      {"TFshoufei_daoru", [](Makings& m) { return make<TFshoufei_daoru>(m.db); }},
      {"TFqinglan_huiyan_daoru", [](Makings& m) { return make<TFqinglan_huiyan_daoru>(m.db, m.dm.scratch()); }},
      {"TFshoufei_mingxi", [](Makings& m) { return make<TFshoufei_mingxi>(m.db); }},
      {"TFbiaozhun_xiugai", [](Makings& m) { return make<TFbiaozhun_xiugai>(m.db); }},
      {"TFkehu_leixing", [](Makings& m) { return make<TFkehu_leixing>(m.db); }},
      {"Tqvyu_shezhi", [](Makings& m) { return make<Tqvyu_shezhi>(m.db); }},
      {"TFxiugai_gongrezhan", [](Makings& m) { return make<TFxiugai_gongrezhan>(m.db); }},
      {"TFxiugai_xiaoqv", [](Makings& m) { return make<TFxiugai_xiaoqv>(m.db); }},
      {"TFyushou_gongnuanfei", [](Makings& m) { return make<TFyushou_gongnuanfei>(m.db); }},
      {"TFyushou_shengyu_chaxun", [](Makings& m) { return make<TFyushou_shengyu_chaxun>(m.db); }},
      {"ReportDesigner",
       [](Makings& m) {
         // The designer opens the shipped sample receipt template with empty report data, so it
         // can be made without any saved report.
         const QString file = u"sample_receipt.json"_qs;
         return make<ReportDesigner>(m.folder, file, loadReportTemplate(shippedTemplatePath(file)), ReportData{});
       }},
      {"TFduanxin_fasong", [](Makings& m) { return make<TFduanxin_fasong>(m.db); }},
      {"TFduanxin_fasong_xiangxi", [](Makings& m) { return make<TFduanxin_fasong_xiangxi>(m.db); }},
      {"TFduanxin_zhanghu", [](Makings& m) { return make<TFduanxin_zhanghu>(m.db); }},
      {"TFshoufei_huizong", [](Makings& m) { return make<TFshoufei_huizong>(m.db); }},
      {"TFshoufei_huizong_ri", [](Makings& m) { return make<TFshoufei_huizong_ri>(m.db); }},
      {"TFshujv_yanzheng", [](Makings& m) { return make<TFshujv_yanzheng>(m.db); }},
      {"TFdangqian_niandu", [](Makings& m) { return make<TFdangqian_niandu>(m.db); }},
      {"TFjiuniandu", [](Makings& m) { return make<TFjiuniandu>(m.db); }},
      {"TFshanchu_niandu", [](Makings&) { return make<TFshanchu_niandu>(); }},
  };
  return windows;
}

// True when any ancestor is a scroll area, whose contents may lie outside the window yet still be
// reached by scrolling.
bool insideScrollArea(const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
  return false;
}

// Names the visible controls of the window's shown page that lie (partly)
// outside it and cannot be scrolled to.
QStringList controlsOutside(QWidget& window) {
  QStringList outside;
  for (QWidget* w : window.findChildren<QWidget*>()) {
    // Only these kinds count as controls; labels, frames and grids may be cut without failing the
    // test.
    const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                         qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w);
    // isVisible is false for controls on hidden tab pages, so those are checked only while their
    // page is shown.
    if (!control || !w->isVisible() || insideScrollArea(w)) continue;
    // The control's rectangle in window coordinates. For example, a 100 x 20 button at 950,10 in a
    // 1000-wide window reaches x 1049 and is reported.
    const QRect at(w->mapTo(&window, QPoint(0, 0)), w->size());
    if (!window.rect().contains(at)) outside << w->objectName();
  }
  return outside;
}

// Shows each page of every tab widget in turn and collects what is cut.
QStringList controlsOutsideOnAnyPage(QWidget& window) {
  // The page shown at first is checked before any tab is switched.
  QStringList outside = controlsOutside(window);
  for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
    for (int page = 0; page < tabs->count(); ++page) {
      tabs->setCurrentIndex(page);
      // Lets the new page lay out and become visible before it is measured.
      QCoreApplication::processEvents();
      // Each cut control is named once, however many pages show it.
      for (const QString& b : controlsOutside(window))
        if (!outside.contains(b)) outside << b;
    }
  }
  return outside;
}

class WindowsFitScreenTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    // Stops when the schema fixture skipped this engine or failed, so nothing runs against a
    // missing database.
    if (IsSkipped() || HasFailure()) return;
    actAsAdministrator();
    // The session and the database both get year 2026, so windows that read the current year find
    // the same one.
    session().dangqian_niandu = u"2026"_qs;
    setDatabaseYear(u"2026"_qs);
  }
  ScriptedPrompt prompt_;
};

TEST_P(WindowsFitScreenTest, EveryWindowOpensWithinACounterScreenWithEveryControlInReach) {
  // The checks below assume the runner's screen is exactly the counter screen; on another size
  // they would prove nothing, so the test stops.
  ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), kCounterScreen)
      << "the test runner's screen is the counter's";
  // Built once for the cases that take them: Tlogin needs the main window and TFgenggai_zhuangtai
  // the charging window.
  TFmain main(dataModule());
  TFshoufei charging(db(), testDatabase().folder());
  Makings makings{db(), dataModule(), testDatabase().folder(), main, charging};
  for (const WindowCase& c : everyWindow()) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QWidget> window = c.open(makings);
    window->show();
    // Lets the window lay itself out and be placed before its sizes are read.
    QCoreApplication::processEvents();
    // Takes the larger of the two in each direction; for example, a minimum of 800 x 0 and a hint
    // of 600 x 500 give 800 x 500.
    const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
    EXPECT_LE(least.width(), kClientAreaAtLeast.width()) << "cannot be made narrow enough";
    EXPECT_LE(least.height(), kClientAreaAtLeast.height()) << "cannot be made low enough";
    const QRect frame = window->frameGeometry();
    // frameGeometry includes the window frame, so the whole window must fit the available area.
    EXPECT_TRUE(window->screen()->availableGeometry().contains(frame))
        << "opens at " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_EQ(controlsOutsideOnAnyPage(*window), QStringList());
    // Closed before the next case; the unique_ptr then destroys it at the end of the iteration.
    window->close();
  }
}

// The clerk reads an item's arrears, discount, reduction and late fee side by
// side: on the counter screen the item list shows every column without
// scrolling, and the customer's boxes beside it still show a mobile number whole.
TEST_P(WindowsFitScreenTest, TheChargingWindowShowsEveryItemColumnAndReadableCustomerBoxes) {
  TFshoufei charging(db(), testDatabase().folder());
  charging.show();
  QCoreApplication::processEvents();
  ResultTable items;
  items.columns = {u"费用名称"_qs, u"交费年度"_qs, u"欠费金额"_qs, u"优惠金额"_qs, u"减免金额"_qs, u"滞纳金"_qs};
  // One item row with integer amounts, enough to size every column from real data.
  items.rows = {{u"供暖费"_qs, u"2026"_qs, qint64(21000000), qint64(2100000), qint64(100000), qint64(31500)}};
  charging.DBGridEh1->setData(items);
  QCoreApplication::processEvents();
  const QTableView* view = charging.DBGridEh1->view();
  // The header's total length fitting in the viewport means every column shows whole without
  // horizontal scrolling.
  EXPECT_LE(view->horizontalHeader()->length(), view->viewport()->width());
  EXPECT_FALSE(view->horizontalScrollBar()->isVisible());

  auto* customer = charging.findChild<QWidget*>(u"GroupBox5"_qs);
  ASSERT_NE(customer, nullptr);
  // An 11-digit sample number measured in Edit39's font gives the width every visible customer box
  // must reach.
  const int mobileNumber = charging.Edit39->fontMetrics().horizontalAdvance(u"13800000001"_qs);
  for (const QLineEdit* box : customer->findChildren<QLineEdit*>())
    if (box->isVisible()) EXPECT_GE(box->width(), mobileNumber + 8) << box->objectName().toStdString();
}

// Instantiates the fixture's tests on both engines.
HC_ON_BOTH_ENGINES(WindowsFitScreenTest);

}  // namespace
}  // namespace hc::test
