#pragma once

#include "engine/customerlist/batch_tools.h"

namespace hc {

class Database;
struct Session;

// 停供客户成批转为使用, offered only while no charge year is current: every
// stopped customer ("停供") is set to "使用", his heating fee recomputed from
// area and standard by the fee rule (heatingFee, the session's rounding mode)
// and his stop fee cleared; customers in other states are untouched. One
// statement; rows gives the customers changed.
BatchResult reactivateStoppedCustomers(Database& db, const Session& s);

}  // namespace hc
