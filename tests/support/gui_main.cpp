#include <QApplication>
#include <QTemporaryFile>
#include <gtest/gtest.h>

namespace {

// The offscreen screen, made the size of the smallest counter screen the
// program serves, so window tests see what a clerk at 1024x768 sees.
QByteArray offscreenCounterScreen(QTemporaryFile& config) {
  if (!config.open()) return "offscreen";
  config.write(R"({"screens": [{"name": "counter", "x": 0, "y": 0, "width": 1024, "height": 768,
                   "logicalDpi": 96}]})");
  config.close();
  return "offscreen:configfile=" + config.fileName().toLocal8Bit();
}

}  // namespace

int main(int argc, char** argv) {
  // Windows are driven offscreen; nothing needs a display.
  QTemporaryFile screenConfig;
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen")
    qputenv("QT_QPA_PLATFORM", offscreenCounterScreen(screenConfig));
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
