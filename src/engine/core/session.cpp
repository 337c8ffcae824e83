/*
 * Keeps the process's one Session as a function-local static, created on the first call and shared
 * by every caller.
 */
#include "engine/core/session.h"

namespace hc {

Session& session() {
  static Session instance;
  return instance;
}

}  // namespace hc
