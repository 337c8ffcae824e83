#pragma once

namespace hc::batch {

// What a script or timer reads from a run.
enum ExitCode : int {
  kDone = 0,
  kRefused = 1,      // refused, bad rows, verification findings
  kUsage = 2,        // the command line is wrong
  kFailure = 3,      // the database or a file failed
};

}  // namespace hc::batch
