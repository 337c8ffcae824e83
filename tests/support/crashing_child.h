#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/db/database.h"
#include "support/test_database.h"

namespace hc::test {

// Runs `work` on a connection of its own in a forked child armed to end the
// process right after its n-th statement. Returns the child's exit code: 0
// when the work was done, 1 when it ran to its end without doing it,
// Database::kFaultExitCode when the fault ended it; -1 (a failure is added)
// when the child ended any other way.
inline int runInCrashingChild(const TestDatabase& database, int n, const std::function<bool(Database&)>& work) {
  const pid_t pid = fork();
  if (pid < 0) {
    ADD_FAILURE() << "fork failed";
    return -1;
  }
  if (pid == 0) {
    int code = 2;
    try {
      auto child = database.connect();
      Database::exitAfterStatements(n);
      code = work(*child) ? 0 : 1;
    } catch (...) {
    }
    _exit(code);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
    ADD_FAILURE() << "statement " << n << ": the child did not exit";
    return -1;
  }
  const int code = WEXITSTATUS(status);
  if (code != 0 && code != 1 && code != Database::kFaultExitCode) {
    ADD_FAILURE() << "statement " << n << " exit " << code;
    return -1;
  }
  return code;
}

}  // namespace hc::test
