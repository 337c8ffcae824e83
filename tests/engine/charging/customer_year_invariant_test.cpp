// A random run of the money operations a counter performs (payments, deletes,
// reversals, discounts, reductions, late fees by every rule) over a handful of
// customers and two charge years. After every operation each customer-year
// must still add up:
//
//   per fee item (address, year, fee name):
//     费用金额 as generated − net 交费金额 of its payment rows (reversal rows
//     are negative) − 优惠金额 − 减免金额 + 滞纳金 = 欠费金额,
//   with the item's own columns while it is open and 0 arrears once it is
//   gone (its last discount, reduction and late fee kept by the test);
//   the year's customer row: 已缴费用 = the net payments of that year,
//   物业费已收 (current year) = the net property-fee payments, and 是否欠费 /
//   是否欠开户费 are "是" exactly when an item / an opening-fee item of that
//   year is open.
//
// The seed comes from HEATCHARGE_INVARIANT_SEED, else a fixed list; it is in
// every failure message.
#include <gtest/gtest.h>

#include <QMap>
#include <QRandomGenerator>
#include <QStringList>
#include <map>
#include <tuple>

#include "engine/charging/charging_desk.h"
#include "engine/charging/desk_rows.h"
#include "engine/charging/late_fees.h"
#include "engine/charging/payment_service.h"
#include "engine/core/session.h"
#include "engine/ledger/payment_undo.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "desk_fixture.h"

namespace hc {
namespace {

using test::m;

const QString kHeating = u"供暖年费"_qs;
const QString kOpening = u"开户费"_qs;
const QString kProperty = u"物业费"_qs;
const QDate kFirstDay(2025, 11, 20);
const int kCustomers = 10;
const int kOperations = 300;

using ItemKey = std::tuple<QString, QString, QString>;  // address, year, fee name

// What the test remembers of an item beyond what the database shows: the fee
// it was generated with, and its last adjustments for when it is gone.
struct ItemModel {
  Money fee;
  Money discount, reduction, lateFee;
};

Money cents(qint64 c) { return Money::fromRaw(c * (Money::kUnit / 100)); }

class CustomerYearInvariantTest : public test::DeskTest {
 protected:
  // The counter's clock: a new day every few operations, so late fees accrue between them.
  QDateTime now() const { return QDateTime(today_, QTime(10, 0)); }

  QString address(int i) const { return u"和平小区2-1-%1"_qs.arg(101 + i); }
  QStringList years() const { return {kCurrent, kArchived}; }
  std::optional<QDate> cutoffOf(const QString& year) const { return QDate(year.toInt(), 10, 15); }

  // Customers with a current and an archived row, a heating item in both years
  // and, for some, an opening fee and a property fee.
  void generateCompany() {
    db().exec(u"delete from 客户资料"_qs);
    db().exec(u"delete from 历史客户资料"_qs);
    for (int i = 0; i < kCustomers; ++i) {
      const QString a = address(i);
      for (const QString& year : years()) {
        const Money heating = cents(150000 + rng_.bounded(100000));
        addModelled(a, year, kHeating, heating);
        const bool opening = rng_.bounded(3) == 0;
        if (opening) addModelled(a, year, kOpening, cents(30000 + rng_.bounded(5000)));
        if (rng_.bounded(2) == 0) addModelled(a, year, kProperty, cents(40000 + rng_.bounded(20000)));
        const QString table = year == kCurrent ? u"客户资料"_qs : u"历史客户资料"_qs;
        const QString yearColumn = year == kCurrent ? QString() : u",年度"_qs;
        const QString yearValue = year == kCurrent ? QString() : u",:y"_qs;
        db().exec(u"insert into "_qs + table + u" (联系地址,客户姓名,客户类型,热费金额,已缴费用,物业费已收,减免金额,物业费减免,"
                  "开户减免,是否欠费,是否欠开户费"_qs + yearColumn + u") values (:a,'李四','居民',:h,0,0,0,0,0,'是',:k"_qs +
                      yearValue + u')',
                  {{u"a"_qs, a}, {u"h"_qs, heating.toVariant()}, {u"k"_qs, opening ? u"是"_qs : u"否"_qs},
                   {u"y"_qs, year}});
      }
    }
  }

