#pragma once

#include <QDialog>

class QLabel;

namespace hc {

// The welcome picture shown while the program starts (borderless, centred).
// Showing it reads the firm settings of sz.ini into the session.
class Twelcome : public QDialog {
  Q_OBJECT

 public:
  Twelcome(const QString& szIniPath, const QString& picturePath, QWidget* parent = nullptr);

  // A line under the picture saying what the start waits for ("正在升级数据库，请稍候").
  void showNotice(const QString& text);

  QLabel* Image1;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
};

}  // namespace hc
