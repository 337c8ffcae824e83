/*
 * Defines which result columns each summary exports, under which headings and whether as money,
 * and writes a result table to a workbook through such a list. writeSummaryWorkbook looks each
 * column up in the result once, then copies every row's values in list order.
 */
#include "engine/summaries/summary_workbook.h"

#include "platform/workbook/workbook_writer.h"

namespace hc {

QList<SummaryColumn> districtTakingsColumns() {
  return {{u"供热站"_qs, u"供热站"_qs},
          {u"小区名称"_qs, u"小区名称"_qs},
          {u"交费金额"_qs, u"交费金额"_qs, true},
          {u"欠费金额"_qs, u"欠费金额"_qs, true},
          {u"应收金额"_qs, u"应收金额"_qs, true},
          {u"不收热费"_qs, u"不收热费"_qs, true}};
}

QList<SummaryColumn> districtAreaColumns() {
  return {{u"供热站"_qs, u"供热站"_qs},
          {u"小区名称"_qs, u"小区名称"_qs},
          {u"已收面积"_qs, u"已收面积"_qs, true},
          {u"总面积"_qs, u"总面积"_qs, true},
          {u"已收面积百分比"_qs, u"已收面积百分比%"_qs, true, 4}};
}

QList<SummaryColumn> dailyTakingsColumns() {
  return {{u"交费日期"_qs, u"交费日期"_qs}, {u"交费金额"_qs, u"交费金额"_qs, true}};
}

QList<SummaryColumn> takingsSplitColumns() {
  QList<SummaryColumn> columns{{u"操作员"_qs, u"操作员"_qs}, {u"笔数"_qs, u"笔数"_qs}};
  // The five payment methods and 未分方式 follow 交费金额 as money columns, in the order takingsByOperator
  // returns them.
  for (const QString& money : {u"交费金额"_qs, u"现金"_qs, u"银行卡"_qs, u"转账"_qs, u"汇款"_qs, u"支票"_qs, u"未分方式"_qs})
    columns.append({money, money, true});
  return columns;
}

void writeSummaryWorkbook(const QString& path, const ResultTable& rows, const QList<SummaryColumn>& columns,
                          const QString& sheetName) {
  QList<WorkbookColumn> sheet;
  QList<int> indexes;
  for (const SummaryColumn& c : columns) {
    sheet.append({c.heading, c.money ? WorkbookCellKind::Money : WorkbookCellKind::Text, c.money ? 14.0 : 20.0});
    indexes.append(rows.columnIndex(c.column));
  }
  WorkbookWriter writer(path, sheet, sheetName);
  for (const QVariantList& row : rows.rows) {
    QVariantList values;
    // A column absent from the result (index below 0) exports as an empty cell, so later cells
    // keep their places.
    for (int i : indexes) values.append(i >= 0 ? row.value(i) : QVariant());
    writer.addRow(values);
  }
  writer.save();
}

}  // namespace hc
