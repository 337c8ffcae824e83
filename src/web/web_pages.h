#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "engine/lookup/household_lookup.h"

namespace hc::web {

// The address picker's state from the query string: the parts chosen so far,
// then either the next part's values or, once the unit is chosen, the rooms.
struct PickerStep {
  LookupAddressParts chosen;
  QStringList choices;
  QList<LookupRoom> rooms;
};

// The bodies of the pages (htmlPage wraps them).
QString homeBody(const PickerStep& step);
// The code form for an address; `notice` (already HTML) above it when not empty.
QString codeFormBody(const QString& address, const QString& notice = {});
QString accountBody(const HouseholdAccount& account);
QString messageBody(const QString& text);

// The texts the pages and the JSON answer share.
inline const QString kNoMatch = u"地址或查询码不正确。查询码印在收费收据和欠费通知单上，遗失请到收费柜台更换。"_qs;
inline const QString kMissingInput = u"请输入地址和查询码。"_qs;
inline const QString kUnavailable = u"查询暂时不可用，请稍后再试，或到收费柜台查询。"_qs;
QString tooManyTriesText(qint64 waitSeconds);

}  // namespace hc::web
