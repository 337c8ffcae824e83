/*
 * Turns a SummaryPrintout into a report document, then previews or prints it. summaryDocument
 * fills the standard variables from the session and today's date, adds the printout's own, loads
 * the template from the data folder and lays out numbered rows. It also inserts the chart image
 * when there is a chart. printSummary shows template and printing problems through Prompt.
 */
#include "gui/summaries/summary_printout.h"

#include <QDate>

#include "engine/core/session.h"
#include "gui/report/report_output.h"
#include "gui/report/template_store.h"
#include "gui/widgets/prompt.h"
#include "platform/report/report_error.h"

namespace hc {
namespace {

// The chart is drawn at 3.5 pixels to the millimetre of its 190 × 85 mm frame, so its
// screen-sized texts stay readable on paper.
constexpr QSize kChartPixels(665, 298);

// Adds a 序号 column numbered from 1, then each requested column in order; a column the rows lack
// gives empty cells. Money cells carry both their text at the column's decimals and the Money
// value.
ReportRows printedRows(const SummaryPrintout& p) {
  ReportRows out;
  out.columns.append(u"序号"_qs);
  QList<int> indexes;
  for (const SummaryColumn& c : p.columns) {
    out.columns.append(c.column);
    indexes.append(p.rows.columnIndex(c.column));
  }
  for (int row = 0; row < p.rows.rowCount(); ++row) {
    QList<ReportCell> cells{{QString::number(row + 1), std::nullopt}};
    for (int i = 0; i < p.columns.size(); ++i) {
      const QVariant v = indexes[i] >= 0 ? p.rows.rows[row].value(indexes[i]) : QVariant();
      if (p.columns[i].money) {
        const Money m = Money::fromRaw(v.toLongLong());
        cells.append({m.toFixed(p.columns[i].decimals), m});
      } else {
        cells.append({v.toString(), std::nullopt});
      }
    }
    out.rows.append(cells);
  }
  return out;
}

}  // namespace

ReportDocument summaryDocument(const QString& dataFolder, const SummaryPrintout& p, QString* warning) {
  const Session& s = session();
  // The company's full name is used, or its short name when the full one is empty.
  QVariantMap values{
      {u"公司名称"_qs, s.gongsi_quancheng.isEmpty() ? s.gongsi_jiancheng : s.gongsi_quancheng},
      {u"标题"_qs, p.caption},
      {u"查询条件"_qs, p.condition},
      {u"操作员"_qs, s.yonghuming},
      {u"打印日期"_qs, QDate::currentDate().toString(Qt::ISODate)},
  };
  // Keys found in both maps take the printout's value, so p.variables can replace a standard
  // variable of the same name.
  values.insert(p.variables);
  const LoadedTemplate loaded = loadTemplate(dataFolder, p.templateName);
  // The warning is passed on even though a template did load.
  if (warning) *warning = loaded.warning;
  ReportDocument doc = layoutReport(loaded.tmpl, ReportData{reportVariablesFrom(values), printedRows(p)});
  if (p.chart) doc.pictures.insert(kTakingsChartPicture, takingsChartImage(*p.chart, kChartPixels));
  return doc;
}

void printSummary(QWidget* parent, const QString& dataFolder, const SummaryPrintout& p, PrintMode mode) {
  ReportDocument doc;
  try {
    QString warning;
    doc = summaryDocument(dataFolder, p, &warning);
    if (!warning.isEmpty()) Prompt::current().warning(parent, warning);
  } catch (const ReportError& e) {
    Prompt::current().warning(parent, e.message());
    return;
  }
  // Every mode other than Direct shows the preview.
  if (mode != PrintMode::Direct) {
    ReportOutput::current().preview(parent, doc, p.caption);
    return;
  }
  QString reason;
  bool printed = false;
  try {
    // A false return with a reason and a thrown ReportError end in the same warning.
    printed = ReportOutput::current().print(doc, p.caption, &reason);
  } catch (const ReportError& e) {
    reason = e.message();
  }
  if (!printed) Prompt::current().warning(parent, u"打印失败："_qs + reason);
}

}  // namespace hc
