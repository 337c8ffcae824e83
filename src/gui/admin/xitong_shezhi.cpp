/*
 * Edits the program's settings on five tab pages and saves each page, or a part of one, on its
 * own. Each build method creates a page and assigns the member widgets on it. The constructor
 * connects the buttons once all pages exist, and showSession then copies the session's current
 * values into the widgets. A saving button reads its widgets into an input value and calls a save
 * function through save, which stops on an error, a refusal or an ini error. The receipt buttons
 * open the designer instead.
 */
#include "gui/admin/xitong_shezhi.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "engine/access/rights.h"
#include "engine/admin/system_settings.h"
#include "engine/charging/late_fees.h"
#include "engine/core/session.h"
#include "gui/admin/weihu_mima.h"
#include "gui/report/receipt_design.h"
#include "gui/report/receipt_printing.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/screen_fit.h"
#include "gui/widgets/show_errors.h"

namespace hc {
namespace {

QLineEdit* amountEdit(QWidget* parent, const char* name, const QString& text) {
  auto* edit = named(new QLineEdit(text, parent), name);
  // Amount fields are capped at 90 pixels wide and start with a default that showSession may
  // replace.
  edit->setMaximumWidth(90);
  return edit;
}

// A radio button, or a check box, with its field and unit on one line.
QHBoxLayout* fieldLine(QWidget* choice, QLineEdit* edit, const QString& unit) {
  auto* line = new QHBoxLayout;
  line->addWidget(choice);
  // Without an edit the unit label is skipped too, leaving only the choice, as for 不收滞纳金 and
  // 不同客户类型单价.
  if (edit) {
    line->addWidget(edit);
    line->addWidget(new QLabel(unit));
  }
  line->addStretch();
  return line;
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  // The leading stretch pushes the buttons to the right end of the row.
  row->addStretch();
  for (QPushButton* b : buttons) row->addWidget(b);
  return row;
}

QGroupBox* group(QWidget* parent, const QString& caption, std::initializer_list<QWidget*> widgets) {
  auto* box = new QGroupBox(caption, parent);
  auto* layout = new QVBoxLayout(box);
  for (QWidget* w : widgets) {
    // Buttons keep their own width at the left edge; other widgets fill the width of the box.
    if (qobject_cast<QPushButton*>(w))
      layout->addWidget(w, 0, Qt::AlignLeft);
    else
      layout->addWidget(w);
  }
  return box;
}

void fillPage(QWidget* page, std::initializer_list<QWidget*> groups, QHBoxLayout* buttons) {
  auto* layout = new QVBoxLayout(page);
  for (QWidget* g : groups) layout->addWidget(g);
  // The stretch keeps the groups at the top and any button row at the bottom. The print and
  // after-charge pages pass nullptr because their buttons sit inside groups.
  layout->addStretch();
  if (buttons) layout->addLayout(buttons);
}

}  // namespace

TFxitong_shezhi::TFxitong_shezhi(Database& db, QString dataFolder, QString szIniPath, QWidget* parent)
    : QDialog(parent), db_(db), dataFolder_(std::move(dataFolder)), szIniPath_(std::move(szIniPath)) {
  setObjectName(u"TFxitong_shezhi"_qs);
  setWindowTitle(u"系统设置"_qs);
  PageControl1 = named(new QTabWidget(this), "PageControl1");
  // The builders assign Button1 to Button13 and every other member widget, so they must run before
  // the connect calls and before showSession.
  PageControl1->addTab(TabSheet1 = buildGeneralPage(), u"系统设置"_qs);
  PageControl1->addTab(TabSheet2 = buildPrintPage(), u"打印设置"_qs);
  PageControl1->addTab(TabSheet3 = buildOtherPage(), u"其他设置"_qs);
  PageControl1->addTab(TabSheet4 = buildChargingPage(), u"收费项目设置"_qs);
  PageControl1->addTab(TabSheet5 = buildAfterChargePage(), u"收费后打印设置"_qs);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1);
  fitToScreen(this, {620, sizeHint().height()});  // every page's tab in sight

