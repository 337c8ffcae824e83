#include "gui/mainwindow/main.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "engine/access/operators.h"
#include "engine/core/data_module.h"
#include "engine/core/session.h"
#include "engine/access/rights.h"
#include "gui/access/apply_rights.h"
#include "gui/access/caozuoyuan_list.h"
#include "gui/access/xiugai_mima.h"
#include "gui/core/lifecycle.h"
#include "gui/core/yunxing_rizhi.h"
#include "gui/mainwindow/main_menu.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"

namespace hc {
namespace {

const QString kVersionLabel = u"2017.09.01.00.00"_qs;

}  // namespace

TFmain::TFmain(DataModule& dm, QWidget* parent) : QMainWindow(parent), dm_(dm) {
  setObjectName(u"TFmain"_qs);
  resize(1100, 720);
  buildMenus();
  buildToolBar();
  wireEntries();
  auto* placeholder = new QLabel(this);
  placeholder->setObjectName(u"GroupBox3"_qs);
  setCentralWidget(placeholder);
  updateCaption();
}

void TFmain::buildMenus() {
  for (const MenuHeader& h : mainMenuHeaders()) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf16(h.caption));
    menu->setObjectName(QString::fromLatin1(h.name));
    menu->menuAction()->setObjectName(QString::fromLatin1(h.name) + u"_header"_qs);
    for (const MenuEntry& e : mainMenuEntries()) {
      if (qstrcmp(e.header, h.name) != 0) continue;
      auto* action = new QAction(QString::fromUtf16(e.caption), this);
      action->setObjectName(QString::fromLatin1(e.name));
      menu->addAction(action);
    }
  }
}

void TFmain::buildToolBar() {
  QToolBar* bar = addToolBar(u"工具栏"_qs);
  bar->setObjectName(u"ToolBar1"_qs);
  bar->setMovable(false);
  for (const MenuEntry& e : toolButtons()) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(e.name));
    button->setText(QString::fromUtf16(e.caption));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(button);
  }
}

void TFmain::notYetOpen() { Prompt::current().information(this, u"此功能尚未开放"_qs); }

void TFmain::wireEntries() {
  const QMap<QString, std::function<void()>> actions{
      {u"N44"_qs, [this] { TFyunxing_rizhi(dm_.main(), this).exec(); }},
      {u"SpeedButton1"_qs, [this] { reconnectServer(this, dm_); }},
      {u"N23"_qs, [this] { Txiugai_mima(dm_.main(), this).exec(); }},
      {u"N18"_qs,
       [this] {
         Tcaozuoyuan_list(dm_.main(), this).exec();
         showErrors(this, [this] { reloadRights(); });
       }},
  };
  auto handlerFor = [&](const QString& name) -> std::function<void()> {
    auto it = actions.find(name);
    return it != actions.end() ? *it : std::function<void()>([this] { notYetOpen(); });
  };
  for (const MenuEntry& e : mainMenuEntries()) {
    QAction* a = item(QString::fromLatin1(e.name));
    connect(a, &QAction::triggered, this, handlerFor(a->objectName()));
  }
  for (const MenuEntry& e : toolButtons()) {
    QToolButton* b = toolButton(QString::fromLatin1(e.name));
    connect(b, &QToolButton::clicked, this, handlerFor(b->objectName()));
  }
}

QAction* TFmain::item(const QString& name) const { return findChild<QAction*>(name); }
QMenu* TFmain::header(const QString& name) const { return findChild<QMenu*>(name); }
QToolButton* TFmain::toolButton(const QString& name) const { return findChild<QToolButton*>(name); }

void TFmain::updateCaption() {
  const Session& s = session();
  const QString program = s.chengxu_quancheng.isEmpty() ? u"岚泰供暖收费管理系统"_qs : s.chengxu_quancheng;
  setWindowTitle(s.dangqian_niandu.isEmpty()
                     ? program + u"---您还没有设置当前收费年度，请设置当前收费年度----"_qs + kVersionLabel
                     : program + u"---当前收费年度："_qs + s.dangqian_niandu + u"----"_qs + kVersionLabel);
}

void TFmain::reloadRights() {
  Session& s = session();
  if (const std::optional<OperatorRow> row = findOperator(dm_.main(), s.yonghuming))
    for (int column = 1; column <= 9; ++column) setRightText(s, column, row->rights.value(column - 1));
  applyRights(this, s);
}

void TFmain::closeEvent(QCloseEvent* event) {
  if (confirmExit(this))
    event->accept();
  else
    event->ignore();
}

}  // namespace hc
