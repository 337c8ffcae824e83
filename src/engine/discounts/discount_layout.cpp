/*
 * Builds the discount import's layout once, on the first call, for the staged-import code. It
 * holds the workbook columns and their kinds, the address key, the three check groups with their
 * SQL, the payment lock and the tables the import writes.
 */
#include "engine/discounts/discount_layout.h"

namespace hc {

const ImportLayout& discountLayout() {
  static const ImportLayout layout = [] {
    ImportLayout l;
    l.table = u"优惠减免临时表"_qs;
    l.keyLetters = u"E"_qs;
    l.columns = {{u"A"_qs, u"客户姓名"_qs, CellKind::Text},
                 {u"B"_qs, u"优惠比例"_qs, CellKind::Money},
                 {u"C"_qs, u"优惠金额"_qs, CellKind::Money},
                 {u"D"_qs, u"减免金额"_qs, CellKind::Money},
                 {u"E"_qs, u"联系地址"_qs, CellKind::Text}};
    l.rowNumberColumn = u"EXCEL编号"_qs;
    l.checks = {
        {u"地址"_qs, u"联系地址不存在"_qs, u"not exists (select 1 from 客户资料 c where c.联系地址=s.联系地址)"_qs},
        {u"年度"_qs, u"不是当前年度导入的数据"_qs, u"s.减免年度<>:交费年度"_qs},
        {u"重复"_qs, u"联系地址出现了不止一次"_qs,
         u"(select count(*) from 优惠减免临时表 t where t.操作人=s.操作人 and t.已生成=0 and t.联系地址=s.联系地址)>1"_qs},
    };
    l.lock = LockKey::Payment;
    l.bookedTables = {u"欠费明细表"_qs, u"客户资料"_qs};
    // 优惠设置
    l.rightColumn = 1;
    l.rightPosition = 15;
    return l;
  }();
  return layout;
}

}  // namespace hc
