#include "engine/charging/takings_rules.h"

#include <QVariantMap>

#include "engine/charging/charging_desk.h"
#include "platform/db/database.h"

namespace hc {

std::optional<QString> closedDayRefusal(Database& db, const QDate& day) {
  if (!isTakingsClosed(db, day)) return std::nullopt;
  return closedDayMessage(day);
}

QString closedDayMessage(const QDate& day) {
  // Written the same on every workstation, whatever its system locale.
  return day.toString(u"yyyy-MM-dd"_qs) + u"已经结账完毕，不能收费了"_qs;
}

namespace {

const QString kPaymentCounter = u"交费明细表"_qs;

// Raises the kept number to the largest stored one (rows written by an older
// program or restored from a backup) and then by `drawn`; returns the result.
qint64 advanceSerialCounter(Database& db, qint64 drawn) {
  const QString largest = u"(select coalesce(max(流水号2),0) from 交费明细表)"_qs;
  const QVariantMap p{{u"名称"_qs, kPaymentCounter}, {u"个数"_qs, drawn}};
  // Only our own constants in the text: sent once, without preparing it, as
  // every payment draws a number.
  const QVariant drawnUpTo = db.scalar(
      u"update 流水号计数 set 已用流水号=(case when 已用流水号>%1 then 已用流水号 else %1 end)+%2 "
      "where 计数名称='%3' returning 已用流水号"_qs.arg(largest, QString::number(drawn), kPaymentCounter));
  if (!drawnUpTo.isNull()) return drawnUpTo.toLongLong();
  // The first number drawn since the counter was added.
  db.exec(u"insert into 流水号计数 (计数名称,已用流水号) select :名称,%1+:个数"_qs.arg(largest), p);
  return db.scalar(u"select 已用流水号 from 流水号计数 where 计数名称=:名称"_qs, p).toLongLong();
}

}  // namespace

qint64 nextSerialNumber(Database& db) { return advanceSerialCounter(db, 1); }

qint64 lastSerialNumber(Database& db) { return advanceSerialCounter(db, 0); }

void keepSerialNumbersUsed(Database& db) { advanceSerialCounter(db, 0); }

QString serialTextExpression(const QString& number) {
  return u"case when %1>=1000000 then cast(%1 as varchar(20)) else substr(cast(10000000+%1 as varchar(20)),2) end"_qs.arg(
      number);
}

}  // namespace hc
