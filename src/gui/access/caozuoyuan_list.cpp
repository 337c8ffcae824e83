/*
 * Operator list: a tree with one top node per operator and one child per right category, beside a
 * checkable list of that category's functions. Choosing a category child loads the operator's
 * stored rights into the list; a tick writes the whole category through writeRights and, on
 * refusal or error, reloads what is stored. The buttons open the add or edit dialog
 * window-modally, delete the chosen operator, or close. The tree is rebuilt on show, on
 * reactivation and when the edit dialog finishes, reselecting the chosen node when its texts still
 * match.
 */
#include "gui/access/caozuoyuan_list.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "engine/access/operators.h"
#include "engine/access/rights.h"
#include "engine/core/session.h"
#include "gui/access/caozuoyuan_add.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/screen_fit.h"
#include "gui/widgets/show_errors.h"

namespace hc {
namespace {

// Each category child stores its category's column number under this role, so categoryOfNode can
// find the category again from the node.
constexpr int kCategoryColumnRole = Qt::UserRole;

QString categoryNodeText(const RightCategory& c) { return u"%1. %2"_qs.arg(c.column).arg(c.name); }

// Top-level operator nodes, and children whose column matches no category, give null, so only
// category children load rights.
const RightCategory* categoryOfNode(const QTreeWidgetItem* node) {
  if (!node || !node->parent()) return nullptr;
  const int column = node->data(0, kCategoryColumnRole).toInt();
  for (const RightCategory& c : rightCategories())
    if (c.column == column) return &c;
  return nullptr;
}

// A position missing from the stored text reads as granted, as at log-in.
bool granted(const QString& rights, int index) { return index >= rights.size() || rights[index] != u'0'; }

}  // namespace

Tcaozuoyuan_list::Tcaozuoyuan_list(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"Tcaozuoyuan_list"_qs);
  setWindowTitle(u"操作员列表"_qs);
  fitToScreen(this, {640, 480});

  TreeView1 = named(new QTreeWidget(this), "TreeView1");
  TreeView1->setHeaderHidden(true);
  TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  clb = named(new QListWidget(this), "clb");
  Button1 = named(new QPushButton(u"新建"_qs, this), "Button1");
  Button2 = named(new QPushButton(u"修改"_qs, this), "Button2");
  Button4 = named(new QPushButton(u"删除"_qs, this), "Button4");
  Button3 = named(new QPushButton(u"退出"_qs, this), "Button3");
  Label2 = named(new QLabel(this), "Label2");
  // Both labels stay hidden: Label3 holds the user whose rights are listed, read back when ticks
  // are written and when deleting; Label2 holds "right" and the column.
  Label2->hide();
  Label3 = named(new QLabel(this), "Label3");
  Label3->hide();

  auto* lists = new QHBoxLayout;
  lists->addWidget(TreeView1, 1);
  lists->addWidget(clb, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {Button1, Button2, Button4, Button3}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists);
  layout->addLayout(buttons);

  connect(TreeView1, &QTreeWidget::currentItemChanged, this, &Tcaozuoyuan_list::TreeView1Change);
  // itemChanged fires on every tick change; showRights and clearRights block the list's signals,
  // so filling it writes nothing.
  connect(clb, &QListWidget::itemChanged, this, &Tcaozuoyuan_list::clbClickCheck);
  connect(Button1, &QPushButton::clicked, this, &Tcaozuoyuan_list::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &Tcaozuoyuan_list::Button2Click);
  connect(Button4, &QPushButton::clicked, this, &Tcaozuoyuan_list::Button4Click);
  connect(Button3, &QPushButton::clicked, this, &Tcaozuoyuan_list::Button3Click);
  rebuildTree();
}

void Tcaozuoyuan_list::rebuildTree() {
  const QTreeWidgetItem* chosen = TreeView1->currentItem();
  // The operator name and category text are remembered before clearing: with child "2. name" under
  // admin chosen, chosenUser is admin and chosenCategory is "2. name".
  const QString chosenUser = chosen ? (chosen->parent() ? chosen->parent() : chosen)->text(0) : QString();
  const QString chosenCategory = chosen && chosen->parent() ? chosen->text(0) : QString();

  QStringList names;
  // On a database error the tree is left as it was.
  if (!showErrors(this, [&] { names = operatorNames(db_); })) return;
  {
    // Blocked so clearing does not fire currentItemChanged with items being removed; clearRights
    // then empties the list itself.
    const QSignalBlocker quiet(TreeView1);
    TreeView1->clear();
  }
  clearRights();
  QTreeWidgetItem* restore = nullptr;
  for (const QString& name : names) {
    auto* node = new QTreeWidgetItem(TreeView1, {name});
    for (const RightCategory& c : rightCategories()) {
      auto* child = new QTreeWidgetItem(node, {categoryNodeText(c)});
      child->setData(0, kCategoryColumnRole, c.column);
      if (name == chosenUser && child->text(0) == chosenCategory) restore = child;
    }
    if (name == chosenUser && chosenCategory.isEmpty()) restore = node;
  }
  // Setting the current item fires TreeView1Change, which reloads the list when a category child
  // is restored.
  if (restore) {
    if (restore->parent()) restore->parent()->setExpanded(true);
    TreeView1->setCurrentItem(restore);
  }
}

