#include "engine/core/schema.h"

namespace hc {
namespace {

ColumnDef key(const char16_t* n) { return {QString::fromUtf16(n), ColumnKind::Key}; }
ColumnDef text(const char16_t* n, int width = 50) { return {QString::fromUtf16(n), ColumnKind::Text, width}; }
ColumnDef money(const char16_t* n) { return {QString::fromUtf16(n), ColumnKind::Money}; }
ColumnDef integer(const char16_t* n) { return {QString::fromUtf16(n), ColumnKind::Integer}; }
ColumnDef date(const char16_t* n) { return {QString::fromUtf16(n), ColumnKind::Date, 10}; }
ColumnDef dateTime(const char16_t* n) { return {QString::fromUtf16(n), ColumnKind::DateTime, 19}; }
ColumnDef flag(const char16_t* n) { return {QString::fromUtf16(n), ColumnKind::Flag}; }

IndexDef index(const char16_t* name, QStringList columns) { return {QString::fromUtf16(name), columns}; }
IndexDef uniqueIndex(const char16_t* name, QStringList columns) {
  return {QString::fromUtf16(name), columns, true};
}

// The customer columns shared by the current year and the archive, in their order.
QList<ColumnDef> customerColumns() {
  return {
      text(u"客户类型"),    text(u"客户地区"),      text(u"联系电话", 100), text(u"客户姓名"),
      text(u"客户单位"),    text(u"身份证号"),      text(u"联系地址", 255), text(u"小区域"),
      text(u"备用1"),       money(u"供热面积"),     money(u"供热标准"),     money(u"热费金额"),
      text(u"小区名称"),    text(u"大楼名称"),      text(u"当前状态"),      text(u"单元"),
      text(u"楼层"),        text(u"房间号"),        text(u"是否欠费"),      text(u"新开户"),
      date(u"开户日期"),    money(u"优惠比例"),     money(u"开户费"),       text(u"是否欠开户费", 10),
      money(u"建筑面积"),   money(u"建筑换算供热比例"), money(u"应收停供费"), money(u"应收撤网费"),
      money(u"应收占网费"), money(u"优惠金额"),     money(u"减免金额"),     text(u"其他信息", 255),
      text(u"手工编码"),    date(u"最后缴纳日期"),  money(u"已缴费用"),     text(u"手机号码"),
      money(u"开户减免"),   money(u"滞纳金"),       money(u"开户滞纳金"),   money(u"物业费减免"),
  };
}

QList<TableDef> buildTables() {
  const auto M = SchemaLocation::Main;
  const auto S = SchemaLocation::Scratch;
  QList<TableDef> t;

  QList<ColumnDef> current{key(u"Id")};
  current += customerColumns();
  current += {money(u"物业费单价"), money(u"物业费总额"), money(u"物业费已收")};
  t.append({u"客户资料"_qs, M, current,
            {uniqueIndex(u"客户资料_地址", {u"联系地址"_qs}),
             index(u"客户资料_区域", {u"客户地区"_qs, u"小区名称"_qs, u"大楼名称"_qs, u"单元"_qs}),
             index(u"客户资料_卡号", {u"手工编码"_qs}), index(u"客户资料_姓名", {u"客户姓名"_qs}),
             index(u"客户资料_状态", {u"当前状态"_qs})},
            50});

  QList<ColumnDef> archived = customerColumns();
  archived += {money(u"物业费已收"), text(u"年度", 10)};
  t.append({u"历史客户资料"_qs, M, archived,
            {index(u"历史客户资料_地址年度", {u"联系地址"_qs, u"年度"_qs}),
             index(u"历史客户资料_年度区域", {u"年度"_qs, u"客户地区"_qs, u"小区名称"_qs, u"大楼名称"_qs})}});

  t.append({u"欠费明细表"_qs, M,
            {key(u"编号"), text(u"联系地址", 255), text(u"客户姓名"), text(u"客户地区"), text(u"小区名称"),
             text(u"客户类型"), text(u"交费年度", 10), text(u"费用名称"), money(u"费用金额"),
             money(u"欠费金额"), money(u"供热面积"), money(u"供热标准"), money(u"滞纳金"),
             money(u"上次收取滞纳金"), money(u"减免金额"), money(u"优惠金额"), money(u"优惠比例")},
            {// An item of an address, year and fee name is found here by every
             // condition naming all three: the planner prefers the index that
             // matches more of them even without statistics, where a tie with
             // 年度费用 made it walk every item of the year for each address.
             index(u"欠费明细表_地址年度费用", {u"联系地址"_qs, u"交费年度"_qs, u"费用名称"_qs}),
             // Covers the year's items by fee name, and the sums of a year per address.
             index(u"欠费明细表_年度费用", {u"交费年度"_qs, u"费用名称"_qs})}});

  t.append({u"交费明细表"_qs, M,
            {key(u"编号"), text(u"联系地址", 255), text(u"客户姓名"), text(u"联系电话", 200),
             text(u"客户地区"), text(u"小区名称"), text(u"大楼名称"), text(u"客户类型"),
             text(u"交费年度", 10), text(u"费用名称"), money(u"交费金额"), date(u"交费日期"),
             money(u"费用金额"), money(u"欠费金额"), money(u"供热面积"), money(u"供热标准"),
             money(u"优惠比例"), money(u"优惠金额"), money(u"减免金额"), money(u"滞纳罚金"),
             text(u"收费备注", 255), text(u"操作员"), text(u"收费员"), text(u"发票号"), text(u"流水号", 20),
             integer(u"流水号2"), text(u"红字反冲", 10), money(u"现金"), money(u"银行卡"), money(u"转账"),
             money(u"汇款"), money(u"支票"), money(u"协议增加"), money(u"计量退减")},
            {uniqueIndex(u"交费明细表_流水号2", {u"流水号2"_qs}),
             index(u"交费明细表_地址年度", {u"联系地址"_qs, u"交费年度"_qs}),
             index(u"交费明细表_日期", {u"交费日期"_qs}),
             // Finds an imported payment's invoice number already in the ledger.
             index(u"交费明细表_发票号", {u"发票号"_qs}),
             // Covers the sums of a year per address (data verification).
             index(u"交费明细表_年度地址金额", {u"交费年度"_qs, u"联系地址"_qs, u"交费金额"_qs}),
             // Covers the district summary of a year: its sums need no table row.
             index(u"交费明细表_年度区域金额", {u"交费年度"_qs, u"客户地区"_qs, u"小区名称"_qs, u"交费金额"_qs})}});

  t.append({u"收费年度"_qs, M,
            {text(u"收费年度", 10), date(u"收费截止日期"), date(u"开始供暖时间"), date(u"结束供暖时间"),
             date(u"物业收费开始日期"), date(u"物业收费结束日期")},
            {uniqueIndex(u"收费年度_年度", {u"收费年度"_qs})}});
  t.append({u"当前收费年度"_qs, M, {text(u"当前收费年度", 10)}, {}});
  t.append({u"区域"_qs, M, {text(u"区域"), integer(u"排序编号")}, {uniqueIndex(u"区域_名称", {u"区域"_qs})}});
  t.append({u"小区信息"_qs, M, {text(u"供热站"), text(u"小区名称")},
            {uniqueIndex(u"小区信息_名称", {u"供热站"_qs, u"小区名称"_qs})}});
  t.append({u"大楼信息"_qs, M, {text(u"供热站"), text(u"小区名称"), text(u"大楼名称")},
            {uniqueIndex(u"大楼信息_名称", {u"供热站"_qs, u"小区名称"_qs, u"大楼名称"_qs})}});
  t.append({u"单元信息"_qs, M, {text(u"供热站"), text(u"小区名称"), text(u"大楼名称"), text(u"单元名称")},
            {uniqueIndex(u"单元信息_名称", {u"供热站"_qs, u"小区名称"_qs, u"大楼名称"_qs, u"单元名称"_qs})}});
  t.append({u"客户类型"_qs, M,
            {text(u"客户类型"), money(u"热费标准"), money(u"开户费单价"), money(u"物业费标准")},
            {index(u"客户类型_名称", {u"客户类型"_qs})}});
  t.append({u"供热标准"_qs, M, {money(u"供热标准")}, {}});
  t.append({u"收费其他设置"_qs, M,
            {text(u"开户费", 10), text(u"停供费", 10), text(u"撤网费", 10), text(u"占用费", 10),
             text(u"计算精度", 10), text(u"收据样式", 10), text(u"换算比例公式", 10), money(u"建筑换算供热比例"),
             text(u"开户费不同客户类型单价", 10), text(u"收费后报表选择", 10), money(u"开户费价格"),
             money(u"开户费固定金额"), money(u"停供费比率"), money(u"停供费金额"), money(u"撤网费比率"),
             money(u"占用费比率"), text(u"连续停供提醒", 10), text(u"收款方式", 10)},
            {}});
  // The largest serial number ever drawn, so a number stays used after its payment row is deleted.
  t.append({u"流水号计数"_qs, M, {text(u"计数名称"), integer(u"已用流水号")},
            {uniqueIndex(u"流水号计数_名称", {u"计数名称"_qs})}});
  // Every workbook row an import booked, known by the import, the workbook's
  // content (SHA-256) and the row: the same file again books nothing twice,
  // whoever runs it and however the scratch tables were cleared meanwhile.
  t.append({u"导入登记"_qs, M,
            {text(u"导入类型"), text(u"文件摘要", 64), integer(u"excel编号"), text(u"文件名称", 255), text(u"操作人"),
             dateTime(u"导入时间")},
            {uniqueIndex(u"导入登记_行", {u"导入类型"_qs, u"文件摘要"_qs, u"excel编号"_qs})}});
  // Settings shared by every workstation, one row per name (the maintenance password's hash).
  t.append({u"系统设置"_qs, M, {text(u"设置名称"), text(u"设置值", 255)},
            {uniqueIndex(u"系统设置_名称", {u"设置名称"_qs})}});
  t.append({u"滞纳金公式"_qs, M, {text(u"公式类型"), money(u"百分比")}, {}});
  t.append({u"优惠设置"_qs, M, {text(u"客户类型"), money(u"优惠比率"), date(u"截止日期")},
            {index(u"优惠设置_类型", {u"客户类型"_qs, u"截止日期"_qs})}});
  t.append({u"每日结账记录"_qs, M, {date(u"结账日期")}, {index(u"每日结账记录_日期", {u"结账日期"_qs})}});
  t.append({u"预收剩余表"_qs, M,
            {text(u"联系地址", 255), text(u"客户姓名"), text(u"手工编码"), text(u"客户单位"), text(u"联系电话", 100),
             text(u"换热站"), text(u"小区名称"), text(u"大楼名称"), text(u"房间号码"), money(u"剩余金额")},
            {uniqueIndex(u"预收剩余表_地址", {u"联系地址"_qs})}});
  // What the new year's prepayment offset took from each balance, so deleting the year gives it back.
  t.append({u"预收冲减记录"_qs, M,
            {key(u"编号"), text(u"联系地址", 255), text(u"交费年度", 10), integer(u"项目编号"), text(u"费用名称"),
             money(u"冲减金额")},
            {index(u"预收冲减记录_年度地址", {u"交费年度"_qs, u"联系地址"_qs}),
             index(u"预收冲减记录_年度项目", {u"交费年度"_qs, u"项目编号"_qs})}});
  // Every other way an item's arrears were lowered without a payment row (the
  // card import's surcharges, refunds and reductions), so recomputing an item
  // keeps them; 流水号2 names the payment it came with.
  t.append({u"欠费调整记录"_qs, M,
            {key(u"编号"), text(u"联系地址", 255), text(u"交费年度", 10), text(u"费用名称"), money(u"调整金额"),
             text(u"调整类型"), integer(u"流水号2"), text(u"操作员"), dateTime(u"调整时间")},
            {index(u"欠费调整记录_年度地址", {u"交费年度"_qs, u"联系地址"_qs}),
             index(u"欠费调整记录_流水号", {u"流水号2"_qs})}});
  // The columns of each customer row that creating a new year overwrites, as
  // they were before, so deleting that year gives them back.
  t.append({u"新年度前客户资料"_qs, M,
            {text(u"年度", 10), integer(u"Id"), money(u"减免金额"), money(u"优惠比例"), money(u"优惠金额"),
             money(u"已缴费用"), money(u"开户减免"), money(u"滞纳金"), money(u"开户滞纳金"), date(u"最后缴纳日期"),
             money(u"开户费"), money(u"应收停供费"), text(u"是否欠费"), text(u"是否欠开户费", 10)},
            {index(u"新年度前客户资料_年度", {u"年度"_qs, u"Id"_qs})}});
  // The late fee that accrues on choosing a customer (rule B), per item: the
  // arrears it counts on and what it left, so choosing again recognises its
  // own late fee and does not charge late fee on it.
  t.append({u"滞纳金计提记录"_qs, M,
            {integer(u"欠费编号"), money(u"计提基数"), money(u"计提后欠费"), money(u"计提后滞纳金")},
            {uniqueIndex(u"滞纳金计提记录_欠费", {u"欠费编号"_qs})}});
  // An item that its recomputed late fee settled without a payment: its last
  // figures, which no payment row carries, for an undo that brings it back.
  // 流水号2 is the item's last standing payment then (0: none).
  t.append({u"结清欠费记录"_qs, M,
            {text(u"联系地址", 255), text(u"交费年度", 10), text(u"费用名称"), money(u"减免金额"), money(u"优惠金额"),
             money(u"优惠比例"), money(u"滞纳金"), integer(u"流水号2")},
            {uniqueIndex(u"结清欠费记录_项目", {u"联系地址"_qs, u"交费年度"_qs, u"费用名称"_qs})}});
  t.append({u"面积变更记录"_qs, M,
            {text(u"姓名"), text(u"联系地址", 255), money(u"变更前面积"), money(u"变更后面积"), money(u"变更面积"),
             text(u"变更年度", 10), dateTime(u"变更日期"), text(u"备注", 255), key(u"Id")},
            {index(u"面积变更记录_地址", {u"联系地址"_qs}), index(u"面积变更记录_年度", {u"变更年度"_qs})}});
  // A household's lookup code, only as its salted hash (engine/lookup/lookup_code_hash.h).
  t.append({u"查询码"_qs, M, {text(u"联系地址", 255), text(u"摘要", 255), dateTime(u"生成时间")},
            {uniqueIndex(u"查询码_地址", {u"联系地址"_qs})}});
  t.append({u"登陆"_qs, M,
            {key(u"id"), text(u"用户"), text(u"密码", 255), text(u"权限"), text(u"right1", 100),
             text(u"right2", 100), text(u"right3", 100), text(u"right4", 100), text(u"right5", 100),
             text(u"right6", 100), text(u"right7", 100), text(u"right8", 100), text(u"right9", 100)},
            {uniqueIndex(u"登陆_名称", {u"用户"_qs})}});
  t.append({u"运行日志"_qs, M, {text(u"用户名"), text(u"行为"), dateTime(u"操作时间"), text(u"备注", 500)},
            {index(u"运行日志_时间", {u"操作时间"_qs})}});
  t.append({u"短信帐户"_qs, M, {text(u"用户名"), text(u"密码", 255), text(u"网关")}, {}});
  t.append({u"fasongneirong"_qs, M,
            {key(u"zdid"), text(u"neirong", 1000), text(u"shouji"), text(u"xingming"), dateTime(u"fssj"),
             flag(u"fasongwanbi"), text(u"zt", 255),
             // The sender that took the row and when: a row is sent by one sender only.
             text(u"认领人"), dateTime(u"认领时间")},
            {index(u"fasongneirong_待发", {u"fasongwanbi"_qs, u"zdid"_qs}),
             // Finds the unclaimed rows (认领时间 null) in queue order.
             index(u"fasongneirong_认领", {u"认领时间"_qs, u"zdid"_qs})}});
  t.append({u"版本号"_qs, M, {text(u"版本号", 55)}, {}});
  t.append({u"产品列表"_qs, M, {key(u"id"), text(u"名称")}, {}});

  // Staging tables of the imports; 操作人 keeps workstations' rows apart, 已生成 marks
  // the rows applied, 读取错误 says why a cell could not be read.
  t.append({u"收费临时表"_qs, M,
            {text(u"客户姓名"), money(u"交费金额"), date(u"交费日期"), text(u"客户地区"), text(u"收费备注", 255),
             text(u"费用名称"), text(u"操作员"), text(u"发票号"), text(u"联系地址", 255), text(u"操作人"),
             integer(u"excel编号"), text(u"小区名称"), text(u"大楼名称"), text(u"客户类型"), text(u"读取错误", 255),
             flag(u"已生成"), text(u"文件摘要", 64), text(u"文件名称", 255),
             // Worked out when the rows are checked: the item the row pays,
             // what the rows on that item add up to with this one, and the
             // customer of the address (Id).
             integer(u"欠费编号"), money(u"累计"), integer(u"客户编号")},
            {index(u"收费临时表_操作人", {u"操作人"_qs}), index(u"收费临时表_行", {u"操作人"_qs, u"excel编号"_qs})},
            // Each staged row is rewritten twice (checked, applied): room for both versions on its page.
            30});
  t.append({u"欠费临时表"_qs, M,
            {text(u"客户姓名"), money(u"欠费金额"), text(u"欠费年度", 10), text(u"客户地区"), text(u"欠费备注", 255),
             text(u"费用名称"), text(u"操作员"), text(u"联系地址", 255), text(u"操作人"), integer(u"excel编号"),
             text(u"小区名称"), text(u"大楼名称"), text(u"客户类型"), money(u"收费标准"), money(u"面积"),
             text(u"读取错误", 255), flag(u"已生成"), text(u"文件摘要", 64), text(u"文件名称", 255)},
            {index(u"欠费临时表_操作人", {u"操作人"_qs}), index(u"欠费临时表_行", {u"操作人"_qs, u"excel编号"_qs})}});
  t.append({u"优惠减免临时表"_qs, M,
            {text(u"客户姓名"), money(u"优惠比例"), money(u"优惠金额"), money(u"减免金额"), text(u"减免年度", 10),
             text(u"联系地址", 255), text(u"操作人"), integer(u"EXCEL编号"), flag(u"已生成")},
            {index(u"优惠减免临时表_操作人", {u"操作人"_qs}), index(u"优惠减免临时表_地址", {u"联系地址"_qs})}});

  // The customer imports: one row per workbook row, the amounts already worked out.
  t.append({u"客户导入临时表"_qs, M,
            {text(u"客户姓名"), text(u"联系电话", 100), text(u"客户地区"), text(u"联系地址", 255), text(u"客户单位"),
             text(u"身份证号"), text(u"客户类型"), text(u"备用1"), money(u"供热面积"), money(u"供热标准"),
             money(u"热费金额"), text(u"当前状态"), text(u"小区名称"), text(u"大楼名称"), text(u"单元"), text(u"楼层"),
             text(u"房间号"), money(u"建筑面积"), money(u"建筑换算供热比例"), text(u"手工编码"), text(u"其他信息", 255),
             text(u"新开户"), money(u"开户费"), text(u"手机号码"), money(u"物业费单价"), money(u"物业费总额"),
             money(u"应收停供费"), money(u"应收撤网费"), money(u"应收占网费"), text(u"是否欠费"),
             text(u"是否欠开户费", 10), text(u"操作人"), integer(u"excel编号"), flag(u"已生成")},
            {index(u"客户导入临时表_操作人", {u"操作人"_qs, u"联系地址"_qs})}});
  t.append({u"历史客户导入临时表"_qs, M,
            {text(u"客户姓名"), text(u"联系电话", 100), text(u"客户地区"), text(u"联系地址", 255), text(u"客户单位"),
             text(u"身份证号"), text(u"客户类型"), text(u"备用1"), money(u"供热面积"), money(u"供热标准"),
             money(u"热费金额"), text(u"当前状态"), text(u"小区名称"), text(u"大楼名称"), text(u"单元"), text(u"楼层"),
             text(u"房间号"), money(u"建筑面积"), money(u"建筑换算供热比例"), text(u"年度", 10), text(u"手工编码"),
             text(u"其他信息", 255), money(u"欠费金额"), text(u"操作人"), integer(u"excel编号"), flag(u"已生成")},
            {index(u"历史客户导入临时表_操作人", {u"操作人"_qs, u"联系地址"_qs})}});

  // The workstation's scratch tables of summaries and imports.
  t.append({u"客户资料各区域汇总临时表"_qs, S,
            {text(u"客户地区"), integer(u"总户数"), money(u"总面积"), money(u"总应收金额"), money(u"总优惠金额"),
             money(u"总欠费金额"), money(u"减免金额"), money(u"应收停供费"), money(u"已收费用"), money(u"滞纳金"),
             money(u"应收占网费"), money(u"应收物业费"), money(u"物业费欠费"), money(u"已收物业费"),
             money(u"物业费减免"), money(u"已收热费")},
            {}});
  t.append({u"小区收费汇总临时表"_qs, S,
            {text(u"小区名称"), money(u"交费金额"), money(u"欠费金额"), money(u"应收金额")}, {}});
  t.append({u"已收面积百分比临时表"_qs, S,
            {text(u"小区名称"), money(u"已收面积"), money(u"总面积"), money(u"已收面积百分比")}, {}});
  t.append({u"青澜汇岩热力导入数据临时表"_qs, S,
            {text(u"用户编码"), text(u"用户名称"), text(u"联系地址", 255), money(u"收费面积"), money(u"单价"),
             money(u"应收金额"), money(u"协议增加"), money(u"计量退减"), money(u"减免金额"), money(u"实收金额"),
             text(u"发票号码"), text(u"发票张数"), integer(u"excel编号"), text(u"读取错误", 255), text(u"操作人"),
             flag(u"已生成"), text(u"文件摘要", 64), text(u"文件名称", 255)},
            {}});
  t.append({u"版本号"_qs, S, {text(u"版本号", 55)}, {}});
  return t;
}

QString columnType(const Dialect& dialect, const ColumnDef& c) {
  switch (c.kind) {
    case ColumnKind::Key: return dialect.keyType();
    case ColumnKind::Integer: return dialect.integerType();
    case ColumnKind::Money: return dialect.moneyType();
    case ColumnKind::Flag: return dialect.flagType() + QStringLiteral(" DEFAULT 0");
    case ColumnKind::Text:
    case ColumnKind::Date:
    case ColumnKind::DateTime: return dialect.textType(c.width);
  }
  return dialect.textType(c.width);
}

}  // namespace

const ColumnDef* TableDef::column(const QString& n) const {
  for (const ColumnDef& c : columns)
    if (c.name.compare(n, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

const QList<TableDef>& schemaTables() {
  static const QList<TableDef> tables = buildTables();
  return tables;
}

const TableDef* findTable(const QString& name) {
  for (const TableDef& t : schemaTables())
    if (t.location == SchemaLocation::Main && t.name == name) return &t;
  for (const TableDef& t : schemaTables())
    if (t.name == name) return &t;
  return nullptr;
}

ColumnKind columnKind(const QString& table, const QString& column) {
  const TableDef* t = findTable(table);
  const ColumnDef* c = t ? t->column(column) : nullptr;
  return c ? c->kind : ColumnKind::Text;
}

ColumnKind columnKind(const QString& column) {
  // Settings tables reuse fee names as yes/no texts; the data tables come first
  // in the declaration, so the first match is the data meaning.
  for (const TableDef& t : schemaTables())
    if (const ColumnDef* c = t.column(column)) return c->kind;
  return ColumnKind::Text;
}

QStringList createStatements(const Dialect& dialect, SchemaLocation location) {
  QStringList out;
  for (const TableDef& t : schemaTables()) {
    if (t.location != location) continue;
    QStringList columns;
    for (const ColumnDef& c : t.columns) columns.append(c.name + u' ' + columnType(dialect, c));
    const QString storage =
        dialect.isPostgres() && t.fillFactor > 0 ? QStringLiteral(" WITH (fillfactor=%1)").arg(t.fillFactor) : QString();
    out.append(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)%3")
                   .arg(t.name, columns.join(QStringLiteral(", ")), storage));
    for (const IndexDef& i : t.indexes)
      out.append(QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                     .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(), i.name, t.name,
                          i.columns.join(QStringLiteral(", "))));
  }
  return out;
}

}  // namespace hc
