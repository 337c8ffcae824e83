/*
 * Runs the log-in window over a session shared through session(). The constructor fills an
 * editable list with operator names and shows the initial admin password hint only while that
 * password still works. showEvent loads the workstation settings into the session and adjusts the
 * main window's caption and items. A click on 登陆 saves the remote choice to the ini file, then
 * calls logIn. A refusal with a wait keeps the button off until the wait ends. Success applies
 * branding and rights, prepares the session, shows the main window and accepts.
 */
#include "gui/access/login.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "engine/access/login.h"
#include "engine/access/operators.h"
#include "engine/core/session.h"
#include "engine/core/sz_settings.h"
#include "gui/access/apply_rights.h"
#include "gui/mainwindow/main.h"
#include "gui/widgets/dialog_layout.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"

namespace hc {
namespace {

// Takes the first non-letter character of the locale's short date format: "yyyy/M/d" gives "/",
// "d.M.yy" gives ".". A format made only of letters falls back to "-".
QString localeDateSeparator() {
  const QString format = QLocale().dateFormat(QLocale::ShortFormat);
  for (const QChar c : format)
    if (!c.isLetter()) return QString(c);
  return u"-"_qs;
}

}  // namespace

Tlogin::Tlogin(Database& db, QString szIniPath, TFmain& mainWindow, QWidget* parent)
    : QDialog(parent), db_(db), szIniPath_(std::move(szIniPath)), main_(mainWindow) {
  setObjectName(u"Tlogin"_qs);
  setWindowTitle(u"用户登陆"_qs);
  Label1 = named(new QLabel(u"用户名"_qs, this), "Label1");
  ComboBox1 = named(new QComboBox(this), "ComboBox1");
  ComboBox1->setEditable(true);
  // A typed name is looked up, never added to the list of operators.
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  Label3 = named(new QLabel(u"密码"_qs, this), "Label3");
  Edit2 = named(new QLineEdit(this), "Edit2");
  Edit2->setEchoMode(QLineEdit::Password);
  // The hint's text is built even when the check below hides it.
  Label2m = named(new QLabel(u"初始密码为："_qs + initialAdminPassword(szIniPath_), this), "Label2m");
  // Only while admin still has it; after a change the hint would mislead.
  bool initialWorks = false;
  // When the check throws, showErrors reports it and initialWorks stays false, so the hint stays
  // hidden.
  showErrors(this, [&] { initialWorks = initialPasswordStillWorks(db_, initialAdminPassword(szIniPath_)); });
  Label2m->setVisible(initialWorks);
  CheckBox1 = named(new QCheckBox(u"外网访问"_qs, this), "CheckBox1");
  BitBtn1 = named(new QPushButton(u"登陆"_qs, this), "BitBtn1");
  // Enter in the password field reaches this default button: one log-in per Enter.
  BitBtn1->setDefault(true);
  BitBtn2 = named(new QPushButton(u"退出"_qs, this), "BitBtn2");

  auto* grid = new QGridLayout;
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(ComboBox1, 0, 1);
  grid->addWidget(Label3, 1, 0);
  grid->addWidget(Edit2, 1, 1);
  grid->addWidget(Label2m, 2, 1);
  grid->addWidget(CheckBox1, 3, 1);
  layOutFormDialog(this, grid, {BitBtn1, BitBtn2});
  setMinimumWidth(360);

  // If loading the names fails, the error is shown and the list stays empty.
  showErrors(this, [&] { ComboBox1->addItems(operatorNames(db_)); });
  // With no operators, index -1 leaves the field blank for a typed name; otherwise the first name
  // is chosen.
  ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);

