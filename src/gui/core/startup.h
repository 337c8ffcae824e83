#pragma once

#include <QStringList>

class QApplication;

namespace hc {

// The program's start-up order: data module (kf.ini, connection, schema, upgrade),
// welcome window, log-in. Returns the process exit code.
int runHeatcharge(QApplication& app);

// The application font and the shared widget settings every window relies on.
void prepareApplication(QApplication& app);

// Starts the database-setup tool for the same data folder, without waiting.
void launchSetupTool(const QString& dataFolder);

}  // namespace hc
