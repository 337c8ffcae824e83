#pragma once

#include <functional>

namespace hc {

// Where a view's model gets the rows it has not got yet (Qt's fetchMore): the
// owner of a paged result says whether rows are left and appends the next
// page to every model that shows it. Empty: the model holds all its rows.
struct MoreRows {
  std::function<bool()> left;
  std::function<void()> fetch;

  bool any() const { return left && left(); }
};

}  // namespace hc
