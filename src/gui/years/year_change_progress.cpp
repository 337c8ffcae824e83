/*
 * Runs one year change under a modal progress dialog and turns its result into a message.
 * runYearChange hands the work a step callback that resizes and repaints the dialog. It catches
 * anything the work throws and shows it only once the dialog is destroyed. showYearChangeOutcome
 * then picks the message box by the outcome's kind.
 */
#include "gui/years/year_change_progress.h"

#include <QApplication>
#include <QProgressDialog>
#include <exception>

#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"

namespace hc {

YearChangeOutcome runYearChange(QWidget* parent, const QString& text,
                                const std::function<YearChangeOutcome(const YearChangeProgress&)>& work) {
  YearChangeOutcome outcome;
  std::exception_ptr escaped;
  {
    QProgressDialog progress(text, QString(), 0, 0, parent);
    progress.setObjectName(u"YearChangeProgress"_qs);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // Without these, reaching the maximum would reset or hide the dialog before the work finished.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Example: step(3, 10, text) shows 3 of 10 with the new text; an empty text keeps the last
    // label.
    const YearChangeProgress step = [&progress](int done, int steps, const QString& what) {
      progress.setMaximum(steps);
      progress.setValue(done);
      if (!what.isEmpty()) progress.setLabelText(what);
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    try {
      outcome = work(step);
    } catch (...) {
      escaped = std::current_exception();
    }
    // Runs whether or not the work threw, since catch(...) takes everything, so the wait cursor
    // ends with the dialog.
    QApplication::restoreOverrideCursor();
  }
  if (escaped) {
    // Shown once here, after the progress dialog is gone.
    showErrors(parent, [&] { std::rethrow_exception(escaped); });
    outcome = YearChangeOutcome{YearChangeOutcome::Kind::Failed, QString()};
  }
  return outcome;
}

void showYearChangeOutcome(QWidget* parent, const YearChangeOutcome& outcome) {
  if (outcome.message.isEmpty()) return;  // already shown by runYearChange
  switch (outcome.kind) {
    case YearChangeOutcome::Kind::Done:
      Prompt::current().information(parent, outcome.message);
      break;
    case YearChangeOutcome::Kind::Refused:
      Prompt::current().warning(parent, outcome.message);
      break;
    case YearChangeOutcome::Kind::Failed:
      Prompt::current().error(parent, outcome.message);
      break;
  }
}

}  // namespace hc
