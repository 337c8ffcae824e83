#pragma once

#include "engine/imports/staged_import.h"

namespace hc {

// The discount import's workbook and staging table (优惠减免临时表): A 客户姓名,
// B 优惠比例, C 优惠金额, D 减免金额, E 联系地址 (the key). Check groups:
// "地址" unknown addresses, "年度" rows of another year, "重复" an address twice.
const ImportLayout& discountLayout();

}  // namespace hc
