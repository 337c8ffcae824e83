/*
 * Defines the right categories and how a stored right text grants functions. Each of the session's
 * nine right fields is a string with one character per function of its category, in the category's
 * order. A position is granted unless its character is '0', and positions outside the text count
 * as granted. rightGuards pairs a column and position with a window and control name, for callers
 * that enable or hide controls by right.
 */
#include "engine/access/rights.h"

#include "engine/core/session.h"

namespace hc {

const QList<RightCategory>& rightCategories() {
  // Each entry gives the caption, the right column in 登陆 and the function names in position order:
  // 区域设置 is position 1 of column 1.
  static const QList<RightCategory> categories{
      {u"基础数据"_qs, 1,
       {u"区域设置"_qs, u"客户资料查看"_qs, u"客户类型设置"_qs, u"保存旧收费年度"_qs, u"创建新收费年度"_qs,
        u"数据初始化"_qs, u"当年客户资料修改"_qs, u"历史客户资料修改"_qs, u"当年客户资料录入"_qs,
        u"历史客户资料录入"_qs, u"成批删除客户资料"_qs, u"删除新年度"_qs, u"收费截止日期更改"_qs,
        u"成批生成物业费"_qs, u"优惠设置"_qs, u"收费截止日期查看"_qs}},
      {u"业务管理"_qs, 2,
       {u"收费"_qs, u"优惠权限"_qs, u"面积变更权限"_qs, u"收费记录删除"_qs, u"欠费记录删除"_qs, u"新开户删除"_qs,
        u"减免权限"_qs, u"收款的收款日期"_qs}},
      {u"查询统计"_qs, 3,
       {u"收费明细查询"_qs, u"当前所有交费用户"_qs, u"当前所有欠费用户"_qs, u"当前所有停供用户"_qs,
        u"当前所有未联网用户"_qs, u"历史欠费查询"_qs}},
      {u"系统设置"_qs, 4, {u"修改密码"_qs, u"权限管理"_qs, u"系统设置"_qs}},
      {u"数据管理"_qs, 5, {u"数据备份"_qs, u"数据还原"_qs}},
      {u"帮助"_qs, 6, {u"帮助"_qs, u"关于"_qs}},
  };
  return categories;
}

namespace {

QString* rightField(Session& s, int column) {
  QString* fields[] = {&s.right1, &s.right2, &s.right3, &s.right4, &s.right5,
                       &s.right6, &s.right7, &s.right8, &s.right9};
  // A column outside 1 to 9 has no field, so rightText gives empty text and setRightText does
  // nothing.
  return column >= 1 && column <= 9 ? fields[column - 1] : nullptr;
}

}  // namespace

QString rightText(const Session& s, int column) {
  // The const_cast only shares the lookup; the field is read, never written.
  QString* field = rightField(const_cast<Session&>(s), column);
  return field ? *field : QString();
}

void setRightText(Session& s, int column, const QString& text) {
  if (QString* field = rightField(s, column)) *field = text;
}

bool grants(const QString& text, int position) {
  // For text "101", position 2 is refused, while position 4 (past the end) and position 0 are
  // granted; an empty text grants everything.
  return position < 1 || position > text.size() || text[position - 1] != u'0';
}

bool hasRight(const Session& s, int column, int position) { return grants(rightText(s, column), position); }

const QList<RightGuard>& rightGuards() {
  static const QString main = u"TFmain"_qs;
  static const QString status = u"TFgenggai_zhuangtai"_qs;
  // Each guard is column, position, window and control name; one right may guard several controls.
  static const QList<RightGuard> guards{
      {1, 1, main, u"N5"_qs},   {1, 1, main, u"SpeedButton4"_qs},
      {1, 2, main, u"N3"_qs},   {1, 2, main, u"SpeedButton3"_qs}, {1, 2, status, u"SpeedButton2"_qs},
      {1, 3, main, u"N31"_qs},  {1, 4, main, u"N11"_qs},          {1, 5, main, u"N4"_qs},
      {1, 6, main, u"N21"_qs},  {1, 12, main, u"N26"_qs},         {1, 14, main, u"N50"_qs},
      {1, 15, main, u"N45"_qs}, {1, 16, main, u"N37"_qs},
      // A new lookup code is an edit of the current year's customer (当年客户资料修改).
      {1, 7, status, u"renewLookupCodeButton"_qs},
      {2, 1, main, u"N7"_qs},   {2, 1, main, u"SpeedButton2"_qs}, {2, 1, status, u"SpeedButton1"_qs},
      {3, 1, main, u"N17"_qs},  {3, 1, main, u"SpeedButton5"_qs},
      {3, 2, main, u"N12"_qs},  {3, 3, main, u"N13"_qs},          {3, 4, main, u"N14"_qs},
      {3, 5, main, u"N15"_qs},  {3, 6, main, u"N16"_qs},
      {4, 1, main, u"N23"_qs},  {4, 2, main, u"N18"_qs},          {4, 3, main, u"N2"_qs},
      {5, 1, main, u"N24"_qs},  {5, 2, main, u"N25"_qs},
      {6, 1, main, u"N28"_qs},  {6, 2, main, u"N22"_qs},
      // The SMS windows, until they have a right of their own.
      {kRightsManagementColumn, kRightsManagementPosition, main, u"N29"_qs},
      {kRightsManagementColumn, kRightsManagementPosition, main, u"N30"_qs},
      {kRightsManagementColumn, kRightsManagementPosition, main, u"N32"_qs},
      // 自助OEM renames the firm on every window and receipt.
      {kRightsManagementColumn, kRightsManagementPosition, main, u"SpeedButton6"_qs},
  };
  return guards;
}

QString rightTextFromTicks(const QList<bool>& ticks) {
  QString text;
  // One character per tick, in function order: true, false, true gives "101".
  for (bool t : ticks) text.append(t ? u'1' : u'0');
  return text;
}

}  // namespace hc
