/*
 * Supplies the customer entry window's data and rules: the status lists, record loading, fees and
 * areas computed from typed text, and the state of the fee option boxes. boxesAtOpening sets the
 * boxes from the stored record when the window opens. boxesForStatus recomputes them when the
 * clerk picks another status, and lockFeeBoxes disables the fee boxes. readAmounts parses the
 * typed amounts in a fixed order and stops at the first refusal.
 */
#include "engine/customers/customer_entry.h"

#include "engine/core/session.h"
#include "engine/customers/customer_record_row.h"
#include "platform/db/database.h"

namespace hc {
namespace {

const QString kStop = u"停供"_qs;
const QString kWithdrawn = u"撤网户"_qs;
const QString kOccupied = u"占用"_qs;
const QString kOpenedOnly = u"仅开户"_qs;

// Only the exact text "是" counts as on. Any other setting, including empty, is off.
bool yes(const QString& setting) { return setting == u"是"; }

// A typed amount; nullopt when empty or not a number.
std::optional<Money> typed(const QString& text) {
  // Blank text is treated as missing rather than passed to the parser.
  if (text.trimmed().isEmpty()) return std::nullopt;
  return Money::parse(text);
}

// One amount field as saved: `required` ones may not be empty.
QString readAmount(const QString& label, const QString& text, bool required, Money* out) {
  const QString t = text.trimmed();
  if (t.isEmpty()) {
    *out = Money();
    return required ? label + u"不能为空"_qs : QString();
  }
  const std::optional<Money> m = Money::parse(t);
  if (!m) return u"%1“%2”不是有效的数字"_qs.arg(label, t);
  *out = *m;
  return {};
}

}  // namespace

QStringList customerStatuses() {
  return {u"使用"_qs, u"停供"_qs, u"占用"_qs, u"撤网户"_qs, u"仅开户"_qs, u"未联网"_qs, u"未签协议"_qs};
}

// Same list without 仅开户.
QStringList historicCustomerStatuses() {
  QStringList s = customerStatuses();
  s.removeAll(kOpenedOnly);
  return s;
}

// Decided by the user name text alone.
bool hasAdministratorPrivilege(const Session& session) { return session.yonghuming == u"admin"; }

CustomerRecord newCustomerRecord(Database& db, const Session& session) {
  CustomerRecord r;
  r.ratio = session.huansuan_bili.toString();
  // A null 供热标准 gives 0 raw units, so the standard shows as zero.
  const QVariant standard = db.scalar(u"select 供热标准 from 供热标准"_qs);
  r.standard = Money::fromRaw(standard.toLongLong()).toString();
  r.heatingFee = u"0"_qs;
  r.buildingArea = u"0"_qs;
  r.propertyPrice = u"0"_qs;
  r.propertyTotal = u"0"_qs;
  return r;
}

std::optional<CustomerRecord> loadCustomerRecord(Database& db, qint64 id) {
  return selectRecord(db, u"客户资料"_qs, u"Id=:id"_qs, {{u"id"_qs, id}});
}

std::optional<CustomerRecord> findCustomerByAddress(Database& db, const QString& address) {
  return selectRecord(db, u"客户资料"_qs, u"联系地址=:联系地址"_qs, {{u"联系地址"_qs, address}});
}

std::optional<CustomerRecord> loadArchivedRecord(Database& db, const QString& address, const QString& year) {
  return selectRecord(db, u"历史客户资料"_qs, u"联系地址=:联系地址 and 年度=:年度"_qs,
                      {{u"联系地址"_qs, address}, {u"年度"_qs, year}});
}

QStringList unitNames(Database& db, const QString& station, const QString& district, const QString& building) {
  QStringList names;
  for (const QVariantList& row : db.select(u"select distinct 单元名称 from 单元信息 where 供热站=:供热站 and 小区名称=:小区名称 "
                                           "and 大楼名称=:大楼名称 order by 单元名称"_qs,
                                           {{u"供热站"_qs, station}, {u"小区名称"_qs, district}, {u"大楼名称"_qs, building}})
                                     .rows)
    names.append(row.value(0).toString());
  return names;
}

Money heatingFeeForStatus(const QString& status, Money area, Money standard, const FeeSettings& settings) {
  // Any status other than 使用 carries no heating fee, whatever the area.
  return status == kStatusInUse ? heatingFee(area, standard, settings) : Money();
}

std::optional<QString> heatingFeeText(const QString& area, const QString& standard, const FeeSettings& settings) {
  const auto a = typed(area), s = typed(standard);
  if (!a || !s) return std::nullopt;
  return heatingFee(*a, *s, settings).toString();
}

std::optional<Money> heatingAreaFromBuilding(Money buildingArea, Money ratio, const QString& huansuan_gongshi) {
  // A zero ratio gives nullopt instead of dividing by zero.
  if (ratio.isZero()) return std::nullopt;
  // "除" divides and any other formula text multiplies, both rounded half away from zero. For
  // example, building area 100 and ratio 0.8 give 125 by division and 80 by multiplication.
  if (huansuan_gongshi == u"除") return Money::quotient(buildingArea, ratio, Money::kDecimals, RoundMode::HalfAwayFromZero);
  return (buildingArea * ratio).rounded(Money::kDecimals, RoundMode::HalfAwayFromZero);
}

std::optional<QString> heatingAreaText(const QString& buildingArea, const QString& ratio,
                                       const QString& huansuan_gongshi) {
  const auto b = typed(buildingArea), r = typed(ratio);
  if (!b || !r) return std::nullopt;
  const std::optional<Money> area = heatingAreaFromBuilding(*b, *r, huansuan_gongshi);
  if (!area) return std::nullopt;
  return area->toString();
}

std::optional<QString> propertyTotalText(const QString& area, const QString& unitPrice, const FeeSettings& settings) {
  const auto a = typed(area), p = typed(unitPrice);
  if (!a || !p) return std::nullopt;
  return propertyFeeTotal(*a, *p, settings).toString();
}

QString composeAddress(const QString& district, const QString& building, const QString& unit, const QString& floor,
                       const QString& room, bool includeFloor) {
  // Plain concatenation with no separators, so the parts must already carry their own wording. The
  // floor goes in only when includeFloor is set.
  return district + building + unit + (includeFloor ? floor : QString()) + room;
}

FeeBoxes OptionBoxes::ticked() const {
  return {newAccount.checked, openingFee.checked, stopHeating.checked, withdrawal.checked, occupancy.checked};
}

// In Add mode with a current year, the boxes are first shown as the settings allow. The record's
// status then overrides that for 使用, 仅开户 and the three status-fee statuses.
OptionBoxes boxesAtOpening(const CustomerRecord& record, EntryMode mode, const Session& session) {
  OptionBoxes b;  // all hidden and unticked
  if (!session.dangqian_niandu.isEmpty() && mode == EntryMode::Add) {
    b.newAccount.visible = true;
    b.openingFee.visible = yes(session.kaihufei);
    b.stopHeating.visible = yes(session.tinggongfei);
    b.withdrawal.visible = yes(session.chewangfei);
    b.occupancy.visible = yes(session.zhanyongfei);
  }
  const QString& s = record.status;
  // Shows only the status's own box, ticked when the record holds a non-zero fee. The new-account
  // and opening-fee boxes are hidden and unticked but keep their enabled flag.
  auto onlyStatusFee = [&](OptionBox& box, Money amount) {
    box.visible = true;
    box.checked = !amount.isZero();
    b.newAccount = {false, false, b.newAccount.enabled};
    b.openingFee = {false, false, b.openingFee.enabled};
  };
  if (s == kStatusInUse || s == kOpenedOnly) {
    b.newAccount.visible = true;
    b.newAccount.checked = yes(record.newAccount);
    b.openingFee.visible = true;
    b.openingFee.checked = !record.openingFee.isZero();
  } else if (s == kStop) {
    onlyStatusFee(b.stopHeating, record.stopFee);
  } else if (s == kWithdrawn) {
    onlyStatusFee(b.withdrawal, record.withdrawalFee);
  } else if (s == kOccupied) {
    onlyStatusFee(b.occupancy, record.occupancyFee);
  }
  return b;
}

OptionBoxes boxesForStatus(OptionBoxes b, const QString& status, const Session& session) {
  // 使用 shows, ticks and enables the new-account box even when no charge year exists. Without a
  // year nothing else changes.
  if (status == kStatusInUse) b.newAccount = {true, true, true};
  if (session.dangqian_niandu.isEmpty()) return b;
  // Every fee box starts hidden, unticked and disabled, so only the chosen status's box can show.
  for (OptionBox* box : {&b.openingFee, &b.stopHeating, &b.withdrawal, &b.occupancy}) *box = {false, false, false};
  const auto statusFee = [&](OptionBox& box, const QString& setting) {
    b.newAccount.checked = false;
    b.newAccount.enabled = false;
    // Shown and ticked only when the setting is 是, and always enabled.
    box = {yes(setting), yes(setting), true};
  };
  if (status == kStatusInUse || status == kOpenedOnly) {
    b.newAccount = {true, true, true};
    b.openingFee = {yes(session.kaihufei), yes(session.kaihufei), true};
  } else if (status == kStop) {
    statusFee(b.stopHeating, session.tinggongfei);
  } else if (status == kOccupied) {
    statusFee(b.occupancy, session.zhanyongfei);
  } else if (status == kWithdrawn) {
    statusFee(b.withdrawal, session.chewangfei);
  } else {
    // Other statuses untick and disable the new-account box but keep its visibility.
    b.newAccount.checked = false;
    b.newAccount.enabled = false;
  }
  return b;
}

void lockFeeBoxes(OptionBoxes& boxes) {
  // The new-account box is not locked.
  for (OptionBox* box : {&boxes.openingFee, &boxes.stopHeating, &boxes.withdrawal, &boxes.occupancy})
    box->enabled = false;
}

RecordAmounts readAmounts(const CustomerRecord& r, bool withPropertyFee) {
  RecordAmounts a;
  const QList<std::tuple<QString, const QString*, bool, Money*>> fields{
      {u"建筑面积"_qs, &r.buildingArea, false, &a.buildingArea},
      {u"换算比例"_qs, &r.ratio, false, &a.ratio},
      {u"供热面积"_qs, &r.area, true, &a.area},
      {u"热费标准"_qs, &r.standard, true, &a.standard},
      {u"热费金额"_qs, &r.heatingFee, true, &a.heatingFee},
  };
  // Fields are read in this order. A refusal stops at the first failing field, leaving the later
  // amounts at zero.
  for (const auto& [label, text, required, out] : fields) {
    a.refusal = readAmount(label, *text, required, out);
    if (!a.refusal.isEmpty()) return a;
  }
  // The property fields are read only when asked for and only after the others pass.
  if (withPropertyFee) {
    a.refusal = readAmount(u"物业单价"_qs, r.propertyPrice, false, &a.propertyPrice);
    if (a.refusal.isEmpty()) a.refusal = readAmount(u"物业总额"_qs, r.propertyTotal, false, &a.propertyTotal);
  }
  return a;
}

}  // namespace hc
