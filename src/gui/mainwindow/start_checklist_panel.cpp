/*
 * Shows six setup steps in a group box on the main window, each line with a tick label and buttons
 * that open the step's window. The buttons trigger the main window's menu actions, except the
 * historic entry, which opens its own dialog. refresh reads the checklist from the database, sets
 * the ticks, enables each button as its guarding menu action is enabled, and shows or hides the
 * whole panel. The panel starts hidden, so an explicit refresh is needed before it appears; after
 * that, every activation of the main window re-reads quietly while the panel is visible.
 */
#include "gui/mainwindow/start_checklist_panel.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "gui/customers/kehu_add_lishi.h"
#include "gui/mainwindow/main.h"
#include "gui/widgets/show_errors.h"

namespace hc {
namespace {

// Not a menu entry name: addLine routes this key to openHistoricEntry and guards its button with
// kCustomerListEntry instead.
const QString kHistoricEntry = u"HistoricEntry"_qs;
// The customer list guards the historic entry it normally opens.
const QString kCustomerListEntry = u"N3"_qs;

}  // namespace

StartChecklistPanel::StartChecklistPanel(Database& db, TFmain& main)
    : QGroupBox(&main), db_(db), main_(main) {
  setObjectName(u"StartChecklist"_qs);
  // On a small screen the lines scroll instead of pushing the households off it.
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  auto* lines = new QWidget(scroll);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(2, 0, 2, 0);
  outer->addWidget(scroll);
  auto* grid = new QGridLayout(lines);
  grid->setContentsMargins(6, 2, 6, 2);
  grid->setVerticalSpacing(0);
  grid->setColumnStretch(2, 1);
  grid->setColumnStretch(5, 1);
  // Must be set before the addLine calls below, which place every widget through grid_.
  grid_ = grid;
  auto* title = new QLabel(u"开始使用：新单位请按顺序完成以下准备"_qs, lines);
  title->setStyleSheet(u"font-weight: bold"_qs);
  // The title takes row 0 across six columns, so the step lines start at row 1.
  grid->addWidget(title, 0, 0, 1, 6);
  addLine(StartStep::Areas, u"设置供热区域和小区"_qs, {{u"N5"_qs, u"区域设置"_qs}});
  addLine(StartStep::CustomerTypes, u"设置客户类型和收费标准"_qs, {{u"N31"_qs, u"收费标准设置"_qs}});
  addLine(StartStep::Customers, u"录入客户资料，或在客户管理中导入"_qs, {{u"N3"_qs, u"客户管理"_qs}});
  addLine(StartStep::ChargeYear, u"创建当前收费年度"_qs, {{u"N4"_qs, u"创建新收费年度"_qs}});
  addLine(StartStep::EarlierArrears, u"录入使用本软件以前各年度的欠费"_qs,
          {{u"N49"_qs, u"其他费用成批导入"_qs}, {kHistoricEntry, u"历史客户资料补充录入"_qs}});
  addLine(StartStep::Operators, u"添加操作员并设置权限"_qs, {{u"N18"_qs, u"权限设置"_qs}});
  dismissButton = new QPushButton(u"不再显示"_qs, lines);
  dismissButton->setObjectName(u"dismissButton"_qs);
  // rowCount() - 1 is the row of the last step line, so the button sits in a seventh column beside
  // it.
  grid->addWidget(dismissButton, grid->rowCount() - 1, 6, Qt::AlignRight | Qt::AlignBottom);
  scroll->setWidget(lines);
  // At least one line shows; the rest scroll on a screen too low for all.
  scroll->setMinimumHeight(dismissButton->sizeHint().height() + 4);
  connect(dismissButton, &QPushButton::clicked, this, &StartChecklistPanel::dismiss);
  // Steps are also done through the menus: read again whenever the clerk comes back.
  main.installEventFilter(this);
  // Hidden until refresh finds that state.shown() is true.
  hide();
}

void StartChecklistPanel::addLine(StartStep step, const QString& text,
                                  const QList<std::pair<QString, QString>>& entries) {
  // Two lines side by side keep the panel low on a small screen.
  const int row = 1 + int(step) / 2;
  // Each line takes three columns (tick, text, buttons): step 3 goes to row 1 + 3/2 = 2, column
  // 3%2*3 = 3, and its buttons go to column 5, one of the two stretched columns.
  const int column = int(step) % 2 * 3;
  auto* tick = new QLabel(this);
  tick->setObjectName(u"tick%1"_qs.arg(int(step)));
  // Reserves room for the done text so the columns do not shift when a tick changes between done
  // and not done.
  tick->setMinimumWidth(fontMetrics().horizontalAdvance(u"已完成"_qs));
  ticks_.insert(step, tick);
  grid_->addWidget(tick, row, column);
  // Steps count from 0 but are shown from 1: step 0 reads "1. ...".
  grid_->addWidget(new QLabel(u"%1. %2"_qs.arg(int(step) + 1).arg(text), this), row, column + 1);
  auto* buttons = new QHBoxLayout;
  for (const auto& [entry, caption] : entries) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(u"open"_qs + entry);
    buttons->addWidget(button);
    if (entry == kHistoricEntry)
      button->setToolTip(u"补录以前年度的客户和欠费，需要先有以前的收费年度；没有时请用其他费用成批导入"_qs);
    guarded_.append({button, entry == kHistoricEntry ? kCustomerListEntry : entry});
    connect(button, &QPushButton::clicked, this,
            [this, entry] { entry == kHistoricEntry ? openHistoricEntry() : openEntry(entry); });
  }
  buttons->addStretch();
  grid_->addLayout(buttons, row, column + 2);
}

void StartChecklistPanel::refresh(bool quiet) {
  StartChecklist state;
  const auto read = [&] { state = readStartChecklist(db_); };
  if (quiet) {
    try {
      read();
    } catch (const DbError&) {
      // A failed quiet read leaves the ticks, the buttons and the visibility as they were.
      return;
    }
  } else if (!showErrors(this, read)) {
    return;
  }
  for (const StartStepState& s : state.steps) {
    QLabel* tick = ticks_.value(s.step);
    tick->setText(s.done ? u"✔ 已完成"_qs : u"○ 未完成"_qs);
    tick->setStyleSheet(s.done ? u"color: green"_qs : u"color: gray"_qs);
  }
  // The rights of the logged-in operator, as the menu shows them.
  for (const auto& [button, entry] : guarded_)
    if (QAction* action = main_.item(entry)) button->setEnabled(action->isEnabled());
  setVisible(state.shown());
}

bool StartChecklistPanel::eventFilter(QObject* watched, QEvent* event) {
  // Only a visible panel refreshes itself, so once refresh hides it, it stays hidden until someone
  // calls refresh directly.
  if (watched == &main_ && event->type() == QEvent::WindowActivate && !isHidden()) refresh(true);
  // The event is always passed on; the filter only watches.
  return QGroupBox::eventFilter(watched, event);
}

void StartChecklistPanel::openEntry(const QString& entry) {
  if (QAction* action = main_.item(entry)) action->trigger();
  // The refresh runs even when no action exists for the entry and nothing opened.
  refresh();
}

void StartChecklistPanel::openHistoricEntry() {
  Tkehu_add_lishi window(db_, &main_);
  window.openForNew();
  // exec blocks until the dialog closes, so the refresh afterwards sees what was entered.
  window.exec();
  refresh();
}

void StartChecklistPanel::dismiss() {
  // The panel hides only if the database write succeeded; after an error it stays.
  if (showErrors(this, [this] { dismissStartChecklist(db_); })) hide();
}

}  // namespace hc
