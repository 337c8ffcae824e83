#pragma once

#include <QGroupBox>
#include <QList>
#include <QMap>

#include "engine/admin/start_checklist.h"

class QGridLayout;
class QLabel;
class QPushButton;

namespace hc {

class Database;
class TFmain;

// 开始使用: the first steps of a new company in the main window. Each line
// opens its window through the main window's menu entry and is ticked once the
// step's data is there; the panel hides once every step is done or a clerk
// closed it for good.
class StartChecklistPanel : public QGroupBox {
  Q_OBJECT

 public:
  StartChecklistPanel(Database& db, TFmain& main);

  // The tick of a step ("tick" + number) and the buttons of its line: the menu
  // entry's name ("openN5") or, for the historic entry, "openHistoricEntry".
  QLabel* tick(StartStep step) const { return ticks_.value(step); }
  QPushButton* dismissButton;  // 不再显示

  // Reads the steps again; `quiet` keeps a database error to itself (a refresh
  // nobody asked for).
  void refresh(bool quiet = false);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void addLine(StartStep step, const QString& text, const QList<std::pair<QString, QString>>& entries);
  void openEntry(const QString& entry);
  void openHistoricEntry();
  void dismiss();

  Database& db_;
  TFmain& main_;
  QGridLayout* grid_ = nullptr;
  QMap<StartStep, QLabel*> ticks_;
  // The menu entry whose right guards each button.
  QList<std::pair<QPushButton*, QString>> guarded_;
};

}  // namespace hc