  void addModelled(const QString& a, const QString& year, const QString& fee, Money amount) {
    addItem(year, fee, amount.toString().toUtf8().constData(), nullptr, a);
    model_[{a, year, fee}] = ItemModel{amount, {}, {}, {}};
  }

  // ---- the operations; each returns what it did, for the failure message ----

  std::optional<DeskItem> randomOpenItem() {
    const ResultTable items = db().select(u"select 编号,联系地址 from 欠费明细表 order by 编号"_qs);
    if (items.rows.isEmpty()) return std::nullopt;
    const QVariantList& chosen = items.rows[rng_.bounded(items.rows.size())];
    return openItem(db(), chosen[1].toString(), chosen[0].toLongLong());
  }

  PaymentRequest requestFor(const DeskItem& item) {
    PaymentRequest r;
    r.address = item.address;
    r.customerName = u"李四"_qs;
    r.customerType = u"居民"_qs;
    r.itemNumber = item.number;
    r.chargeYear = item.year;
    r.shownArrears = item.arrears;
    r.feeAmount = item.feeAmount;
    r.lateFee = item.lateFee;
    r.reduction = item.reduction;
    r.discountRatio = item.discountRatio;
    r.discountAmount = item.discountAmount;
    r.chargeDate = today_;
    return r;
  }

  QString pay() {
    const std::optional<DeskItem> item = randomOpenItem();
    if (!item) return u"no open item"_qs;
    PaymentRequest r = requestFor(*item);
    Money amount = item->arrears;
    const int kind = rng_.bounded(4);
    if (item->arrears <= Money()) {
      amount = item->arrears.isZero() ? cents(100) : item->arrears;  // gives back a negative balance
    } else if (kind == 0 && item->arrears > cents(1)) {
      amount = cents(1 + rng_.bounded(static_cast<quint32>(item->arrears.raw() / 100 - 1)));  // part
    } else if (kind == 1) {
      amount = item->arrears + cents(1 + rng_.bounded(50000));  // overpaid, change handed back
    }
    r.amountText = amount.toString();
    const bool stale = rng_.bounded(10) == 0;
    if (stale) r.shownArrears = r.shownArrears + cents(1);
    const PaymentOutcome out = takePayment(db(), r, {session().yonghuming, kCurrent, today_});
    const QString what = u"pay %1 on item %2 (%3 %4, arrears %5)%6: "_qs.arg(
        r.amountText, QString::number(item->number), item->address + u' ' + item->year, item->feeName, item->arrears.toString(),
        stale ? u" shown stale"_qs : QString());
    EXPECT_NE(out.kind, PaymentOutcome::Kind::Failed) << what.toStdString() << out.message.toStdString();
    EXPECT_EQ(out.taken(), !stale) << what.toStdString() << out.message.toStdString();
    return what + (out.taken() ? u"taken"_qs : out.message);
  }

  QString undo(UndoAction action) {
    const ResultTable rows =
        db().select(u"select 编号,coalesce(红字反冲,''),联系地址,交费年度,费用名称 from 交费明细表 order by 编号"_qs);
    if (rows.rows.isEmpty()) return u"no payment to undo"_qs;
    const QVariantList& row = rows.rows[rng_.bounded(rows.rows.size())];
    const qint64 number = row[0].toLongLong();
    const bool marked = !row[1].toString().isEmpty();
    const UndoSession s{u"admin"_qs, kCurrent, today_};
    const UndoOutcome out =
        action == UndoAction::Delete ? deletePayment(db(), number, s) : reversePayment(db(), number, s);
    const QString what = u"%1 payment %2 (%3): "_qs.arg(action == UndoAction::Delete ? u"delete"_qs : u"reverse"_qs,
                                                        QString::number(number), row[1].toString());
    EXPECT_NE(out.kind, UndoOutcome::Kind::Failed) << what.toStdString() << out.message.toStdString();
    EXPECT_EQ(out.done(), !marked) << what.toStdString() << out.message.toStdString();
    return what + (out.done() ? u"done"_qs : out.message);
  }