  connect(Button1, &QPushButton::clicked, this, &TFxitong_shezhi::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFxitong_shezhi::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TFxitong_shezhi::Button3Click);
  connect(Button5, &QPushButton::clicked, this, &TFxitong_shezhi::Button5Click);
  connect(Button7, &QPushButton::clicked, this, &TFxitong_shezhi::Button7Click);
  connect(Button8, &QPushButton::clicked, this, &TFxitong_shezhi::Button8Click);
  connect(Button9, &QPushButton::clicked, this, &TFxitong_shezhi::Button9Click);
  connect(Button10, &QPushButton::clicked, this, &TFxitong_shezhi::Button10Click);
  connect(Button11, &QPushButton::clicked, this, &TFxitong_shezhi::Button11Click);
  connect(Button13, &QPushButton::clicked, this, &TFxitong_shezhi::Button13Click);
  // Leaving without saving drops what was changed.
  for (QPushButton* cancel : {Button4, Button6, Button12}) connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // This runs last because it writes into widgets on all five pages.
  showSession();
}

QWidget* TFxitong_shezhi::buildGeneralPage() {
  auto* page = named(new QWidget(this), "TabSheet1");
  Edit4 = named(new QLineEdit(page), "Edit4");

  CheckBox3 = named(new QCheckBox(u"停供费"_qs, page), "CheckBox3");
  rb8 = named(new QRadioButton(u"按百分比"_qs, page), "rb8");
  // rb8, like rb1 below, starts checked as a default; showSession may check another button in its
  // box.
  rb8->setChecked(true);
  Edit3 = amountEdit(page, "Edit3", u"20"_qs);
  rb9 = named(new QRadioButton(u"固定金额"_qs, page), "rb9");
  Edit9 = amountEdit(page, "Edit9", u"20"_qs);
  // Through fieldLine and this layout the radio buttons become children of the box, and Qt makes
  // radio buttons with the same parent exclusive, so each group box holds one choice.
  auto* fees = named(new QGroupBox(u"收费设置"_qs, page), "GroupBox2");
  auto* feesLayout = new QVBoxLayout(fees);
  feesLayout->addWidget(CheckBox3);
  feesLayout->addLayout(fieldLine(rb8, Edit3, u"%"_qs));
  feesLayout->addLayout(fieldLine(rb9, Edit9, u"元"_qs));

  rb1 = named(new QRadioButton(u"不收滞纳金"_qs, page), "rb1");
  rb1->setChecked(true);
  rb2 = named(new QRadioButton(u"按年费百分比"_qs, page), "rb2");
  // Edit6 and Edit7 keep these texts unless the session's late-fee formula selects them.
  Edit6 = amountEdit(page, "Edit6", u"3"_qs);
  rb3 = named(new QRadioButton(u"按过期天数乘以费用百分比"_qs, page), "rb3");
  Edit7 = amountEdit(page, "Edit7", u"0.05"_qs);
  auto* lateFees = named(new QGroupBox(u"滞纳金计算公式"_qs, page), "GroupBox3");
  auto* lateLayout = new QVBoxLayout(lateFees);
  lateLayout->addLayout(fieldLine(rb1, nullptr, {}));
  lateLayout->addLayout(fieldLine(rb2, Edit6, u"%"_qs));
  lateLayout->addLayout(fieldLine(rb3, Edit7, u"%"_qs));

  CheckBox5 = named(new QCheckBox(u"创建和修改客户为停供状态时检测是否已经连续两年停供了"_qs, page), "CheckBox5");
  Button5 = named(new QPushButton(u"确定"_qs, page), "Button5");
  Button6 = named(new QPushButton(u"取消"_qs, page), "Button6");
  fillPage(page,
           {named(group(page, u"软件名称"_qs, {Edit4}), "GroupBox1"), fees, lateFees,
            named(group(page, u"停供检测"_qs, {CheckBox5}), "GroupBox4")},
           buttonRow({Button5, Button6}));
  return page;
}

QWidget* TFxitong_shezhi::buildPrintPage() {
  auto* page = named(new QWidget(this), "TabSheet2");
  Button1 = named(new QPushButton(u"自定义收费单据"_qs, page), "Button1");
  rb6 = named(new QRadioButton(u"样式一"_qs, page), "rb6");
  rb7 = named(new QRadioButton(u"样式二"_qs, page), "rb7");
  rb12 = named(new QRadioButton(u"样式三"_qs, page), "rb12");
  Button2 = named(new QPushButton(u"确定"_qs, page), "Button2");
  rb14 = named(new QRadioButton(u"不打印"_qs, page), "rb14");
  rb15 = named(new QRadioButton(u"打印预览"_qs, page), "rb15");
  rb21 = named(new QRadioButton(u"直接打印"_qs, page), "rb21");
  Button7 = named(new QPushButton(u"确定"_qs, page), "Button7");
  fillPage(page,
           {named(group(page, u"自定义收费单据"_qs, {Button1}), "GroupBox5"),
            named(group(page, u"报表模板样式选择"_qs, {rb6, rb7, rb12, Button2}), "GroupBox6"),
            named(group(page, u"打印模式"_qs, {rb14, rb15, rb21, Button7}), "GroupBox7")},
           nullptr);
  return page;
}

