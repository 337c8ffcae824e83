#pragma once

#include <optional>

namespace hc {

// --help and --version: print their answer to standard output and give the
// exit code, before any window, display or data folder is touched. Nothing
// when neither was given, and the program starts as usual.
std::optional<int> answerInformationOptions(int argc, char** argv);

}  // namespace hc
