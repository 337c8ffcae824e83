/*
 * Writes one of three customer-list results to a workbook. layoutOf picks, for each export kind,
 * the table that gives column kinds, the sheet name, the widths and the changed headings.
 * columnsOf turns the result's columns into workbook columns, and the writer then takes the rows
 * in order, with progress asked every 500 rows.
 */
#include "engine/customerlist/customer_list_export.h"

#include "engine/core/schema.h"
#include "platform/workbook/workbook_writer.h"

namespace hc {
namespace {

struct ExportLayout {
  QString table;  // whose schema gives the column kinds
  QString sheet;
  double width;                 // of every column; 0 keeps the default
  QString wideColumn;           // one column twice as wide
  QHash<QString, QString> headings;  // headings that differ from the column name
};

ExportLayout layoutOf(CustomerListExport kind) {
  switch (kind) {
    case CustomerListExport::Current: return {u"客户资料"_qs, u"客户资料"_qs, 15, u"联系地址"_qs, {}};
    case CustomerListExport::History: return {u"历史客户资料"_qs, u"历史年度客户资料"_qs, 0, {}, {}};
    case CustomerListExport::Summary:
      return {u"客户资料各区域汇总临时表"_qs, u"区域汇总"_qs, 0, {}, {{u"已收费用"_qs, u"已收总金额"_qs}}};
  }
  // Reached only for a value outside the enum, and yields an empty layout.
  return {};
}

QList<WorkbookColumn> columnsOf(const ResultTable& rows, const ExportLayout& layout) {
  QList<WorkbookColumn> columns;
  for (const QString& name : rows.columns) {
    // Example: for Current every column is 15 wide and 联系地址 is 30; for History and Summary every
    // width is 0, the default.
    const double width = name == layout.wideColumn ? layout.width * 2 : layout.width;
    columns.append({layout.headings.value(name, name), workbookCellKind(columnKind(layout.table, name)), width});
  }
  return columns;
}

constexpr int kProgressStep = 500;

}  // namespace

bool writeCustomerListWorkbook(const QString& path, const ResultTable& rows, CustomerListExport kind,
                               const ExportProgress& progress) {
  const ExportLayout layout = layoutOf(kind);
  WorkbookWriter writer(path, columnsOf(rows, layout), layout.sheet);
  const qint64 total = rows.rowCount();
  for (qint64 i = 0; i < total; ++i) {
    // Progress is asked at rows 0, 500, 1000 and so on; false stops before save is called.
    if (progress && i % kProgressStep == 0 && !progress(i, total)) return false;
    writer.addRow(rows.rows.at(i));
  }
  if (progress && !progress(total, total)) return false;
  writer.save();
  return true;
}

QString customerListExportName(CustomerListExport kind) { return layoutOf(kind).sheet + u".xlsx"_qs; }

}  // namespace hc
