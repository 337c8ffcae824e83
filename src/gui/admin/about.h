#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace hc {

class ClickableLabel;
class DataFolder;

// 关于....: the product line, the version and the contact data, the firm's own
// for a re-branded installation, the maker's otherwise.
class Tabout : public QDialog {
  Q_OBJECT

 public:
  Tabout(const DataFolder& folder, QWidget* parent = nullptr);

  QLabel* Image2;
  QLabel* Label1;  // product line
  QLabel* Label2;  // version
  QLabel* Label8;  // firm
  QLabel* Label5;  // telephone
  QLabel* Label4;  // QQ
  QLabel* Label3;  // e-mail
  ClickableLabel* Label7;  // web site
  QPushButton* BitBtn1;  // 确定
  QPushButton* Button1;  // 增加功能请访问本网站

 public Q_SLOTS:
  void Label7Click();
  void Button1Click();

 private:
  void fill(const DataFolder& folder);

  QString website_;       // what Label7 opens; empty leaves it unclickable
  QString makerWebsite_;  // what Button1 opens
};

// The About picture: about.jpg of the data folder, where a re-branded
// installation puts its own, else the one shipped with the program; empty when
// neither exists.
QString aboutPicturePath(const DataFolder& folder);

}  // namespace hc
