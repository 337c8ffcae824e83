#pragma once

#include <QDialog>
#include <optional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace hc {

class Database;
struct RightCategory;
class Tcaozuoyuan_add;

// The operator list with the rights editor: a node per operator with one child
// per right category; ticking a function saves it at once.
class Tcaozuoyuan_list : public QDialog {
  Q_OBJECT

 public:
  explicit Tcaozuoyuan_list(Database& db, QWidget* parent = nullptr);

  // Rebuilds the tree from 登陆, keeping the chosen node when it still exists.
  void rebuildTree();

  QTreeWidget* TreeView1;
  QListWidget* clb;
  QPushButton* Button1;  // 新建
  QPushButton* Button2;  // 修改
  QPushButton* Button4;  // 删除
  QPushButton* Button3;  // 退出
  QLabel* Label2;        // the right column being edited, "right1" … "right6"
  QLabel* Label3;        // the operator being edited

 public Q_SLOTS:
  void TreeView1Change(QTreeWidgetItem* current);
  void clbClickCheck(QListWidgetItem* item);
  void Button1Click();
  void Button2Click();
  void Button4Click();
  void Button3Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Shows the operator dialog over the list; the tree is rebuilt when it closes.
  Tcaozuoyuan_add* openOperatorDialog(std::optional<qint64> id);
  void showRights(const QString& user, const RightCategory& category);
  void clearRights();
  // The operator node that is chosen, or null (none, or a category node).
  QTreeWidgetItem* chosenOperatorNode() const;

  Database& db_;
  const RightCategory* category_ = nullptr;
};

}  // namespace hc
