#pragma once

#include <QList>

#include "platform/db/column_kind.h"
#include "platform/db/result_table.h"

namespace hc {

// The rows of `table` ordered by one column: numbers (keys, integers, money,
// flags) by value, text by the Chinese collation, dates by their ISO text.
// NULLs come first ascending and last descending; equal values keep their
// original order. Returns source row indices, top to bottom.
QList<int> sortedRowOrder(const ResultTable& table, int column, ColumnKind kind,
                          Qt::SortOrder order);

// 0, 1, ..., rowCount - 1: the order the rows came in.
QList<int> originalRowOrder(int rowCount);

}  // namespace hc
