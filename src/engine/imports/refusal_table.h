#pragma once

#include <QStringList>

#include "engine/imports/staged_import.h"
#include "platform/db/result_table.h"

namespace hc {

// The rows refused by the checks of one group, or an empty table.
ResultTable refusedInGroup(const QList<RefusedRows>& refused, const QString& group);

// The rows refused by every group but `apart`, in one table in workbook order
// with the reason as a last column 错误原因 (a problem row's own text, else the
// check's reason). A row refused for two reasons is listed twice.
ResultTable refusalsWithReason(const QList<RefusedRows>& refused, const QStringList& apart,
                               const QString& rowNumberColumn);

// The rows listed for confirmation in one table in workbook order, with the
// reason (错误原因) and what confirming them means (确认类别: the doubt's group).
ResultTable doubtfulRows(const QList<RefusedRows>& doubtful, const QString& rowNumberColumn);

}  // namespace hc
