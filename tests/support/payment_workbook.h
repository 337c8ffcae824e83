#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <string_view>

#include "platform/workbook/workbook_writer.h"

namespace hc::test {

// Writes a bank's payment workbook at `path`: 客户姓名, 交费金额 (a number),
// 交费日期, 客户地区, 收费备注, 费用名称, 操作员, 发票号, 联系地址, 小区名称,
// 大楼名称, 客户类型, one row per entry of `rows`.
inline QString writePaymentWorkbook(const QString& path, const QList<QVariantList>& rows) {
  QList<WorkbookColumn> columns;
  for (const char16_t* h : {u"客户姓名", u"交费金额", u"交费日期", u"客户地区", u"收费备注", u"费用名称", u"操作员",
                            u"发票号", u"联系地址", u"小区名称", u"大楼名称", u"客户类型"})
    columns.append({QString::fromUtf16(h), h == std::u16string_view(u"交费金额") ? WorkbookCellKind::Number
                                                                                  : WorkbookCellKind::Text});
  WorkbookWriter::write(path, columns, rows);
  return path;
}

}  // namespace hc::test