void Tcaozuoyuan_list::TreeView1Change(QTreeWidgetItem* current) {
  if (!current) {
    clearRights();
    return;
  }
  // An operator node has no category, so choosing it does not reload the list.
  if (const RightCategory* category = categoryOfNode(current)) showRights(current->parent()->text(0), *category);
}

void Tcaozuoyuan_list::showRights(const QString& user, const RightCategory& category) {
  std::optional<OperatorRow> row;
  if (!showErrors(this, [&] { row = findOperator(db_, user); })) return;
  clearRights();
  if (!row) return;
  // One rights string per category, at column minus one: column 3 reads entry 2. A missing entry
  // gives an empty string, which granted reads as every function granted.
  const QString rights = row->rights.value(category.column - 1);
  const QSignalBlocker quiet(clb);
  for (int i = 0; i < category.functions.size(); ++i) {
    auto* item = new QListWidgetItem(category.functions[i], clb);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(granted(rights, i) ? Qt::Checked : Qt::Unchecked);
  }
  // Set only after the list is filled, so a tick is written only while a category is loaded.
  category_ = &category;
  Label2->setText(u"right%1"_qs.arg(category.column));
  Label3->setText(user);
}

void Tcaozuoyuan_list::clearRights() {
  const QSignalBlocker quiet(clb);
  clb->clear();
  category_ = nullptr;
  Label2->clear();
  Label3->clear();
}

void Tcaozuoyuan_list::clbClickCheck(QListWidgetItem*) {
  // No category shown (after clearRights): nothing to write.
  if (!category_) return;
  QList<bool> ticks;
  // The whole category is written at once, one flag per function in list order.
  for (int i = 0; i < clb->count(); ++i) ticks.append(clb->item(i)->checkState() == Qt::Checked);
  QString refusal;
  const bool written = showErrors(this, [&] { refusal = writeRights(db_, Label3->text(), *category_, ticks, session()); });
  // Written without refusal: the list already shows what is stored.
  if (written && refusal.isEmpty()) return;
  if (!refusal.isEmpty()) Prompt::current().warning(this, refusal);
  // The ticks show what is stored, not what was refused; rebuilt once the
  // click that changed this item is over.
  QMetaObject::invokeMethod(
      this, [this, user = Label3->text(), category = category_] { showRights(user, *category); },
      Qt::QueuedConnection);
}

// Only a top-level node counts; with a category child chosen, edit and delete do nothing.
QTreeWidgetItem* Tcaozuoyuan_list::chosenOperatorNode() const {
  QTreeWidgetItem* node = TreeView1->currentItem();
  return node && !node->parent() ? node : nullptr;
}

Tcaozuoyuan_add* Tcaozuoyuan_list::openOperatorDialog(std::optional<qint64> id) {
  auto* dialog = new Tcaozuoyuan_add(db_, id, this);
  // Window-modal: the list waits for it, yet nothing blocks, and only one is open.
  dialog->setWindowModality(Qt::WindowModal);
  // finished fires on both accept and reject, so the dialog is always freed and the tree always
  // rebuilt.
  connect(dialog, &QDialog::finished, this, [this, dialog] {
    dialog->deleteLater();
    rebuildTree();
  });
  dialog->show();
  return dialog;
}

void Tcaozuoyuan_list::Button1Click() { openOperatorDialog(std::nullopt); }

void Tcaozuoyuan_list::Button2Click() {
  const QTreeWidgetItem* node = chosenOperatorNode();
  if (!node) return;
  std::optional<OperatorRow> row;
  // The edit dialog needs the id, looked up by name; an operator removed meanwhile opens no
  // dialog.
  if (!showErrors(this, [&] { row = findOperator(db_, node->text(0)); })) return;
  if (row) openOperatorDialog(row->id);
}

void Tcaozuoyuan_list::Button4Click() {
  QTreeWidgetItem* node = chosenOperatorNode();
  if (!node) return;
  const QString name = node->text(0);
  // The refusal comes before the question, so only an allowed delete is asked about.
  if (name == session().yonghuming) {
    // For the session's own name, deleteOperator's message is shown directly, without the
    // confirmation.
    Prompt::current().warning(this, deleteOperator(db_, name, session()));
    return;
  }
  if (!Prompt::current().confirm(this, u"确实要删除吗？"_qs)) return;
  bool deleted = false;
  QString refusal;
  if (!showErrors(this, [&] { refusal = deleteOperator(db_, name, session(), &deleted); })) return;
  if (!refusal.isEmpty()) Prompt::current().warning(this, refusal);
  // The tree follows the deleted flag, not the refusal text, so a message and a removal can both
  // happen.
  if (!deleted) return;
  // Clearing the list when it shows the deleted operator keeps a later tick from writing under
  // that name.
  if (Label3->text() == name) clearRights();
  // Removing the node takes its category children with it, so no rebuild is needed.
  delete node;
}

void Tcaozuoyuan_list::Button3Click() { accept(); }

void Tcaozuoyuan_list::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Rebuilt on each show so operators changed elsewhere appear.
  rebuildTree();
}

void Tcaozuoyuan_list::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Also rebuilt whenever the window becomes active again, such as on returning from another
  // window.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) rebuildTree();
}

}  // namespace hc
