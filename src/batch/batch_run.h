#pragma once

#include <QString>
#include <optional>

#include "batch/batch_args.h"
#include "batch/console.h"
#include "batch/exit_codes.h"

namespace hc {
class DataModule;
}

namespace hc::batch {

// What one command did: its exit code, and the summary line (or the refusal)
// that ends the run and goes into the run log.
struct CommandResult {
  ExitCode code = kDone;
  QString line;
  bool summary = false;  // the closing summary (stdout, or inside the JSON); else an error (stderr)
};

inline CommandResult summaryOf(ExitCode code, const QString& line) { return {code, line, true}; }
inline CommandResult errorOf(ExitCode code, const QString& line) { return {code, line, false}; }

// Everything a command needs: the logged-in operator is in session().
struct BatchContext {
  const BatchArgs& args;
  DataModule& data;
  Console& console;
};

// The whole run: data folder, database, log-in, the command, its run-log row.
int runBatch(const QStringList& arguments);

// The commands, each as its window does it.
CommandResult runBackup(BatchContext& c);
CommandResult runImport(BatchContext& c);
CommandResult runCustomerImport(BatchContext& c);
CommandResult runLateFees(BatchContext& c);
CommandResult runSmsSend(BatchContext& c);
CommandResult runVerify(BatchContext& c);
CommandResult runExport(BatchContext& c);
CommandResult runLookupCodes(BatchContext& c);

// The refusal of an operator without the right at `column`/`position`, or nothing.
std::optional<CommandResult> refuseWithoutRight(int column, int position, const QString& function);

}  // namespace hc::batch
