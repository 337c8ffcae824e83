/*
 * Holds three fixed column tables for the customer-list grids and applies one of them to a
 * DataGrid. Each table is a function-local static that is built on the first call and returned by
 * reference, so all callers share one list. applyListColumns walks a table in order. It collects
 * every field for the visible set, sets a title only where an entry has one, and collects the
 * fields marked for summing into the footer.
 */
#include "gui/customerlist/kehu_list_columns.h"

#include "gui/widgets/data_grid.h"

namespace hc {
namespace {

// Kept to one letter so the tables read as rows. Any entry whose third value is S has its field
// passed to setFooterSumColumns.
constexpr bool S = true;  // summed in the footer

}  // namespace

const QList<ListGridColumn>& currentListColumns() {
  // Each brace fills field, title and sum in that order, and {} leaves the title null. For
  // example, {u"热费金额", u"应收年费", S} shows field 热费金额 under the title 应收年费 and sums it in the
  // footer.
  static const QList<ListGridColumn> columns{
      {u"是否欠费"},       {u"客户类型"},           {u"客户姓名"},
      {u"手工编码", u"缴费卡号"},                   {u"客户地区", u"供热站"},
      {u"小区名称"},       {u"大楼名称", u"楼号"},  {u"单元"},
      {u"楼层"},           {u"房间号"},             {u"联系电话"},
      {u"手机号码"},       {u"供热面积", {}, S},    {u"供热标准"},
      {u"当前状态"},       {u"热费金额", u"应收年费", S},
      {u"优惠比例"},       {u"优惠金额", {}, S},    {u"减免金额", {}, S},
      {u"开户减免"},       {u"滞纳金", {}, S},      {u"应收停供费", {}, S},
      {u"应收撤网费", {}, S}, {u"应收占网费", {}, S}, {u"已缴费用", {}, S},
      {u"备用1", u"备注"}, {u"最后缴纳日期"},       {u"身份证号"},
      {u"建筑面积", {}, S}, {u"建筑换算供热比例"},   {u"联系地址"},
      {u"新开户"},         {u"开户费"},             {u"客户单位"},
      {u"其他信息"},       {u"物业费减免", {}, S},  {u"物业费单价"},
      {u"物业费总额", {}, S}, {u"物业费已收", {}, S},
  };
  return columns;
}

const QList<ListGridColumn>& historyListColumns() {
  // Compared with the current-year table, 应收撤网费 and 应收占网费 appear here without S, so the archive
  // footer does not sum them.
  static const QList<ListGridColumn> columns{
      {u"是否欠费"},       {u"年度"},               {u"客户姓名"},
      {u"手工编码", u"缴费卡号"},                   {u"客户地区", u"供热站"},
      {u"小区名称"},       {u"大楼名称"},           {u"单元"},
      {u"楼层"},           {u"房间号"},             {u"联系地址"},
      {u"联系电话"},       {u"手机号码"},           {u"客户单位"},
      {u"供热面积", {}, S}, {u"供热标准"},          {u"当前状态"},
      {u"热费金额", u"应收年费", S},                {u"优惠金额", {}, S},
      {u"减免金额", {}, S}, {u"滞纳金", {}, S},     {u"开户减免"},
      {u"应收停供费", {}, S}, {u"应收撤网费"},      {u"应收占网费"},
      {u"已缴费用", {}, S}, {u"新开户"},            {u"开户费"},
      {u"备用1", u"备注"}, {u"最后缴纳日期"},       {u"客户类型"},
      {u"身份证号"},       {u"其他信息"},
  };
  return columns;
}

// The per-region summary: every column after 客户地区 is summed.
const QList<ListGridColumn>& summaryListColumns() {
  static const QList<ListGridColumn> columns{
      {u"客户地区"},          {u"总户数", {}, S},     {u"总面积", {}, S},
      {u"总应收金额", u"总供暖年费", S},              {u"应收停供费", {}, S},
      {u"应收占网费", {}, S}, {u"减免金额", {}, S},   {u"总优惠金额", {}, S},
      {u"滞纳金", {}, S},     {u"已收热费", {}, S},   {u"应收物业费", {}, S},
      {u"物业费减免", {}, S}, {u"已收物业费", {}, S}, {u"总欠费金额", {}, S},
      {u"已收费用", u"已收总金额", S},
  };
  return columns;
}

// grid is dereferenced without a check, so it must point to a live grid.
void applyListColumns(DataGrid* grid, const QList<ListGridColumn>& columns) {
  QStringList fields, sums;
  for (const ListGridColumn& c : columns) {
    const QString field = QString::fromUtf16(c.field);
    fields.append(field);
    // A null title skips the call, so only entries with a second value get a title.
    if (c.title) grid->setColumnTitle(field, QString::fromUtf16(c.title));
    if (c.sum) sums.append(field);
  }
  // Both lists are set once, after the loop, in table order. Columns the grid had before but that
  // are absent here are not passed on.
  grid->setVisibleColumns(fields);
  grid->setFooterSumColumns(sums);
}

}  // namespace hc
