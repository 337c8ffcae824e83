#include <QSet>
#include <variant>

#include "engine/discounts/discount_import.h"
#include "platform/db/database.h"
#include "platform/db/locked_write.h"
#include "platform/money/money.h"
#include "platform/workbook/workbook_reader.h"

namespace hc {
namespace {

constexpr int kAddressColumn = 4;
constexpr int kColumnCount = 5;

// A workbook row checked and ready for the staging table.
struct StagedRow {
  int sheetRow = 0;
  QString name;
  Money ratio, discount, reduction;
  QString address;
};

QString rowRefusal(int sheetRow, const QString& why) {
  return u"第%1行：%2。没有导入任何数据。"_qs.arg(sheetRow).arg(why);
}

// An amount cell: empty is 0; otherwise money of at least 0 (and at most 1 for a ratio).
std::optional<Money> amountCell(const QString& text, bool ratio) {
  if (text.isEmpty()) return Money();
  const std::optional<Money> m = Money::parse(text);
  if (!m || *m < Money()) return std::nullopt;
  if (ratio && *m > Money::fromInteger(1)) return std::nullopt;
  return m;
}

// The rows, or the refusal naming the first bad one.
std::variant<QList<StagedRow>, QString> checkRows(const QList<QStringList>& cells) {
  QList<StagedRow> rows;
  QSet<QString> addresses;
  const QStringList headings{u"客户姓名"_qs, u"优惠比例"_qs, u"优惠金额"_qs, u"减免金额"_qs};
  for (int i = 0; i < cells.size(); ++i) {
    const QStringList& c = cells[i];
    StagedRow row;
    row.sheetRow = i + 2;
    row.name = c[0];
    row.address = c[kAddressColumn];
    Money* amounts[] = {&row.ratio, &row.discount, &row.reduction};
    for (int column = 1; column <= 3; ++column) {
      const std::optional<Money> m = amountCell(c[column], column == 1);
      if (!m) {
        const QString expected = column == 1 ? u"0到1之间的小数"_qs : u"不小于0的金额"_qs;
        return rowRefusal(row.sheetRow, u"%1“%2”应当是%3"_qs.arg(headings[column], c[column], expected));
      }
      *amounts[column - 1] = *m;
    }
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
  if (currentYear.isEmpty()) return {u"当前年度未设置，不能导入数据"_qs, 0};
  const auto checked = checkRows(WorkbookReader::readRows(path, kAddressColumn, kColumnCount));
  if (const QString* refusal = std::get_if<QString>(&checked)) return {*refusal, 0};
  const QList<StagedRow>& rows = std::get<QList<StagedRow>>(checked);

  // The same lock as applying, so no row is staged while the operator's rows are being applied.
  const QString refusal = writeUnderLock(db, LockKey::Payment, [&]() -> QString {
    QSet<QString> waiting;
    for (const QVariantList& r :
         db.select(u"select 联系地址 from 优惠减免临时表 where 操作人=:操作人 and 已生成=0"_qs, {{u"操作人"_qs, operatorName}}).rows)
      waiting.insert(r.value(0).toString());
    for (const StagedRow& row : rows)
      if (waiting.contains(row.address))
        return rowRefusal(row.sheetRow,
                          u"联系地址“%1”已在临时表中等待生成，请先生成或清空临时表"_qs.arg(row.address));
    for (const StagedRow& row : rows)
      db.exec(u"insert into 优惠减免临时表 (客户姓名,优惠比例,优惠金额,减免金额,减免年度,联系地址,操作人,EXCEL编号,已生成) "
              "values (:客户姓名,:优惠比例,:优惠金额,:减免金额,:减免年度,:联系地址,:操作人,:EXCEL编号,0)"_qs,
              {{u"客户姓名"_qs, row.name},
               {u"优惠比例"_qs, row.ratio.toVariant()},
               {u"优惠金额"_qs, row.discount.toVariant()},
               {u"减免金额"_qs, row.reduction.toVariant()},
               {u"减免年度"_qs, currentYear},
               {u"联系地址"_qs, row.address},
               {u"操作人"_qs, operatorName},
               {u"EXCEL编号"_qs, row.sheetRow}});
    return {};
  });
  if (!refusal.isEmpty()) return {refusal, 0};
  return {{}, int(rows.size())};
}

ResultTable stagedDiscounts(Database& db, const QString& operatorName) {
  return db.select(u"select EXCEL编号 as \"EXCEL编号\",客户姓名,优惠比例,优惠金额,减免金额,减免年度,联系地址,已生成 "
                   "from 优惠减免临时表 where 操作人=:操作人 order by 已生成,EXCEL编号"_qs,
                   {{u"操作人"_qs, operatorName}});
}

void clearStagedDiscounts(Database& db, const QString& operatorName) {
  writeUnderLock(db, LockKey::Payment, [&]() -> QString {
    db.exec(u"delete from 优惠减免临时表 where 操作人=:操作人"_qs, {{u"操作人"_qs, operatorName}});
    return {};
  });
}

}  // namespace hc
