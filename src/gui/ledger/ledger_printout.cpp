/*
 * Prints a grid's rows through a report template. The company name, title, operator and today's
 * date fill the template's variables, and the grid's rows fill its data. The print mode decides
 * between printing at once and showing a preview. Each problem is reported through Prompt and ends
 * the call.
 */
#include "gui/ledger/ledger_printout.h"

#include <QDate>

#include "engine/core/session.h"
#include "gui/customerlist/customer_list_printout.h"
#include "gui/report/receipt_printing.h"
#include "gui/report/report_output.h"
#include "gui/report/template_store.h"
#include "gui/widgets/prompt.h"
#include "platform/report/report_document.h"
#include "platform/report/report_error.h"

namespace hc {

void printLedgerList(QWidget* parent, const QString& dataFolder, const DataGrid& grid, const QString& dayinMoshi) {
  printGridList(parent, dataFolder, grid, dayinMoshi, kLedgerListTemplate, u"收费明细表"_qs);
}

void printGridList(QWidget* parent, const QString& dataFolder, const DataGrid& grid, const QString& dayinMoshi,
                   const QString& templateName, const QString& title) {
  const Session& s = session();
  const QVariantMap values{
      {u"公司名称"_qs, s.gongsi_quancheng.isEmpty() ? s.gongsi_jiancheng : s.gongsi_quancheng},
      {u"标题"_qs, title},
      {u"操作员"_qs, s.yonghuming},
      {u"打印日期"_qs, QDate::currentDate().toString(Qt::ISODate)},
  };
  ReportDocument doc;
  try {
    const LoadedTemplate loaded = loadTemplate(dataFolder, templateName);
    // A template warning is shown, and the layout still goes on.
    if (!loaded.warning.isEmpty()) Prompt::current().warning(parent, loaded.warning);
    // The grid's rows in the order shown, amounts exact so the summary's sums are.
    doc = layoutReport(loaded.tmpl, ReportData{reportVariablesFrom(values), customerListRows(grid)});
  } catch (const ReportError& e) {
    Prompt::current().warning(parent, e.message());
    return;
  }
  // Every mode other than Direct shows the preview and never prints.
  if (printModeOf(dayinMoshi) != PrintMode::Direct) {
    ReportOutput::current().preview(parent, doc, title);
    return;
  }
  QString reason;
  bool printed = false;
  // A print fails either by returning false with a reason or by throwing, and both end in the same
  // 打印失败 warning.
  try {
    printed = ReportOutput::current().print(doc, title, &reason);
  } catch (const ReportError& e) {
    reason = e.message();
  }
  if (!printed) Prompt::current().warning(parent, u"打印失败："_qs + reason);
}

}  // namespace hc