QWidget* TFxitong_shezhi::buildOtherPage() {
  auto* page = named(new QWidget(this), "TabSheet3");
  rb10 = named(new QRadioButton(u"树状图显示单元，但会导致打开树状图速度较慢"_qs, page), "rb10");
  rb11 = named(new QRadioButton(u"树状图不显示单元，打开树状图速度较快"_qs, page), "rb11");
  Edit8 = amountEdit(page, "Edit8", u"1.33"_qs);
  rb18 = named(new QRadioButton(u"供暖面积=建筑面积/换算比例"_qs, page), "rb18");
  rb19 = named(new QRadioButton(u"供暖面积=建筑面积*换算比例"_qs, page), "rb19");
  rbtbms1 = named(new QRadioButton(u"旧版本图标"_qs, page), "rbtbms1");
  rbtbms2 = named(new QRadioButton(u"新版本图标"_qs, page), "rbtbms2");
  Button13 = named(new QPushButton(u"修改维护密码"_qs, page), "Button13");
  // Only a session with the rights-management right can open the password change from this page.
  Button13->setEnabled(hasRight(session(), kRightsManagementColumn, kRightsManagementPosition));
  Button3 = named(new QPushButton(u"设置"_qs, page), "Button3");
  Button4 = named(new QPushButton(u"退出"_qs, page), "Button4");
  auto* ratio = named(new QGroupBox(u"建筑和供热面积换算比例"_qs, page), "GroupBox9");
  auto* ratioLayout = new QVBoxLayout(ratio);
  // As the unit text says, Edit8 is read by Button5Click on the first page, not by this page's
  // Button3.
  ratioLayout->addLayout(fieldLine(new QLabel(u"换算比例"_qs, ratio), Edit8, u"（随“系统设置”页保存）"_qs));
  fillPage(page,
           {named(group(page, u"树状图是否显示单元"_qs, {rb10, rb11}), "GroupBox8"), ratio,
            named(group(page, u"换算比例公式"_qs, {rb18, rb19}), "GroupBox10"),
            named(group(page, u"图标显示模式"_qs, {rbtbms1, rbtbms2}), "GroupBox11"),
            named(group(page, u"数据初始化和数据验证的维护密码"_qs, {Button13}), "GroupBox12")},
           buttonRow({Button3, Button4}));
  return page;
}

QWidget* TFxitong_shezhi::buildChargingPage() {
  auto* page = named(new QWidget(this), "TabSheet4");
  CheckBox1 = named(new QCheckBox(u"开户费"_qs, page), "CheckBox1");
  rb16 = named(new QRadioButton(u"统一单价"_qs, page), "rb16");
  // showSession later chooses among rb16, rb17 and rb20 from the stored opening-fee amounts.
  rb16->setChecked(true);
  Edit1 = amountEdit(page, "Edit1", u"30"_qs);
  rb17 = named(new QRadioButton(u"统一固定金额"_qs, page), "rb17");
  Edit10 = amountEdit(page, "Edit10", u"20"_qs);
  rb20 = named(new QRadioButton(u"不同客户类型单价"_qs, page), "rb20");
  auto* opening = named(new QGroupBox(u"开户费设置"_qs, page), "GroupBox12");
  auto* openingLayout = new QVBoxLayout(opening);
  openingLayout->addWidget(CheckBox1);
  openingLayout->addLayout(fieldLine(rb16, Edit1, u"元/平"_qs));
  openingLayout->addLayout(fieldLine(rb17, Edit10, u"元"_qs));
  openingLayout->addLayout(fieldLine(rb20, nullptr, {}));

  CheckBox2 = named(new QCheckBox(u"撤网费"_qs, page), "CheckBox2");
  Edit2 = amountEdit(page, "Edit2", u"20"_qs);
  CheckBox4 = named(new QCheckBox(u"占网费"_qs, page), "CheckBox4");
  Edit5 = amountEdit(page, "Edit5", u"20"_qs);
  auto* network = named(new QGroupBox(u"撤网费和占网费"_qs, page), "GroupBox13");
  auto* networkLayout = new QVBoxLayout(network);
  networkLayout->addLayout(fieldLine(CheckBox2, Edit2, u"%"_qs));
  networkLayout->addLayout(fieldLine(CheckBox4, Edit5, u"%"_qs));

  // None of the rounding buttons starts checked; Button11Click saves that state as 取整.
  rb4 = named(new QRadioButton(u"取整到元(推荐)"_qs, page), "rb4");
  rb5 = named(new QRadioButton(u"精确到角分"_qs, page), "rb5");
  rbj = named(new QRadioButton(u"精确到角"_qs, page), "rbj");
  rb13 = named(new QRadioButton(u"四舍五入到元"_qs, page), "rb13");
  rbskfs1 = named(new QRadioButton(u"一种收款方式"_qs, page), "rbskfs1");
  rbskfs2 = named(new QRadioButton(u"多种收款方式（新功能）"_qs, page), "rbskfs2");
  Button11 = named(new QPushButton(u"确定"_qs, page), "Button11");
  Button12 = named(new QPushButton(u"取消"_qs, page), "Button12");
  fillPage(page,
           {opening, network, named(group(page, u"计算精度设置"_qs, {rb4, rb5, rbj, rb13}), "GroupBox14"),
            named(group(page, u"收款方式"_qs, {rbskfs1, rbskfs2}), "GroupBox15")},
           buttonRow({Button11, Button12}));
  return page;
}