  QString discount() {
    const QString a = address(rng_.bounded(kCustomers));
    const QString year = years()[rng_.bounded(2)];
    static const char* const ratios[] = {"0", "0.05", "0.085", "0.1", "0.125", "0.2"};
    static const QString roundings[] = {u"取整"_qs, u"四舍五入"_qs, u"角"_qs, u"角分"_qs};
    const Money ratio = m(ratios[rng_.bounded(6)]);
    const QString rounding = roundings[rng_.bounded(4)];
    EXPECT_EQ(applyYearDiscount(db(), DeskClerk{session().yonghuming, kCurrent}, a, year, ratio, rounding), QString());
    return u"discount %1 %2 ratio %3 %4"_qs.arg(a, year, ratio.toString(), rounding);
  }

  QString reduce() {
    const std::optional<DeskItem> item = randomOpenItem();
    if (!item) return u"no open item"_qs;
    // Now and then the rest is waived: the item stays open at 0.
    const bool rest = rng_.bounded(4) == 0 && item->arrears > Money();
    const Money amount = rest ? item->arrears : cents(100 + rng_.bounded(20000));
    const QString refused = item->isOpeningFee()
                                ? addOpeningFeeReduction(db(), DeskClerk{session().yonghuming, kCurrent}, item->address, item->year, amount)
                                : addItemReduction(db(), DeskClerk{session().yonghuming, kCurrent}, item->address, item->year, item->feeName, amount);
    // More than the item owes is refused, nothing written.
    EXPECT_EQ(refused.isEmpty(), amount <= item->arrears) << refused.toStdString();
    return u"reduce item %1 (%2 %3) by %4: %5"_qs.arg(QString::number(item->number), item->address + u' ' + item->year,
                                                       item->feeName, amount.toString(),
                                                       refused.isEmpty() ? u"done"_qs : refused);
  }

  // Rule C over a whole year, at a percentage that changes between runs.
  QString annualLateFees() {
    session().zhinajin_gongshi = late_fee_formulas::kAnnualPercent;
    session().zhinajin_baifenbi = m(rng_.bounded(2) ? "3" : "5.5");
    const QString year = years()[rng_.bounded(2)];
    Transaction t(db());
    const int changed = applyAnnualLateFees(db(), year, kCurrent, LateFeeSettings::fromSession(session()));
    t.commit();
    return u"rule C %1 at %2%: %3 items"_qs.arg(year, session().zhinajin_baifenbi.toString()).arg(changed);
  }

  // Rule A as the charging window stores it when it loads an item.
  QString onTheFlyLateFee() {
    session().zhinajin_gongshi = late_fee_formulas::kDaysTimesPercent;
    session().zhinajin_baifenbi = m("0.05");
    const std::optional<DeskItem> item = randomOpenItem();
    if (!item) return u"no open item"_qs;
    const ChargedItem shown{item->arrears, item->feeAmount, Money(), item->reduction, item->discountAmount};
    const LateFeeRefresh out =
        refreshOnTheFlyLateFee(db(), *item, shown, cutoffOf(item->year), now(), LateFeeSettings::fromSession(session()),
                               kCurrent, u"产生负数4"_qs, item->address);
    if (out.itemRemoved) model_[{item->address, item->year, item->feeName}].lateFee = out.lateFee;
    return u"rule A item %1 (%2 %3): late fee %4%5"_qs.arg(QString::number(item->number), item->address + u' ' + item->year, item->feeName,
                                                           out.lateFee.toString(),
                                                           out.itemRemoved ? u", item settled"_qs : QString());
  }

  // Rule B as the customer list stores it when a customer is chosen.
  QString accruedLateFee() {
    session().zhinajin_gongshi = late_fee_formulas::kDaysTimesPercent;
    session().zhinajin_baifenbi = m("0.05");
    const std::optional<DeskItem> item = randomOpenItem();
    if (!item) return u"no open item"_qs;
    const QString last = customerOfYear(item->address, item->year).value(u"最后缴纳日期"_qs).toString();
    std::optional<QDate> lastPayment;
    if (!last.isEmpty()) lastPayment = QDate::fromString(last.left(10), Qt::ISODate);
    const auto out = accrueLateFeeOnChoice(db(), *item, lastPayment, cutoffOf(item->year), now(),
                                           LateFeeSettings::fromSession(session()));
    return u"rule B item %1 (%2 %3): %4"_qs.arg(QString::number(item->number), item->address + u' ' + item->year, item->feeName,
                                                 out ? out->lateFee.toString() : u"nothing"_qs);
  }

