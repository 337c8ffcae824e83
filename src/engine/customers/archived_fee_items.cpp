/*
 * Rebuilds the fee items of one archived customer-year in 历史客户资料 and 欠费明细表. planItems decides
 * which items the ticked boxes and the status call for, and what message each one shows.
 * regenerateArchivedFeeItems works inside the caller's transaction. It deletes the year's
 * non-property items, inserts the planned ones and writes the matching amounts and flags to the
 * archived row. Finally it recomputes 是否欠费 from what is still owed.
 */
#include "engine/customers/archived_fee_items.h"

#include <QStringList>
#include <QVariantMap>

#include "engine/core/run_log.h"
#include "engine/core/yes_no.h"
#include "platform/db/database.h"
#include "platform/db/iso_date.h"

namespace hc {
namespace {


struct Item {
  QString name;
  Money amount;
  QString message;  // empty: none shown
};

QString generated(Money amount, const QString& feeName) { return u"生成"_qs + amount.toString() + u"元"_qs + feeName; }

// The items of the year in the order of their messages.
QList<Item> planItems(const ArchivedItemsRequest& r, const FeeSettings& s, Money typeOpeningPrice) {
  // The row counts as new when there is no opening snapshot.
  const CustomerEntry& e = r.entry;
  const bool isNew = !r.opening.has_value();
  QList<Item> opening, statusFees, heating;
  if (r.boxes.openingFee) {
    const Money amount = openingFee(e.area, typeOpeningPrice, s);
    opening.append({fee_names::kOpening, amount, generated(amount, fee_names::kOpening)});
  }
  // A customer not in use gets only the ticked status fees, and a customer in use only the heating
  // fee, never both.
  if (e.status != kStatusInUse) {
    const auto add = [&](bool ticked, const QString& name, Money amount) {
      // A row being added is told only of amounts that are not zero.
      if (ticked) statusFees.append({name, amount, isNew && amount.isZero() ? QString() : generated(amount, name)});
    };
    add(r.boxes.stopHeating, fee_names::kStopHeating, stopHeatingFee(e.area, e.standard, s));
    add(r.boxes.withdrawal, fee_names::kWithdrawal, withdrawalFee(e.area, e.standard, s));
    add(r.boxes.occupancy, fee_names::kOccupancy, occupancyFee(e.area, e.standard, s));
  } else if (r.flavor == ArchivedFlavor::YearEdit) {
    // The fee as typed; "0" writes no item.
    if (r.heatingFeeText.trimmed() != u"0")
      heating.append({fee_names::kHeating, e.heatingFee, u"生成"_qs + r.heatingFeeText.trimmed() + u"元供暖年费"_qs});
  } else {
    // The historic entry writes even a zero heating fee, and says so.
    const QString message = e.heatingFee.isZero()
                                ? u"插入了一条0元的欠费记录,位置115"_qs
                                : u"生成%1年度%2供暖年费"_qs.arg(r.year, e.heatingFee.toString());
    heating.append({fee_names::kHeating, e.heatingFee, message});
  }
  // A new row lists heating, then status fees, then opening, and an edited row the reverse; this
  // sets the order of both the inserts and the messages.
  return isNew ? heating + statusFees + opening : opening + statusFees + heating;
}

// Returns zero when the item is absent, so an unticked fee clears its column on the archived row.
Money amountOf(const QList<Item>& items, const QString& name) {
  for (const Item& i : items)
    if (i.name == name) return i.amount;
  return Money();
}

bool has(const QList<Item>& items, const QString& name) {
  for (const Item& i : items)
    if (i.name == name) return true;
  return false;
}

}  // namespace

FeeItemsResult regenerateArchivedFeeItems(Database& db, const ArchivedItemsRequest& r, const FeeSettings& s) {
  // Throws instead of opening its own transaction, so the delete and the inserts commit or roll
  // back together with the caller's work.
  if (db.transactionDepth() == 0) throw std::logic_error("regenerateArchivedFeeItems needs the caller's transaction");
  const CustomerEntry& e = r.entry;
  const bool isNew = !r.opening.has_value();
  const QVariantMap key{{u"联系地址"_qs, e.address}, {u"年度"_qs, r.year}};

  // The customer-type price is looked up only when the opening box is ticked and the settings
  // price opening fees by type.
  const Money typeOpeningPrice =
      r.boxes.openingFee && s.openingFeeByType ? customerTypeOpeningFeePrice(db, e.type) : Money();
  const QList<Item> items = planItems(r, s, typeOpeningPrice);

  // Property-fee items are kept; every other item of the year is deleted and written again from
  // the plan.
  db.exec(u"delete from 欠费明细表 where 交费年度=:交费年度 and 联系地址=:联系地址 and 费用名称<>:费用名称"_qs,
          {{u"交费年度"_qs, r.year}, {u"联系地址"_qs, e.address}, {u"费用名称"_qs, fee_names::kProperty}});
  FeeItemsResult result;
  for (const Item& item : items) {
    insertFeeItem(db, e, r.year, item.name, item.amount);
    if (!item.message.isEmpty()) result.messages.append(item.message);
  }

  const bool opened = has(items, fee_names::kOpening);
  QVariantMap p = key;
  p.insert(u"是否欠开户费"_qs, yesNo(opened));
  p.insert(u"开户费"_qs, (amountOf(items, fee_names::kOpening)).toVariant());
  // A new row that gets an opening item is marked new even when the box is unticked.
  p.insert(u"新开户"_qs, yesNo(r.boxes.newAccount || (isNew && opened)));
  p.insert(u"应收停供费"_qs, (amountOf(items, fee_names::kStopHeating)).toVariant());
  p.insert(u"应收撤网费"_qs, (amountOf(items, fee_names::kWithdrawal)).toVariant());
  p.insert(u"应收占网费"_qs, (amountOf(items, fee_names::kOccupancy)).toVariant());
  QStringList sets{u"是否欠开户费=:是否欠开户费"_qs, u"开户费=:开户费"_qs, u"新开户=:新开户"_qs,
                   u"应收停供费=:应收停供费"_qs, u"应收撤网费=:应收撤网费"_qs, u"应收占网费=:应收占网费"_qs};
  if (opened) {
    sets.append(u"开户日期=:开户日期"_qs);
    // The date is set only when an opening item is written: r.today when it is valid, otherwise
    // the current date.
    p.insert(u"开户日期"_qs, isoDate(r.today.isValid() ? r.today : QDate::currentDate()));
  }
  // A new status starts without the old one's discounts; the archived row of
  // the year is the one edited, so it is the one reset.
  if (isNew || r.opening->status != e.status) sets.append(u"减免金额=0,优惠金额=0,优惠比例=0"_qs);
  if (isNew) sets.append(u"已缴费用=0,滞纳金=0,开户滞纳金=0"_qs);
  db.exec(u"update 历史客户资料 set "_qs + sets.join(u',') + u" where 联系地址=:联系地址 and 年度=:年度"_qs, p);

  // 是否欠费 follows what is owed for the year, property fee included.
  db.exec(u"update 历史客户资料 set 是否欠费=case when (select coalesce(sum(欠费金额),0) from 欠费明细表 "
          "where 联系地址=:联系地址 and 交费年度=:年度)<>0 then :是 else :否 end where 联系地址=:联系地址 and 年度=:年度"_qs,
          {{u"联系地址"_qs, e.address}, {u"年度"_qs, r.year}, {u"是"_qs, u"是"_qs}, {u"否"_qs, u"否"_qs}});

  // This logs only when the heating fee falls to a lower non-zero amount: 1200 to 1000 logs, while
  // 1200 to 0 and 1000 to 1200 do not.
  if (r.opening && e.heatingFee != r.opening->heatingFee && !e.heatingFee.isZero() &&
      e.heatingFee < r.opening->heatingFee) {
    const RunLogLine line{r.flavor == ArchivedFlavor::YearEdit ? u"产生负数6"_qs : u"产生负数7"_qs, {}};
    writeRunLog(db, r.operatorName, line.xingwei);
    result.runLog.append(line);
  }
  return result;
}

}  // namespace hc
