/*
 * Sets up the application and runs the start-up: the data module starts, a welcome window shows
 * while it works, then come the log-in dialog and the event loop. A StartupError ends the run with
 * exit code 1 after its message. When the error asks for it, the setup tool is also launched. The
 * welcome window is made lazily, either by the upgrade-wait notice or after the start succeeds,
 * and it is destroyed before log-in.
 */
#include "gui/core/startup.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QIcon>
#include <QProcess>

#include "engine/core/data_module.h"
#include "engine/core/schema.h"
#include "engine/core/session.h"
#include "gui/access/login.h"
#include "gui/core/translations.h"
#include "gui/core/welcome.h"
#include "gui/mainwindow/main.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/prompt.h"

namespace hc {

void prepareApplication(QApplication& app) {
  app.setApplicationName(u"供暖收费管理系统"_qs);
  app.setApplicationDisplayName(u"供暖收费管理系统"_qs);
  // The desktop entry's name lets task bars group the windows under the menu's icon.
  app.setDesktopFileName(u"heatcharge"_qs);
  app.setWindowIcon(QIcon(QDir(resourceFolder()).filePath(u"icons/heatcharge.svg"_qs)));
  QFont font(u"WenQuanYi Micro Hei"_qs);
  font.setPointSize(10);
  app.setFont(font);
  loadChineseTranslations(app);
}

void launchSetupTool(const QString& dataFolder) {
  const QString tool = QDir(QCoreApplication::applicationDirPath()).filePath(u"heatcharge-setup"_qs);
  // startDetached leaves the tool running after this process returns; the tool is given the same
  // data folder through --data.
  QProcess::startDetached(tool, {u"--data"_qs, dataFolder});
}

int runHeatcharge(QApplication& app) {
  prepareApplication(app);
  DataModule dm(DataFolder::resolve(app.arguments()), resourceFolder());
  std::unique_ptr<Twelcome> welcome;
  // The window is created at most once; later calls only repaint it and process events, so it
  // draws while the start blocks.
  const auto showWelcome = [&] {
    if (!welcome) {
      welcome = std::make_unique<Twelcome>(dm.folder().szIni(),
                                           QDir(resourceFolder()).filePath(u"pictures/main.jpg"_qs));
      welcome->show();
    }
    welcome->repaint();
    app.processEvents();
  };
  // The wait for another program's upgrade blocks; say why before it starts.
  dm.setUpgradeWaitNotice([&] {
    showWelcome();
    welcome->showNotice(u"正在升级数据库，请稍候"_qs);
    app.processEvents();
  });
  try {
    dm.start();
  } catch (const StartupError& e) {
    // The welcome window is removed before the error box, so only the error remains on screen.
    welcome.reset();
    Prompt::current().error(nullptr, e.message());
    if (e.opensSetupTool()) launchSetupTool(dm.folder().path());
    return 1;
  }

  showWelcome();
  // Clears any upgrade notice left over from the wait.
  welcome->showNotice(QString());
  Prompt::setCaption(session().caption());

  TFmain mainWindow(dm);
  Tlogin login(dm.main(), dm.folder().szIni(), mainWindow);
  // The welcome window goes away before the log-in dialog shows. mainWindow and login stay alive
  // until this function returns, across app.exec().
  welcome.reset();

  // Closing the log-in window ends the program.
  if (login.exec() != QDialog::Accepted) return 0;
  // Reached only when the log-in was accepted; the event loop's result becomes the exit code.
  return app.exec();
}

}  // namespace hc