  QString randomOperation() {
    switch (rng_.bounded(10)) {
      case 0: case 1: case 2: return pay();
      case 3: return undo(UndoAction::Delete);
      case 4: return undo(UndoAction::Reverse);
      case 5: return discount();
      case 6: return reduce();
      case 7: return annualLateFees();
      case 8: return onTheFlyLateFee();
      default: return accruedLateFee();
    }
  }

  // ---- the check ----

  QVariantMap customerOfYear(const QString& a, const QString& year) {
    if (year == kCurrent) return row(u"select * from 客户资料 where 联系地址=:a"_qs, {{u"a"_qs, a}});
    return row(u"select * from 历史客户资料 where 联系地址=:a and 年度=:y"_qs, {{u"a"_qs, a}, {u"y"_qs, year}});
  }

  static QString yes(bool b) { return b ? u"是"_qs : u"否"_qs; }

  // Every way the company no longer adds up, as text; empty when it does.
  QStringList violations() {
    QStringList out;
    std::map<ItemKey, Money> paid;
    QMap<QString, Money> paidOfYear, propertyOfYear;  // by address + year
    for (const QVariantList& r :
         db().select(u"select 联系地址,交费年度,费用名称,交费金额 from 交费明细表"_qs).rows) {
      const Money amount = moneyOf(r[3]);
      paid[{r[0].toString(), r[1].toString(), r[2].toString()}] += amount;
      paidOfYear[r[0].toString() + u'/' + r[1].toString()] += amount;
      if (r[2].toString() == kProperty) propertyOfYear[r[0].toString() + u'/' + r[1].toString()] += amount;
    }
    std::map<ItemKey, int> open;
    QMap<QString, int> openOfYear, openingOfYear;
    for (const QVariantList& r : db().select(u"select 联系地址,交费年度,费用名称,费用金额,欠费金额,优惠金额,减免金额,滞纳金,编号 "
                                             "from 欠费明细表"_qs)
                                     .rows) {
      const ItemKey key{r[0].toString(), r[1].toString(), r[2].toString()};
      const QString name = u"item %1 (%2 %3 %4)"_qs.arg(r[8].toString(), r[0].toString(), r[1].toString(), r[2].toString());
      ++open[key];
      ++openOfYear[r[0].toString() + u'/' + r[1].toString()];
      if (r[2].toString() == kOpening) ++openingOfYear[r[0].toString() + u'/' + r[1].toString()];
      auto modelled = model_.find(key);
      if (modelled == model_.end()) {
        out << name + u" was never generated"_qs;
        continue;
      }
      ItemModel& mod = modelled->second;  // an open item shows its adjustments; kept for when it goes
      mod.discount = moneyOf(r[5]);
      mod.reduction = moneyOf(r[6]);
      mod.lateFee = moneyOf(r[7]);
      if (moneyOf(r[3]) != mod.fee)
        out << name + u": 费用金额 %1, generated %2"_qs.arg(moneyOf(r[3]).toString(), mod.fee.toString());
      const Money expected = mod.fee - paid[key] - mod.discount - mod.reduction + mod.lateFee;
      if (moneyOf(r[4]) != expected)
        out << name + u": 欠费金额 %1, but fee %2 − paid %3 − discount %4 − reduction %5 + late fee %6 = %7"_qs.arg(
                          moneyOf(r[4]).toString(), mod.fee.toString(), paid[key].toString(),
                          mod.discount.toString(), mod.reduction.toString(), mod.lateFee.toString(), expected.toString());
    }
    for (const auto& [key, mod] : model_) {
      const auto& [a, year, fee] = key;
      const QString name = u"%1 %2 %3"_qs.arg(a, year, fee);
      if (open[key] > 1) out << name + u": %1 open items"_qs.arg(open[key]);
      if (open[key] > 0) continue;
      const Money left = mod.fee - paid[key] - mod.discount - mod.reduction + mod.lateFee;
      if (!left.isZero()) out << name + u": settled, but %1 is not accounted for"_qs.arg(left.toString());
    }
    // The customer rows of both years, by address + year.
    QMap<QString, QVariantList> customers;
    const QString columns = u"联系地址,已缴费用,物业费已收,是否欠费,是否欠开户费"_qs;
    for (const QVariantList& r : db().select(u"select "_qs + columns + u" from 客户资料"_qs).rows)
      customers[r[0].toString() + u'/' + kCurrent] = r;
    for (const QVariantList& r : db().select(u"select "_qs + columns + u",年度 from 历史客户资料"_qs).rows)
      customers[r[0].toString() + u'/' + r[5].toString()] = r;
    for (int i = 0; i < kCustomers; ++i) {
      for (const QString& year : years()) {
        const QString key = address(i) + u'/' + year;
        const QString name = u"customer "_qs + key;
        if (!customers.contains(key)) {
          out << name + u": row gone"_qs;
          continue;
        }
        const QVariantList& c = customers[key];
        const Money paidTotal = moneyOf(c[1]);
        const Money propertyTotal = moneyOf(c[2]);
        if (paidTotal != paidOfYear.value(key))
          out << name + u": 已缴费用 %1, net payments %2"_qs.arg(paidTotal.toString(), paidOfYear.value(key).toString());
        if (year == kCurrent && propertyTotal != propertyOfYear.value(key))
          out << name + u": 物业费已收 %1, net property payments %2"_qs.arg(propertyTotal.toString(),
                                                                           propertyOfYear.value(key).toString());
        if (c[3].toString() != yes(openOfYear.value(key) > 0))
          out << name + u": 是否欠费 %1 with %2 open items"_qs.arg(c[3].toString()).arg(openOfYear.value(key));
        if (c[4].toString() != yes(openingOfYear.value(key) > 0))
          out << name + u": 是否欠开户费 %1 with %2 open opening-fee items"_qs.arg(c[4].toString())
                            .arg(openingOfYear.value(key));
      }
    }
    return out;
  }