QWidget* TFxitong_shezhi::buildAfterChargePage() {
  auto* page = named(new QWidget(this), "TabSheet5");
  rb22 = named(new QRadioButton(u"不使用该功能"_qs, page), "rb22");
  rb23 = named(new QRadioButton(u"使用该功能"_qs, page), "rb23");
  Button8 = named(new QPushButton(u"确定"_qs, page), "Button8");
  Button9 = named(new QPushButton(u"设计"_qs, page), "Button9");
  Button10 = named(new QPushButton(u"自定义物业收费单据"_qs, page), "Button10");
  fillPage(page,
           {named(group(page, u"收费后选择打印摸式"_qs, {rb22, rb23, Button8}), "GroupBox16"),
            named(group(page, u"收费后选择打印模式的其他小票格式（内部测试）"_qs, {Button9}), "GroupBox17"),
            named(group(page, u"自定义物业收费单据"_qs, {Button10}), "GroupBox18")},
           nullptr);
  return page;
}

void TFxitong_shezhi::showSession() {
  const Session& s = session();
  Edit4->setText(s.chengxu_quancheng);
  (s.shoukuan_fangshi != u"单一"_qs ? rbskfs2 : rbskfs1)->setChecked(true);
  (s.shoufeihou_baobiao != u"否"_qs ? rb23 : rb22)->setChecked(true);
  (s.tubiao_moshi != u"默认模式"_qs ? rbtbms2 : rbtbms1)->setChecked(true);
  // These boxes are ticked for any value except 否, so an empty value ticks them.
  CheckBox1->setChecked(s.kaihufei != u"否"_qs);
  CheckBox3->setChecked(s.tinggongfei != u"否"_qs);
  CheckBox2->setChecked(s.chewangfei != u"否"_qs);
  // An empty 占用费 charges nothing, so only "是" ticks it: a save without changes keeps it off.
  CheckBox4->setChecked(s.zhanyongfei == u"是"_qs);
  // A mode that matches none of the three leaves every print-mode button unchecked, and
  // Button7Click saves that state as 打印预览.
  if (s.dayin_moshi == u"不打印"_qs) rb14->setChecked(true);
  else if (s.dayin_moshi == u"打印预览"_qs) rb15->setChecked(true);
  else if (s.dayin_moshi == u"直接打印"_qs) rb21->setChecked(true);
  (s.huansuan_gongshi == u"乘"_qs ? rb19 : rb18)->setChecked(true);

  Edit1->setText(s.kaihufei_jiage.toString());
  // Both stop-fee fields start at 0 and show only a non-zero stored value. When both values are
  // non-zero, rb9 is checked last and wins.
  Edit3->setText(u"0"_qs);
  Edit9->setText(u"0"_qs);
  if (!s.tinggongfei_bilv.isZero()) {
    Edit3->setText(s.tinggongfei_bilv.toString());
    rb8->setChecked(true);
  }
  if (!s.tinggongfei_jine.isZero()) {
    Edit9->setText(s.tinggongfei_jine.toString());
    rb9->setChecked(true);
  }
  // A non-zero price wins over a fixed amount and sets the other field to 0. When both are zero,
  // the per-customer-type choice is shown and Edit10 keeps its current text.
  if (!s.kaihufei_jiage.isZero()) {
    rb16->setChecked(true);
    Edit1->setText(s.kaihufei_jiage.toString());
    Edit10->setText(u"0"_qs);
  } else if (!s.kaihufei_guding.isZero()) {
    rb17->setChecked(true);
    Edit10->setText(s.kaihufei_guding.toString());
    Edit1->setText(u"0"_qs);
  } else {
    rb20->setChecked(true);
  }
  Edit2->setText(s.chewangfei_bilv.toString());
  Edit5->setText(s.zhanyongfei_bilv.toString());
  Edit8->setText(s.huansuan_bili.toString());

  // zhinajin_baifenbi serves both formulas and is shown only in the field of the matching formula.
  // A non-empty formula matching neither leaves the buttons as the constructor set them.
  if (s.zhinajin_gongshi == late_fee_formulas::kAnnualPercent) {
    rb2->setChecked(true);
    Edit6->setText(s.zhinajin_baifenbi.toString());
  } else if (s.zhinajin_gongshi == late_fee_formulas::kDaysTimesPercent) {
    rb3->setChecked(true);
    Edit7->setText(s.zhinajin_baifenbi.toString());
  } else if (s.zhinajin_gongshi.isEmpty()) {
    rb1->setChecked(true);
  }

  // A precision or style value that matches nothing leaves its buttons unchecked; the save buttons
  // read that state as 取整 and 样式一.
  if (s.jisuan_jingdu == u"取整"_qs) rb4->setChecked(true);
  else if (s.jisuan_jingdu == u"角分"_qs) rb5->setChecked(true);
  else if (s.jisuan_jingdu == u"角"_qs) rbj->setChecked(true);
  else if (s.jisuan_jingdu == u"四舍五入"_qs) rb13->setChecked(true);

  if (s.shouju_yangshi == u"样式一"_qs) rb6->setChecked(true);
  else if (s.shouju_yangshi == u"样式二"_qs) rb7->setChecked(true);
  else if (s.shouju_yangshi == u"样式三"_qs) rb12->setChecked(true);

  CheckBox5->setChecked(s.lianxu_tinggong_tixing != u"否"_qs);
  (s.xianshi_danyuan == u"是"_qs ? rb10 : rb11)->setChecked(true);
}

