// The two customer imports of the customer list.

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QProgressDialog>

#include "engine/core/session.h"
#include "gui/customerlist/kehu_list.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"

namespace hc {
namespace {

// The file filter shared by both import buttons.
const QString kWorkbookFilter = u"EXCEL文件 (*.xlsx *.xls)"_qs;

}  // namespace

// Called inside the import lambda, so the five boxes are read when the import starts, not when the
// button is pressed.
AddressOptions Tkehu_list::importOptions() const {
  AddressOptions o;
  o.districtBuildingRoom = CheckBox2->isChecked();
  o.districtBuildingUnitRoom = CheckBox7->isChecked();
  o.districtBuildingUnitFloorRoom = CheckBox8->isChecked();
  o.addWords = CheckBox11->isChecked();
  o.computeHeatingFee = CheckBox10->isChecked();
  return o;
}

// Runs one import under a modal progress dialog and a wait cursor. When showErrors reports false,
// the outcome is replaced by Failed with an empty message, so callers show no second error prompt.
CustomerImportOutcome Tkehu_list::runImport(
    const std::function<CustomerImportOutcome(const CustomerImportProgress&)>& work) {
  // An empty cancel text gives no cancel button. The range 0..0 shows a busy bar until the first
  // progress call sets a maximum.
  QProgressDialog progress(u"正在读取EXCEL文件……"_qs, QString(), 0, 0, this);
  progress.setObjectName(u"ImportProgress"_qs);
  progress.setWindowModality(Qt::WindowModal);
  // A minimum duration of 0 makes the dialog appear at once instead of after a delay.
  progress.setMinimumDuration(0);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  CustomerImportOutcome outcome;
  const bool ran = showErrors(this, [&] {
    // Each report rewrites the label and range. For example, stage "写入" with done 30 and total 200
    // gives "写入……（30/200条）" at value 30 of 200.
    outcome = work([&progress](const QString& stage, int done, int total) {
      progress.setLabelText(u"%1……（%2/%3条）"_qs.arg(stage).arg(done).arg(total));
      progress.setMaximum(total);
      progress.setValue(done);
      // The work runs on this thread, so pending events are processed here to repaint the dialog.
      // User input is excluded so clicks cannot re-enter the window mid-import.
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
  });
  // Restored after showErrors returns, in both of its outcomes.
  QApplication::restoreOverrideCursor();
  if (!ran) outcome = {CustomerImportOutcome::Kind::Failed, {}, {}, 0};
  return outcome;
}

// Current-year import: notices, then file choice, then import, then the result is shown and the
// list refreshed.
void Tkehu_list::Button6Click() {
  Prompt& prompt = Prompt::current();
  // Each notice is its own information dialog, shown before the file chooser.
  for (const QString& notice : currentYearImportNotices()) prompt.information(this, notice);
  const QString path = prompt.openFile(this, u"excel文件成批导入"_qs, kWorkbookFilter);
  // A cancelled file dialog returns before Memo1 is cleared or anything is imported.
  if (path.isEmpty()) return;
  // Cleared so that Memo1 holds only this run's refusals.
  Memo1->clear();
  const CustomerImportOutcome out = runImport([&](const CustomerImportProgress& progress) {
    return importCurrentYearCustomers(db_, path, importOptions(), session(), progress);
  });
  // Imported shows the count, Refused lists the reasons in Memo1, and Failed shows its message
  // only when there is one.
  switch (out.kind) {
    case CustomerImportOutcome::Kind::Imported:
      GroupBox3->setTitle(u"已经成功导入："_qs + QString::number(out.imported) + u"条"_qs);
      GroupBox3->show();
      prompt.information(this, u"导入完毕，遇到联系地址为空的记录已经停止，如果发现导入数据不全，请检查EXCEL文件的中间某个客户的联系地址是否为空"_qs);
      break;
    case CustomerImportOutcome::Kind::Refused:
      GroupBox3->setTitle(u"导入提示"_qs);
      Memo1->setPlainText(refusalTexts(out).join(u'\n'));
      GroupBox3->show();
      prompt.warning(this, out.message);
      break;
    case CustomerImportOutcome::Kind::Failed:
      if (!out.message.isEmpty()) prompt.error(this, out.message);
      break;
  }
  // The list shows every customer, and the area boxes the stations just added.
  showErrors(this, [this] { fillChoices(); });
  // Runs for every outcome, including Failed, with an empty filter.
  showCurrent(CustomerListFilter{});
}

// Shows the column notice for the archive import.
void Tkehu_list::Button19Click() { Prompt::current().information(this, historyColumnsNotice()); }

// Archive import: takes no address options and does not use Memo1; refusal texts go into the
// warning itself.
void Tkehu_list::Button20Click() {
  Prompt& prompt = Prompt::current();
  prompt.information(this, historyImportNotice());
  const QString path = prompt.openFile(this, u"excel文件成批导入"_qs, kWorkbookFilter);
  if (path.isEmpty()) return;
  const CustomerImportOutcome out = runImport([&](const CustomerImportProgress& progress) {
    return importHistoryCustomers(db_, path, session(), progress);
  });
  // The refusal lines are appended under the message only when there are any.
  if (out.kind == CustomerImportOutcome::Kind::Refused)
    prompt.warning(this, out.refusals.isEmpty() ? out.message : out.message + u'\n' + refusalTexts(out).join(u'\n'));
  else if (out.kind == CustomerImportOutcome::Kind::Failed && !out.message.isEmpty())
    prompt.error(this, out.message);
  // The archive grid reloads with an empty filter after any outcome.
  showHistory(HistoryListFilter{});
}

}  // namespace hc