  // Runs one seeded sequence; stops at the first operation after which the company no longer adds up.
  void runSeed(quint32 seed) {
    SCOPED_TRACE(("seed " + std::to_string(seed) + " (rerun with HEATCHARGE_INVARIANT_SEED=" +
                  std::to_string(seed) + ")"));
    rng_.seed(seed);
    model_.clear();
    db().exec(u"delete from 欠费明细表"_qs);
    db().exec(u"delete from 交费明细表"_qs);
    generateCompany();
    QStringList done;
    for (int step = 1; step <= kOperations; ++step) {
      today_ = kFirstDay.addDays(step / 20);
      QString what;
      try {
        what = randomOperation();
      } catch (const DbError& e) {
        what = u"failed: "_qs + e.message();
        ADD_FAILURE() << "step " << step << ": " << what.toStdString();
      }
      done << u"%1. %2"_qs.arg(step).arg(what);
      const QStringList broken = violations();
      if (!broken.isEmpty() || HasFailure()) {
        ADD_FAILURE() << "after step " << step << ":\n  " << broken.join(u"\n  "_qs).toStdString()
                      << "\nlast operations:\n  " << done.mid(qMax(0, done.size() - 40)).join(u"\n  "_qs).toStdString();
        return;
      }
    }
  }

  QRandomGenerator rng_;
  QDate today_ = kFirstDay;
  std::map<ItemKey, ItemModel> model_;
};

TEST_P(CustomerYearInvariantTest, EveryCustomerYearAddsUpAfterEveryOperation) {
  QList<quint32> seeds{20251120, 7, 4242};
  const QByteArray fixed = qgetenv("HEATCHARGE_INVARIANT_SEED");
  if (!fixed.isEmpty()) seeds = {fixed.toUInt()};
  for (quint32 seed : seeds) {
    runSeed(seed);
    if (HasFailure()) return;
  }
}

HC_ON_BOTH_ENGINES(CustomerYearInvariantTest);

}  // namespace
}  // namespace hc