// Reports the first of three failures, in order: a raised error through showErrors, a refusal as a
// warning, an ini error as an error. It returns true only when none occurred, so callers add their
// own success step.
bool TFxitong_shezhi::save(const std::function<SettingsSaved()>& action) {
  SettingsSaved saved;
  if (!showErrors(this, [&] { saved = action(); }, u"保存失败："_qs)) return false;
  if (!saved.refusal.isEmpty()) {
    Prompt::current().warning(this, saved.refusal);
    return false;
  }
  if (!saved.iniError.isEmpty()) {
    Prompt::current().error(this, saved.iniError);
    return false;
  }
  return true;
}

void TFxitong_shezhi::saveAndConfirm(const std::function<SettingsSaved()>& action) {
  // The dialog stays open after this message, unlike Button5Click and Button11Click, which accept.
  if (save(action)) Prompt::current().information(this, u"设置完毕"_qs);
}

void TFxitong_shezhi::Button5Click() {
  // The opening-fee fields of the fourth page are never left empty.
  for (QLineEdit* e : {Edit1, Edit10})
    if (e->text().isEmpty()) e->setText(u"0"_qs);
  // The texts go to saveGeneralSettings exactly as typed; this method parses none of them. Edit1
  // and Edit10 are filled in before saving, so they show 0 even if the save fails.
  GeneralSettingsInput in;
  in.programName = Edit4->text();
  in.stopFee = CheckBox3->isChecked();
  // Only rb9 selects the fixed amount; rb8, or no choice at all, counts as a percentage.
  in.stopFeeMode = rb9->isChecked() ? StopFeeMode::FixedAmount : StopFeeMode::Percent;
  in.stopFeeRate = Edit3->text();
  in.stopFeeAmount = Edit9->text();
  in.areaRatio = Edit8->text();
  // If neither rb2 nor rb3 is checked, the choice is no late fee.
  in.lateFee = rb2->isChecked()   ? LateFeeChoice::AnnualPercent
               : rb3->isChecked() ? LateFeeChoice::DaysTimesPercent
                                  : LateFeeChoice::None;
  in.annualPercent = Edit6->text();
  in.daysPercent = Edit7->text();
  in.warnTwoYearsStopped = CheckBox5->isChecked();
  // The page closes with accept only after a complete save and its message.
  if (!save([&] { return saveGeneralSettings(db_, szIniPath_, in, session()); })) return;
  Prompt::current().information(this, u"设置完毕"_qs);
  accept();
}

