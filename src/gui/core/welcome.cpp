/*
 * Borderless start-up window with a fixed size of 560×320. It shows a picture stretched to fill
 * the window, or a drawn red gradient with the program's name when the picture cannot be loaded,
 * and three white labels on top. The constructor also loads sz.ini's firm settings into the
 * session. The firm's names appear only for one particular short name. showNotice writes Label3
 * and repaints at once, so a notice shows even while the start blocks the event loop.
 */
#include "gui/core/welcome.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include "engine/core/session.h"
#include "engine/core/sz_settings.h"
#include "gui/widgets/named.h"

namespace hc {
namespace {

constexpr int kWidth = 560;
constexpr int kHeight = 320;

// Without main.jpg the window still shows a calm background of its own.
QPixmap drawnBackground() {
  QPixmap pixmap(kWidth, kHeight);
  QPainter p(&pixmap);
  QLinearGradient g(0, 0, 0, kHeight);
  g.setColorAt(0, QColor(0xC6, 0x28, 0x28));
  g.setColorAt(1, QColor(0x7F, 0x1D, 0x1D));
  p.fillRect(pixmap.rect(), g);
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setPixelSize(30);
  f.setBold(true);
  p.setFont(f);
  // The title band spans y 90 to 150, above the labels placed at 170, 220 and 270.
  p.drawText(QRect(0, 90, kWidth, 60), Qt::AlignCenter, u"供暖收费管理系统"_qs);
  return pixmap;
}

QLabel* overlayLabel(QWidget* parent, const char* name, int y, int pixelSize) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAttribute(Qt::WA_TranslucentBackground);
  label->setStyleSheet(u"color: white; background: transparent;"_qs);
  QFont f = label->font();
  f.setPixelSize(pixelSize);
  label->setFont(f);
  label->setAlignment(Qt::AlignCenter);
  // A label's height is its pixel size plus 12; for example, Label1 at 18 px spans y 170 to 200.
  label->setGeometry(0, y, kWidth, pixelSize + 12);
  return label;
}

}  // namespace

Twelcome::Twelcome(const QString& szIniPath, const QString& picturePath, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::SplashScreen) {
  setObjectName(u"Twelcome"_qs);
  setFixedSize(kWidth, kHeight);
  Image1 = named(new QLabel(this), "Image1");
  Image1->setGeometry(0, 0, kWidth, kHeight);
  QPixmap picture(picturePath);
  // IgnoreAspectRatio stretches any picture to exactly 560×320, whatever its own proportions.
  Image1->setPixmap(picture.isNull() ? drawnBackground()
                                     : picture.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio,
                                                      Qt::SmoothTransformation));
  Label1 = overlayLabel(this, "Label1", 170, 18);
  Label2 = overlayLabel(this, "Label2", 270, 14);
  // Label3, the notice line, sits at 220, between the title line and the full firm name.
  Label3 = overlayLabel(this, "Label3", 220, 16);

  Session& s = session();
  loadBrandingSettings(szIniPath, s);
  Label2->setText(s.gongsi_quancheng);
  // For any other short name both firm lines are cleared, leaving only the picture and the notice
  // line.
  if (s.gongsi_jiancheng == u"岚泰"_qs) {
    Label1->setText(s.gongsi_jiancheng + u"供暖管理系统2013 "_qs);
  } else {
    Label1->clear();
    Label2->clear();
  }
  // Centres the window on the primary screen's available area; with no screen it keeps its default
  // position.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void Twelcome::showNotice(const QString& text) {
  Label3->setText(text);
  // repaint draws at once instead of waiting for the event loop.
  repaint();
}

}  // namespace hc
