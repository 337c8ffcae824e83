#pragma once

#include <QList>
#include <QVariantMap>
#include <QString>
#include <functional>
#include <optional>

namespace hc {

class Database;
struct Session;

// A household's lookup code: made by the program from the system's random
// source, shown in the clear only when it is made, stored only as a salted hash.

// The start of the refusal for an address that is not in 客户资料.
inline const QString kNoSuchHousehold = QStringLiteral("客户资料里没有这个地址：");

// Gives the household at `address` a new code, replacing any it had, and
// returns it in the clear. nullopt (with a Chinese message) for an address that
// is not in 客户资料.
std::optional<QString> renewLookupCode(Database& db, const QString& address, QString* error = nullptr);

// The same for an operator (the customer card, the batch): refused without the
// right 当年客户资料修改, asked inside the write; the run log gets "更换查询码"
// with the address, never the code.
std::optional<QString> renewLookupCode(Database& db, const QString& address, const Session& session,
                                       QString* error = nullptr);

// A household's address and its new code in the clear.
struct IssuedLookupCode {
  QString address;  // 联系地址
  QString code;     // in groups of four
};

// Gives every household of 客户资料 that has no code yet a new one, in one
// transaction, and returns them in address order. The codes are hashed before
// the transaction (on every core), so the write lock is held only for the
// insert; a household added meanwhile gets its code next time. Empty with
// `error` set when the database failed (nothing written).
QList<IssuedLookupCode> issueMissingLookupCodes(Database& db, QString* error = nullptr);
// The same for an operator: refused without the right 当年客户资料修改 (asked
// inside the write); the run log gets "生成查询码" with the count. `deliver`
// gets the codes inside the transaction, before the commit (the batch writes
// its workbook there): a refusal it returns rolls everything back, so no
// household is left with a code that nobody was given.
using LookupCodeDelivery = std::function<QString(const QList<IssuedLookupCode>& issued)>;
QList<IssuedLookupCode> issueMissingLookupCodes(Database& db, const Session& session, const LookupCodeDelivery& deliver,
                                                QString* error = nullptr);

// What a receipt prints for [查询码]: a household without a code gets one now
// (in a short transaction of its own) and the receipt shows it, the only time
// it is shown; a household that has one gets kLookupCodeIssuedText, since only
// its hash is kept. Empty for an address not in 客户资料 or when the database
// failed: the receipt still prints.
inline const QString kLookupCodeIssuedText = QStringLiteral("已发放，遗失请到柜台更换");
QString receiptLookupCode(Database& db, const QString& address);

// Whether the household at `address` has a code.
bool hasLookupCode(Database& db, const QString& address);

// The codes of the addresses chosen by `where` (a condition on 联系地址 with its
// parameters) go with their customers; called inside the delete's transaction.
void deleteLookupCodesWhere(Database& db, const QString& where, const QVariantMap& params);

}  // namespace hc
