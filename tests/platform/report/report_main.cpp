#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  // Reports paint with fonts, which need a QGuiApplication; nothing needs a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
