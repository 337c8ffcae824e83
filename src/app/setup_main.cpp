#include <QApplication>

#include "engine/core/data_folder.h"
#include "gui/core/database_setup_dialog.h"
#include "gui/core/startup.h"

// heatcharge-setup: writes kf.ini for the data folder and prepares its database.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  hc::prepareApplication(app);
  hc::TFshujuku_shezhi dialog(hc::DataFolder::resolve(app.arguments()), hc::resourceFolder());
  dialog.show();
  return app.exec();
}
