/*
 * Holds the fixed tables that name the main window's menu and tool bar: the menu headers, the
 * items under each header and the tool buttons, each with its caption. Each table is a
 * function-local static that is built on the first call and returned by reference, so all callers
 * share one list. Items point to their header by the header's object name. Headers and items are
 * kept in menu order, and tool buttons carry nullptr as their header.
 */
#include "gui/mainwindow/main_menu.h"

namespace hc {

const QList<MenuHeader>& mainMenuHeaders() {
  static const QList<MenuHeader> headers{
      {"N1", u"基础数据"}, {"N6", u"业务管理"}, {"N8", u"数据查询"}, {"N27", u"手机短信"},
      {"N9", u"系统管理"}, {"N19", u"数据管理"}, {"N10", u"帮助"},
  };
  return headers;
}

const QList<MenuEntry>& mainMenuEntries() {
  // Items of one header stand together, in the order they appear in that header's menu.
  static const QList<MenuEntry> entries{
      {"N1", "N43", u"视频教程"},           {"N1", "N5", u"区域设置"},
      {"N1", "N3", u"客户管理"},            {"N1", "N31", u"收费标准设置"},
      {"N1", "N11", u"保存旧收费年度"},     {"N1", "N4", u"创建新收费年度"},
      {"N1", "N26", u"删除新收费年度"},     {"N1", "N50", u"成批生成物业费"},
      {"N1", "N37", u"收费截止日期查看"},   {"N1", "N45", u"优惠设置"},
      {"N6", "N7", u"收费录入"},            {"N6", "N35", u"成批生成滞纳金"},
      {"N6", "N38", u"地址变更"},           {"N6", "N39", u"属性变更"},
      {"N6", "N49", u"其他费用成批导入"},   {"N6", "N47", u"未交费客户成批转为停供"},
      {"N6", "N48", u"青澜汇岩热力专用数据导入模块"},
      {"N8", "N17", u"收费明细查询"},       {"N8", "N41", u"小区收费汇总"},
      {"N8", "N42", u"日收费汇总"},         {"N8", "N12", u"当前年度所有交费用户"},
      {"N8", "N13", u"当前年度所有欠费用户"}, {"N8", "N14", u"当前年度所有停供用户"},
      {"N8", "N15", u"当前年度所有未联网用户"}, {"N8", "N16", u"历史年度欠费查询"},
      {"N8", "N34", u"新开户查询"},         {"N8", "N36", u"面积变更查询"},
      {"N8", "N46", u"预收费剩余查询"},
      {"N27", "N29", u"短信发送"},          {"N27", "N30", u"短信帐户设置"},
      {"N27", "N32", u"短信发送日志"},
      {"N9", "N2", u"系统设置"},            {"N9", "N23", u"修改密码"},
      {"N9", "N18", u"权限设置"},           {"N9", "N21", u"数据初始化"},
      {"N9", "N44", u"运行日志"},
      {"N19", "N24", u"数据备份"},          {"N19", "N25", u"数据恢复"},
      {"N10", "N28", u"使用说明"},          {"N10", "N22", u"关于"},
      {"N10", "N33", u"老数据升级"},        {"N10", "N40", u"数据验证"},
  };
  return entries;
}

const QList<MenuEntry>& toolButtons() {
  static const QList<MenuEntry> buttons{
      {nullptr, "SpeedButton2", u"收费录入"}, {nullptr, "SpeedButton3", u"客户资料"},
      {nullptr, "SpeedButton4", u"区域设置"}, {nullptr, "SpeedButton5", u"收费明细"},
      {nullptr, "SpeedButton1", u"重连服务器"}, {nullptr, "SpeedButton6", u"自助OEM"},
  };
  return buttons;
}

}  // namespace hc
