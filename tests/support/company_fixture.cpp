/*
 * Fills a test database with a small, fixed heating company: regions, districts, buildings, units,
 * two charge years, thirteen households and one payment. Each entry of kHouseholds is bound into a
 * single insert text twice. The first copy goes to the current customer table and the second, with
 * changed status, arrears and name, to the 2025 archive. s and addressOf turn the table's UTF-16
 * literals into the bound values.
 */
#include "company_fixture.h"

#include "platform/db/database.h"

namespace hc::test {
namespace {

struct Household {
  const char16_t* region;
  const char16_t* district;
  const char16_t* building;
  const char16_t* unit;
  const char16_t* room;
  const char16_t* name;
  const char16_t* status;
  const char16_t* owing;
  // For example, 800000 stands for 80.0000.
  qint64 area;  // ten-thousandths
  const char16_t* card;
  const char16_t* mobile;
};

// The order matters: the loop counter follows it, so the first row gets phone 0451-1 and ID
// 23010001.
const Household kHouseholds[] = {
    {u"一区", u"幸福小区", u"1号楼", u"1单元", u"101", u"张三", u"使用", u"是", 800000, u"K0001", u"13800000001"},
    {u"一区", u"幸福小区", u"1号楼", u"1单元", u"102", u"李四", u"使用", u"否", 900000, u"K0002", u"13800000002"},
    {u"一区", u"幸福小区", u"1号楼", u"1单元", u"201", u"王五", u"停供", u"否", 700000, u"K0003", u""},
    {u"一区", u"幸福小区", u"1号楼", u"1单元", u"202", u"赵六", u"停供", u"是", 700000, u"K0004", u""},
    {u"一区", u"幸福小区", u"1号楼", u"2单元", u"101", u"孙七", u"占用", u"否", 600000, u"K0005", u""},
    {u"一区", u"幸福小区", u"1号楼", u"2单元", u"102", u"周八", u"占用", u"是", 600000, u"K0006", u""},
    {u"一区", u"幸福小区", u"1号楼", u"2单元", u"201", u"吴九", u"撤网户", u"否", 500000, u"K0007", u""},
    {u"一区", u"幸福小区", u"1号楼", u"2单元", u"202", u"郑十", u"撤网户", u"是", 500000, u"K0008", u""},
    {u"一区", u"幸福小区", u"1号楼", u"2单元", u"301", u"钱一", u"未联网", u"否", 400000, u"K0009", u""},
    {u"一区", u"幸福小区", u"1号楼", u"2单元", u"302", u"冯二", u"未签协议", u"否", 400000, u"K0010", u""},
    {u"一区", u"幸福小区", u"2号楼", u"1单元", u"101", u"O'Neil", u"使用", u"否", 1000000, u"K%11", u"13900000011"},
    {u"一区", u"和平小区", u"A座", u"1单元", u"101", u"百分%之", u"使用", u"是", 1100000, u"K0012", u""},
    {u"二区", u"光明小区", u"5号楼", u"1单元", u"101", u"陈一", u"使用", u"否", 1200000, u"K0013", u""},
};

QString s(const char16_t* t) { return QString::fromUtf16(t); }

// Gives for example "幸福小区 1号楼-1单元-102", the same form the payment row uses to find 李四.
QString addressOf(const Household& h) {
  return s(h.district) + u' ' + s(h.building) + u'-' + s(h.unit) + u'-' + s(h.room);
}

}  // namespace

void fillSmallCompany(Database& db) {
  // The rows are inserted out of sort order, so only 排序编号 puts 一区 first.
  db.exec(u"insert into 区域 (区域, 排序编号) values ('二区', 2), ('一区', 1)"_qs);
  db.exec(u"insert into 小区信息 (供热站, 小区名称) values ('一区', '幸福小区'), ('一区', '和平小区'), ('二区', '光明小区')"_qs);
  db.exec(u"insert into 大楼信息 (供热站, 小区名称, 大楼名称) values ('一区', '幸福小区', '1号楼'), "
          "('一区', '幸福小区', '2号楼'), ('一区', '和平小区', 'A座'), ('二区', '光明小区', '5号楼')"_qs);
  // Only 1号楼 gets units; the other buildings have none.
  db.exec(u"insert into 单元信息 (供热站, 小区名称, 大楼名称, 单元名称) values "
          "('一区', '幸福小区', '1号楼', '1单元'), ('一区', '幸福小区', '1号楼', '2单元')"_qs);
  db.exec(u"insert into 收费年度 (收费年度, 收费截止日期) values ('2025', '2025-12-31'), ('2026', '2026-12-31')"_qs);
  db.exec(u"update 当前收费年度 set 当前收费年度='2026'"_qs);

  // %1 is the table, %2 an extra column and %3 its value. 供热标准 is fixed at 250000 for every
  // household.
  const QString insert =
      u"insert into %1 (客户类型, 客户地区, 小区名称, 大楼名称, 单元, 楼层, 房间号, 客户姓名, 联系地址, 当前状态, "
      "是否欠费, 供热面积, 供热标准, 热费金额, 应收停供费, 应收撤网费, 应收占网费, 优惠金额, 减免金额, 手工编码, "
      "手机号码, 联系电话, 身份证号%2) values (:类型, :地区, :小区, :楼, :单元, :楼层, :房间, :姓名, :地址, :状态, "
      ":欠费, :面积, 250000, :热费, 0, 0, 0, 0, 0, :卡号, :手机, :电话, :身份证%3)"_qs;
  int i = 0;
  for (const Household& h : kHouseholds) {
    ++i;
    // Area chooses the customer type: 张三 at 800000 is 居民, 王五 at 700000 is 商户. The floor is the
    // room's first character, so "201" gives "2".
    QVariantMap p{{u"类型"_qs, h.area >= 800000 ? u"居民"_qs : u"商户"_qs},
                  {u"地区"_qs, s(h.region)},   {u"小区"_qs, s(h.district)}, {u"楼"_qs, s(h.building)},
                  {u"单元"_qs, s(h.unit)},     {u"楼层"_qs, s(h.room).left(1)}, {u"房间"_qs, s(h.room)},
                  {u"姓名"_qs, s(h.name)},     {u"地址"_qs, addressOf(h)},  {u"状态"_qs, s(h.status)},
                  {u"欠费"_qs, s(h.owing)},    {u"面积"_qs, h.area},
                  {u"热费"_qs, h.area * 25},   // area × 25.0000 yuan
                  {u"卡号"_qs, s(h.card)},     {u"手机"_qs, s(h.mobile)}, {u"电话"_qs, u"0451-%1"_qs.arg(i)},
                  {u"身份证"_qs, u"2301%1"_qs.arg(i, 4, 10, QChar(u'0'))}};
    // Empty %2 and %3 leave the column list as it is.
    db.exec(insert.arg(u"客户资料"_qs, QString(), QString()), p);
    // Last year everybody owed and was in use, with a different name.
    p[u"状态"_qs] = u"使用"_qs;
    p[u"欠费"_qs] = u"是"_qs;
    p[u"姓名"_qs] = s(h.name) + u"(旧)"_qs;
    // The same map is bound again with the archive's extra 年度 column set to '2025'.
    db.exec(insert.arg(u"历史客户资料"_qs, u", 年度"_qs, u", '2025'"_qs), p);
  }
  // 李四 paid this year; 王五 is marked not owing but has no payment.
  db.exec(u"insert into 交费明细表 (联系地址, 客户姓名, 交费年度, 费用名称, 交费金额, 交费日期, 流水号, 流水号2) values "
          "(:地址, '李四', '2026', '供暖年费', 225000000, '2026-11-20', '0000001', 1)"_qs,
          {{u"地址"_qs, u"幸福小区 1号楼-1单元-102"_qs}});
}

}  // namespace hc::test
