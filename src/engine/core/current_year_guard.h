#pragma once

#include <QString>
#include <optional>

namespace hc {

class Database;

// Shown when the charge year a window read at log-in is no longer the current one.
inline const QString kYearChangedMessage = QStringLiteral("当前收费年度已经改变，请重新登录软件");

// The refusal of a write that chose current or archived customer rows by the
// year its session read at log-in, when another workstation has changed the
// current year since. Call it inside the write's transaction after taking the
// payment lock: the year change takes that lock too, so the year read here
// holds until the commit.
std::optional<QString> changedYearRefusal(Database& db, const QString& sessionYear);

}  // namespace hc
