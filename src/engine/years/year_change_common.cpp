/*
 * Shared checks and accessors for the year changes: validating a year label, reading and writing
 * the one current-year row, and testing whether a year has archived customer rows or payments.
 */
#include <QRegularExpression>

#include "engine/years/year_change_run.h"

namespace hc {

// A blank label is refused first; otherwise the untrimmed label must be exactly four ASCII digits,
// so " 2025" passes the blank check but fails the pattern.
QString yearLabelRefusal(const QString& label) {
  static const QRegularExpression fourDigits(u"^[0-9]{4}$"_qs);
  if (label.trimmed().isEmpty()) return u"请输入收费年度"_qs;
  if (!fourDigits.match(label).hasMatch()) return u"收费年度必须是四位数字的年份，例如 2025"_qs;
  return {};
}

namespace year_change {

QString currentLabelInDatabase(Database& db) {
  return db.scalar(u"select 当前收费年度 from 当前收费年度"_qs).toString();
}

void setCurrentLabel(Database& db, const QString& label) {
  const QVariantMap p{{u"当前收费年度"_qs, label}};
  // An update that touches no row means the table is still empty, so the single row is inserted
  // instead.
  if (db.exec(u"update 当前收费年度 set 当前收费年度=:当前收费年度"_qs, p) == 0)
    db.exec(u"insert into 当前收费年度 (当前收费年度) values (:当前收费年度)"_qs, p);
}

// True as soon as the query yields any value, meaning at least one archived row carries that year.
bool yearHasArchive(Database& db, const QString& year) {
  return db.scalar(u"select 1 from 历史客户资料 where 年度=:年度 limit 1"_qs, {{u"年度"_qs, year}}).isValid();
}

bool yearHasPayments(Database& db, const QString& year) {
  return db.scalar(u"select 1 from 交费明细表 where 交费年度=:交费年度 limit 1"_qs, {{u"交费年度"_qs, year}}).isValid();
}

}  // namespace year_change
}  // namespace hc
