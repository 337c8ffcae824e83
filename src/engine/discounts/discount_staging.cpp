/*
 * Checks a discount workbook's rows in memory and stages them under the operator's name, and also
 * lists and clears the staged rows. The rows come from readSheetRows, and checkRows turns them
 * into StagedRow values or stops at the first bad row. Only when every row passes is the lock
 * taken. The operator's still-waiting addresses are then compared, and the rows are written by
 * stageRows with the current year as 减免年度.
 */
#include <QSet>
#include <variant>

#include "engine/discounts/discount_import.h"
#include "engine/discounts/discount_layout.h"
#include "engine/discounts/discount_ratio.h"
#include "engine/imports/staged_import.h"
#include "platform/db/database.h"
#include "platform/db/locked_write.h"
#include "platform/money/money.h"

namespace hc {
namespace {


// A workbook row checked and ready for the staging table.
struct StagedRow {
  int sheetRow = 0;
  QString name;
  Money ratio, discount, reduction;
  QString address;
};

// For example, row 7 with reason "x" gives "第7行：x。没有导入任何数据。", telling the operator the whole file
// was refused.
QString rowRefusal(int sheetRow, const QString& why) {
  return u"第%1行：%2。没有导入任何数据。"_qs.arg(sheetRow).arg(why);
}

// An amount cell: empty is 0; otherwise money of at least 0 (and at most 1 for a ratio).
std::optional<Money> amountCell(const QString& text, bool ratio) {
  // A blank amount cell stages as zero rather than as a refusal.
  if (text.isEmpty()) return Money();
  const std::optional<Money> m = Money::parse(text);
  // Text that does not parse and amounts below zero are both refused; only the ratio column also
  // gets the upper bound.
  if (!m || *m < Money()) return std::nullopt;
  if (ratio && !isDiscountRatio(*m)) return std::nullopt;
  return m;
}

// The rows, or the refusal naming the first bad one.
std::variant<QList<StagedRow>, QString> checkRows(const QList<SheetRow>& read) {
  QList<StagedRow> rows;
  QSet<QString> addresses;
  const QStringList headings{u"客户姓名"_qs, u"优惠比例"_qs, u"优惠金额"_qs, u"减免金额"_qs};
  for (const SheetRow& sheetRow : read) {
    const QStringList& c = sheetRow.cells;
    StagedRow row;
    row.sheetRow = sheetRow.sheetRow;
    row.name = c[0];
    row.address = c[4];
    // Columns 1 to 3 fill ratio, discount and reduction in that order. Only column 1 is checked as
    // a ratio, so "-5" in column 2 is refused as not a non-negative amount.
    Money* amounts[] = {&row.ratio, &row.discount, &row.reduction};
    for (int column = 1; column <= 3; ++column) {
      const std::optional<Money> m = amountCell(c[column], column == 1);
      if (!m) {
        const QString expected = column == 1 ? u"0到1之间的小数"_qs : u"不小于0的金额"_qs;
        return rowRefusal(row.sheetRow, u"%1“%2”应当是%3"_qs.arg(headings[column], c[column], expected));
      }
      *amounts[column - 1] = *m;
    }
    // The first row with an address is kept and a later one refuses the file. Blank addresses
    // count too, so two empty address cells collide.
    if (addresses.contains(row.address))
      return rowRefusal(row.sheetRow, u"联系地址“%1”在文件中重复出现"_qs.arg(row.address));
    addresses.insert(row.address);
    rows.append(row);
  }
  return rows;
}

}  // namespace

DiscountStaging stageDiscountWorkbook(Database& db, const QString& path, const QString& operatorName,
                                      const QString& currentYear) {
  // Checked before the file is read, and the count stays 0.
  if (currentYear.isEmpty()) return {u"当前年度未设置，不能导入数据"_qs, 0};
  const ImportLayout& layout = discountLayout();
  const QList<SheetRow> read = readSheetRows(path, layout);
  const auto checked = checkRows(read);
  if (const QString* refusal = std::get_if<QString>(&checked)) return {*refusal, 0};
  const QList<StagedRow>& rows = std::get<QList<StagedRow>>(checked);

  // The same lock as applying, so no row is staged while the operator's rows are being applied.
  const QString refusal = writeUnderLock(db, layout.lock, [&]() -> QString {
    // Holds only this operator's rows that are not yet applied. Any address of the workbook found
    // here refuses the whole workbook.
    QSet<QString> waiting;
    for (const QVariantList& r :
         db.select(u"select 联系地址 from 优惠减免临时表 where 操作人=:操作人 and 已生成=0"_qs, {{u"操作人"_qs, operatorName}}).rows)
      waiting.insert(r.value(0).toString());
    for (const StagedRow& row : rows)
      if (waiting.contains(row.address))
        return rowRefusal(row.sheetRow,
                          u"联系地址“%1”已在临时表中等待生成，请先生成或清空临时表"_qs.arg(row.address));
    stageRows(db, layout, operatorName, read, {{u"减免年度"_qs, currentYear}});
    return {};
  });
  if (!refusal.isEmpty()) return {refusal, 0};
  // The count is that of the rows that passed checkRows.
  return {{}, int(rows.size())};
}

ResultTable stagedDiscounts(Database& db, const QString& operatorName) {
  return stagedRows(db, discountLayout(), operatorName,
                    u"s.EXCEL编号 as \"EXCEL编号\",s.客户姓名,s.优惠比例,s.优惠金额,s.减免金额,s.减免年度,s.联系地址,s.已生成"_qs);
}

void clearStagedDiscounts(Database& db, const QString& operatorName) {
  clearStaged(db, discountLayout(), operatorName);
}

}  // namespace hc