  connect(BitBtn1, &QPushButton::clicked, this, &Tlogin::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  // activated fires on a choice from the list, not on typing, and moves the clerk on to the
  // password.
  connect(ComboBox1, &QComboBox::activated, this, &Tlogin::ComboBox1Select);
}

void Tlogin::ComboBox1Select() { Edit2->setFocus(); }

void Tlogin::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Session& s = session();
  if (!s.isNetworkMode()) {
    CheckBox1->setChecked(false);
    CheckBox1->hide();
  }
  // The separator is stored in the session for the rest of the program.
  s.riqi_fengefu = localeDateSeparator();
  loadWorkstationSettings(szIniPath_, s);
  // Any stored value other than "否", an empty one included, ticks the box.
  CheckBox1->setChecked(s.yuancheng_fenji != u"否"_qs);
  // A short name other than the default renames the application caption and hides item N28.
  if (s.gongsi_jiancheng != u"岚泰"_qs) {
    QGuiApplication::setApplicationDisplayName(s.gongsi_jiancheng + u"供暖收费管理系统"_qs);
    main_.item(u"N28"_qs)->setVisible(false);
  }
  // Only a screen exactly 800 pixels wide gets the warning.
  if (QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->geometry().width() == 800)
    Prompt::current().information(this, u"本软件推荐在1024*768或者更高分辨率下运行，否则可能会出现显示问题"_qs);
  // The first operator is chosen already: the clerk types the password at once.
  if (ComboBox1->count() > 0) Edit2->setFocus();
  if (s.isNetworkMode()) {
    setWindowTitle(u"登陆系统网络"_qs);
    main_.item(u"N25"_qs)->setVisible(false);
  } else {
    setWindowTitle(u"登陆系统单机"_qs);
  }
}

// An empty firm name hides the N10 menu and item N43. A non-default name hides only N43. The
// default name keeps both.
void Tlogin::applyBranding() {
  const QString firm = session().gongsi_jiancheng;
  if (firm.isEmpty()) {
    main_.header(u"N10"_qs)->menuAction()->setVisible(false);
    main_.item(u"N43"_qs)->setVisible(false);
  } else if (firm != u"岚泰"_qs) {
    main_.item(u"N43"_qs)->setVisible(false);
  }
}

// Old data is normalised only for a local log-in, and its counts are shown only under the default
// name and only when non-zero. N35 is shown only for the 年费百分比 late-fee formula.
bool Tlogin::prepareSession() {
  Session& s = session();
  s.dangqian_niandu = readCurrentYear(db_);
  if (!CheckBox1->isChecked()) {
    const NormalisationCounts counts = normaliseOldData(db_, s.dangqian_niandu);
    if (s.gongsi_jiancheng == u"岚泰"_qs) {
      if (counts.markedNotOwing > 0)
        Prompt::current().information(this, u"处理数据方式一共：%1条"_qs.arg(counts.markedNotOwing));
      if (counts.markedOwing > 0)
        Prompt::current().information(this, u"处理数据方式二共：%1条"_qs.arg(counts.markedOwing));
    }
  }
  loadChargingSettings(db_, s);
  loadLateFeeFormula(db_, s);
  main_.item(u"N35"_qs)->setVisible(s.zhinajin_gongshi == u"年费百分比"_qs);
  return true;
}

void Tlogin::BitBtn1Click() {
  Session& s = session();
  const bool remote = CheckBox1->isChecked();
  s.yuancheng_fenji = remote ? u"是"_qs : u"否"_qs;
  // The choice is written before the attempt, so it is kept even when the log-in is refused.
  writeRemoteWorkstation(szIniPath_, remote);
  // Disabling the button stops a second log-in while this one runs.
  BitBtn1->setEnabled(false);

  LoginResult result;
  // An error thrown by logIn is shown, the button comes back and the typed password is kept.
  if (!showErrors(this, [&] { result = logIn(db_, ComboBox1->currentText(), Edit2->text(), s); })) {
    BitBtn1->setEnabled(true);
    return;
  }
  if (!result) {
    if (result.wait.count() > 0) {
      // A refusal with a positive wait tells how long to wait. One without a wait means the
      // operator has no right to log in.
      Prompt::current().information(this, loginWaitText(result.wait));
      // The button stays off for the wait; the engine refuses an earlier try anyway.
      QTimer::singleShot(result.wait, BitBtn1, [this] { BitBtn1->setEnabled(true); });
    } else {
      Prompt::current().information(this, u"您无权登陆本系统！！"_qs);
      BitBtn1->setEnabled(true);
    }
    Edit2->clear();
    Edit2->setFocus();
    return;
  }
  // The password is cleared as soon as the log-in succeeds, before any later step can fail.
  Edit2->clear();
  applyBranding();
  applyRights(&main_, s);
  // A failure here is shown and rolled back; the operator may try again or close.
  const bool ready = showErrors(this, [&] { prepareSession(); });
  // The button is re-enabled whether or not preparation succeeded.
  BitBtn1->setEnabled(true);
  if (!ready) return;
  // The main window gets the remote flag before it is shown; accept then closes this dialog.
  main_.prepareAfterLogin(CheckBox1->isChecked());
  main_.show();
  accept();
}

}  // namespace hc