QString TFxitong_shezhi::chosenStyle() const {
  // rb6, or no choice at all, gives 样式一. Button1Click uses this too, so the designer opens the
  // style currently selected even before it is saved.
  return rb7->isChecked() ? u"样式二"_qs : rb12->isChecked() ? u"样式三"_qs : u"样式一"_qs;
}

void TFxitong_shezhi::Button2Click() {
  const QString style = chosenStyle();
  saveAndConfirm([&] { return saveReceiptStyle(db_, style, session()); });
}

void TFxitong_shezhi::Button7Click() {
  // If neither rb14 nor rb21 is checked, the mode falls back to 打印预览. This setting goes to
  // szIniPath_ and never to db_.
  const QString mode = rb14->isChecked() ? u"不打印"_qs : rb21->isChecked() ? u"直接打印"_qs : u"打印预览"_qs;
  saveAndConfirm([&] { return savePrintMode(szIniPath_, mode, session()); });
}

void TFxitong_shezhi::Button3Click() {
  // The three flags, in the struct's order: units shown in the tree, not the old icons, and not
  // the dividing formula. Edit8 is not saved here.
  const DisplaySettingsInput in{rb10->isChecked(), !rbtbms1->isChecked(), !rb18->isChecked()};
  saveAndConfirm([&] { return saveDisplaySettings(db_, szIniPath_, in, session()); });
}

void TFxitong_shezhi::Button11Click() {
  ChargingSettingsInput in;
  in.multiplePaymentMethods = !rbskfs1->isChecked();
  in.openingFee = CheckBox1->isChecked();
  // rb17 gives the fixed amount, rb20 the per-customer-type price, and any other state the unified
  // price.
  in.openingFeeMode = rb17->isChecked()   ? OpeningFeeMode::UnifiedFixedAmount
                      : rb20->isChecked() ? OpeningFeeMode::PricePerCustomerType
                                          : OpeningFeeMode::UnifiedPrice;
  in.openingFeePrice = Edit1->text();
  in.openingFeeFixed = Edit10->text();
  in.withdrawalFee = CheckBox2->isChecked();
  in.withdrawalRate = Edit2->text();
  in.occupancyFee = CheckBox4->isChecked();
  in.occupancyRate = Edit5->text();
  // Any rounding state other than rb5, rbj or rb13 is saved as 取整.
  in.rounding = rb5->isChecked() ? u"角分"_qs : rbj->isChecked() ? u"角"_qs : rb13->isChecked() ? u"四舍五入"_qs : u"取整"_qs;
  // On success the page closes without the 设置完毕 message.
  if (save([&] { return saveChargingSettings(db_, in, session()); })) accept();
}

void TFxitong_shezhi::Button8Click() {
  const bool offer = rb23->isChecked();
  saveAndConfirm([&] { return saveAfterChargeReport(db_, offer, session()); });
}

void TFxitong_shezhi::Button1Click() {
  // ByStyle picks the template by the chosen style; Button9 and Button10 pass no style.
  openTemplate(receiptTemplateFile(ReceiptKind::ByStyle, chosenStyle()));
}

void TFxitong_shezhi::Button9Click() { openTemplate(receiptTemplateFile(ReceiptKind::OtherStyle, {})); }

void TFxitong_shezhi::Button10Click() { openTemplate(receiptTemplateFile(ReceiptKind::PropertyFee, {})); }

void TFxitong_shezhi::openTemplate(const QString& fileName) {
  // The designer works in dataFolder_; any error it raises is shown to the user instead of leaving
  // the slot.
  showErrors(this, [&] { openReceiptDesigner(this, dataFolder_, fileName); });
}

void TFxitong_shezhi::Button13Click() {
  // The window opens modally here. Unlike at the gates, no default-password notice is refreshed
  // afterwards.
  TFweihu_mima window(db_, this);
  window.exec();
}

}  // namespace hc
