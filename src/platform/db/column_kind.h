#pragma once

namespace hc {

// What a stored column holds, so grids, exports and binders treat it right
// without guessing from the value.
enum class ColumnKind {
  Key,       // engine-assigned increasing integer
  Integer,   // whole number
  Text,      // character text
  Money,     // BIGINT ten-thousandths (amounts, areas, standards, ratios)
  Date,      // ISO text yyyy-mm-dd
  DateTime,  // ISO text yyyy-mm-dd hh:mm:ss
  Flag,      // SMALLINT 0/1
};

}  // namespace hc
