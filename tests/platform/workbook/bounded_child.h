#pragma once

#include <QString>
#include <functional>

namespace hc::test {

// How work run in a bounded child process ended.
struct ChildOutcome {
  enum class End { Returned, Refused, OutOfMemory, Killed };
  End end = End::Killed;
  QString text;  // what the work returned, or the refusal's message
};

// Runs `work` in a forked child whose address space may grow by at most
// `megabytes` beyond what it holds at the fork, and which is killed after
// `seconds`. A WorkbookError thrown by the work is its refusal.
ChildOutcome runBounded(const std::function<QString()>& work, int megabytes, int seconds);

}  // namespace hc::test
