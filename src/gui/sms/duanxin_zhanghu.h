#pragma once

#include <QDialog>

#include "engine/sms/sms_settings.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace hc {

class Database;

// 短信帐户设置: the gateway account. The account is stored only when its
// gateway answers a balance request with at least one message left; the
// figure is shown here. The request runs in the background.
class TFduanxin_zhanghu : public QDialog {
  Q_OBJECT

 public:
  explicit TFduanxin_zhanghu(Database& db, QWidget* parent = nullptr);

  QLineEdit* Edit1;  // 帐户名
  QLineEdit* Edit2;  // 密码
  QRadioButton* rb1;  // 0739类型
  QRadioButton* rb2;  // 106类型
  QLineEdit* Edit3;   // the chosen kind's gateway host
  QLineEdit* Edit4;   // and port
  QPushButton* Button1;  // 设置帐户
  QPushButton* Button2;  // 删除帐户
  QPushButton* Button3;  // 查询余额
  QLabel* Label3;        // the remaining messages

  // Waiting for the gateway.
  bool checking() const { return checking_; }

 Q_SIGNALS:
  void accountSet();
  void accountDeleted();

 public Q_SLOTS:
  void Button1Click();
  void Button2Click();
  void Button3Click();

 private:
  void load();
  void showAddress();
  // Asks the gateway with the typed account and stores it when accepted.
  void checkAndStore();

  Database& db_;
  SmsGatewaySettings settings_;
  bool checking_ = false;
};

}  // namespace hc
