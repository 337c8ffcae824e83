#pragma once

#include <QString>

#include "platform/money/money.h"

namespace hc {

// The process-wide settings and log-in data every window reads. Filled by the
// start-up (kf.ini), the welcome window (sz.ini) and the log-in; never persisted
// by itself. Names follow the system's own pinyin names.
struct Session {
  // kf.ini
  QString yunxing_moshi = QStringLiteral("单机版");  // "单机版" | "网络版"
  QString shujvku_ming;                               // server catalogue

  // log-in
  QString yonghuming;
  QString quanxian = QStringLiteral("总部");  // area scope; "总部" = all areas
  QString right1, right2, right3, right4, right5, right6, right7, right8, right9;
  QString dangqian_niandu;  // current charge year label; empty = none set

  // sz.ini
  QString gongsi_jiancheng = QStringLiteral("岚泰");
  QString gongsi_quancheng;
  QString chengxu_quancheng = QStringLiteral("岚泰供暖收费管理系统");
  QString oem_qq, oem_email, oem_wangzhan, oem_dianhua;
  QString teshu_yaoqiu = QStringLiteral("无");
  QString yuancheng_fenji = QStringLiteral("否");
  QString xianshi_danyuan = QStringLiteral("否");
  QString dayin_moshi = QStringLiteral("打印预览");
  QString tubiao_moshi = QStringLiteral("默认模式");

  // 收费其他设置
  QString kaihufei = QStringLiteral("否"), tinggongfei = QStringLiteral("否"), chewangfei = QStringLiteral("否");
  QString zhanyongfei;
  QString kaihufei_leixing_danjia = QStringLiteral("否");
  Money kaihufei_jiage, kaihufei_guding, tinggongfei_bilv, tinggongfei_jine, chewangfei_bilv, zhanyongfei_bilv;
  QString jisuan_jingdu = QStringLiteral("取整");
  QString shouju_yangshi = QStringLiteral("样式一");
  QString huansuan_gongshi = QStringLiteral("除");
  Money huansuan_bili;
  QString shoufeihou_baobiao = QStringLiteral("否");
  QString lianxu_tinggong_tixing = QStringLiteral("否");
  QString shoukuan_fangshi = QStringLiteral("单一");

  // 滞纳金公式
  QString zhinajin_gongshi;  // empty = no late fees
  Money zhinajin_baifenbi;

  QString riqi_fengefu = QStringLiteral("-");
  QString caozuo_xitong;
  qint64 duanxin_zuihou_id = 0;
  QString duanxin_wangguan;

  bool isNetworkMode() const { return yunxing_moshi == QStringLiteral("网络版"); }
  // The caption of confirmations and titles: firm short name + system name.
  QString caption() const { return gongsi_jiancheng + QStringLiteral("供暖收费管理系统"); }
};

// The one session of the process.
Session& session();

}  // namespace hc
