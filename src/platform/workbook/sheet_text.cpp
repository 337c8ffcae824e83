#include "platform/workbook/sheet_text.h"

#include <algorithm>

namespace hc {

namespace {

template <typename Cells>
auto firstAtOrAfter(Cells& cells, int column) {
  return std::lower_bound(cells.begin(), cells.end(), column,
                          [](const auto& cell, int wanted) { return cell.column < wanted; });
}

}  // namespace

const SheetText::Cell* SheetText::find(int row, int column) const {
  if (row < 0 || row >= rows_.size()) return nullptr;
  const Row& cells = rows_[row];
  const auto at = firstAtOrAfter(cells, column);
  return at != cells.end() && at->column == column ? &*at : nullptr;
}

QString SheetText::cell(int row, int column) const {
  const Cell* found = find(row, column);
  return found ? found->text : QString();
}

int SheetText::rowWidth(int row) const {
  if (row < 0 || row >= rows_.size() || rows_[row].isEmpty()) return 0;
  return rows_[row].last().column + 1;
}

QStringList SheetText::row(int row, int width) const {
  QStringList texts(width >= 0 ? width : rowWidth(row));
  if (row < 0 || row >= rows_.size()) return texts;
  for (const Cell& cell : rows_[row]) {
    if (cell.column >= texts.size()) break;
    texts[cell.column] = cell.text;
  }
  return texts;
}

void SheetText::set(int row, int column, const QString& text) {
  if (row < 0 || column < 0) return;
  if (text.isEmpty() && row >= rows_.size()) return;
  if (rows_.size() <= row) rows_.resize(row + 1);
  Row& cells = rows_[row];
  // Readers write a row from left to right, so the common case appends.
  if (!text.isEmpty() && (cells.isEmpty() || cells.last().column < column)) {
    // Rows tend to be as wide as the one above, so take its room at once.
    if (cells.isEmpty() && row > 0 && row - 1 < rows_.size())
      cells.reserve(rows_[row - 1].size());
    cells.append({column, text});
    ++cellCount_;
    return;
  }
  const auto at = firstAtOrAfter(cells, column);
  const bool present = at != cells.end() && at->column == column;
  if (text.isEmpty()) {
    if (present) {
      cells.erase(at);
      --cellCount_;
    }
  } else if (present) {
    at->text = text;
  } else {
    cells.insert(at, {column, text});
    ++cellCount_;
  }
}

}  // namespace hc
