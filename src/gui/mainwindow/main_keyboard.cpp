// The counter's road by keyboard alone: find a household by its address,
// charge it, and follow every money change made in any window.
#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

#include "gui/mainwindow/main.h"
#include "gui/widgets/money_changes.h"

namespace hc {

void TFmain::wireKeyboard() {
  // 收费录入 from anywhere in the window.
  item(u"N7"_qs)->setShortcut(QKeySequence(Qt::Key_F2));
  toolButton(u"SpeedButton2"_qs)->setToolTip(u"收费录入（F2）"_qs);

  // Ctrl+F: to the address boxes, which follow the address: 小区名称, 楼号,
  // 单元号, 房间号 (Enter moves on), then 查找, which takes Enter too.
  auto* find = new QShortcut(QKeySequence::Find, this);
  connect(find, &QShortcut::activated, this, [this] {
    ComboBox2->setFocus(Qt::ShortcutFocusReason);
    ComboBox2->lineEdit()->selectAll();
  });
  setTabOrder(ComboBox2, Edit6);
  setTabOrder(Edit6, Edit7);
  setTabOrder(Edit7, Edit2);
  setTabOrder(Edit2, Button1);
  Button1->setAutoDefault(true);

  // What any window changed shows at once.
  connect(&MoneyChanges::instance(), &MoneyChanges::customerChanged, this, &TFmain::shuaxinmain);
  connect(&MoneyChanges::instance(), &MoneyChanges::manyChanged, this, [this] { showAgain(selectedAddress()); });
}

void TFmain::showFirstFound() {
  if (householdCount() == 0) return;
  // The first household found is the one to charge; arrows choose another.
  selectHousehold(0);
  ListView1->setFocus(Qt::OtherFocusReason);
}

}  // namespace hc
