#pragma once

#include <QMainWindow>

class QAction;
class QMenu;
class QToolButton;

namespace hc {

class DataModule;

// The clerk's workplace: main menu, tool bar and (to come) the area tree and
// household view. Every function of the system is reached from here.
class TFmain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFmain(DataModule& dm, QWidget* parent = nullptr);

  QAction* item(const QString& name) const;        // a menu item ("N5")
  QMenu* header(const QString& name) const;        // a menu header ("N10")
  QToolButton* toolButton(const QString& name) const;

  // The caption by the current charge year.
  void updateCaption();
  // Reads the logged-in operator's rights again and applies them to the guarded
  // items and buttons (after the operator window closes).
  void reloadRights();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenus();
  void buildToolBar();
  void wireEntries();
  void notYetOpen();

  DataModule& dm_;
};

}  // namespace hc
