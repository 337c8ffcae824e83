/*
 * Prints the customer list from what the grid shows. customerListRows turns the grid into report
 * rows. printCustomerList fills the 客户资料 template with those rows and a few session values, then
 * opens the print preview. A missing template or a ReportError is shown as a warning and no
 * preview opens.
 */
#include "gui/customerlist/customer_list_printout.h"

#include <QDate>
#include <QFileInfo>

#include "engine/core/session.h"
#include "gui/report/report_output.h"
#include "gui/report/template_store.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/prompt.h"
#include "platform/report/report_document.h"
#include "platform/report/report_error.h"

namespace hc {

ReportRows customerListRows(const DataGrid& grid) {
  ReportRows out;
  const QStringList columns = grid.table().columns;
  out.columns = QStringList{QStringLiteral("序号")} + columns;
  QList<bool> isMoney;
  // Column kinds are looked up once per column, not once per cell.
  for (const QString& c : columns) isMoney << (grid.columnKind(c) == ColumnKind::Money);
  for (int row = 0; row < grid.rowCount(); ++row) {
    // Numbering counts from 1, so the grid's row 0 prints as 1.
    QList<ReportCell> cells{{QString::number(row + 1), std::nullopt}};
    for (qsizetype i = 0; i < columns.size(); ++i) {
      const QVariant v = grid.value(row, columns.at(i));
      // A money value is held as a raw integer; Money::fromRaw restores it, and the cell keeps
      // both the two-decimal text and the exact amount. A null money value falls back to the
      // display text.
      if (isMoney.at(i) && !v.isNull()) {
        const Money m = Money::fromRaw(v.toLongLong());
        cells.append({m.toFixed(2), m});
      } else {
        cells.append({grid.displayText(row, columns.at(i)), std::nullopt});
      }
    }
    out.rows.append(cells);
  }
  return out;
}

void printCustomerList(QWidget* parent, const QString& dataFolder, const DataGrid& grid, const QString& caption) {
  // Checked first so a missing template gives a plain message; either the user's saved copy or the
  // shipped one is enough.
  if (!QFileInfo::exists(savedTemplatePath(dataFolder, kCustomerListTemplate)) &&
      !QFileInfo::exists(shippedTemplatePath(kCustomerListTemplate))) {
    Prompt::current().warning(parent, QStringLiteral("客户资料报表不存在"));
    return;
  }
  const Session& s = session();
  const QVariantMap values{
      {QStringLiteral("公司名称"), s.gongsi_quancheng.isEmpty() ? s.gongsi_jiancheng : s.gongsi_quancheng},
      {QStringLiteral("标题"), caption},
      {QStringLiteral("收费年度"), s.dangqian_niandu},
      {QStringLiteral("操作员"), s.yonghuming},
      {QStringLiteral("打印日期"), QDate::currentDate().toString(Qt::ISODate)},
  };
  ReportDocument doc;
  try {
    const LoadedTemplate loaded = loadTemplate(dataFolder, kCustomerListTemplate);
    // A loading warning does not stop the printout; the loaded template is still laid out.
    if (!loaded.warning.isEmpty()) Prompt::current().warning(parent, loaded.warning);
    doc = layoutReport(loaded.tmpl, ReportData{reportVariablesFrom(values), customerListRows(grid)});
  } catch (const ReportError& e) {
    Prompt::current().warning(parent, e.message());
    return;
  }
  // Reached only when the template loaded and the layout succeeded.
  ReportOutput::current().preview(parent, doc, caption);
}

}  // namespace hc
