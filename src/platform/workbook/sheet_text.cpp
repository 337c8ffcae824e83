/*
 * Stores a sheet's cells row by row, each row packing its texts into one string alongside sorted
 * (column, end) spans. set keeps the span ends in step with the string when a text grows, shrinks,
 * or is inserted before others, and cell and row slice texts back out through beginOf and
 * spanAtOrAfter. startWriting runs whenever set moves to another row: it trims the row left behind
 * and presizes the new one.
 */
#include "platform/workbook/sheet_text.h"

#include <algorithm>
#include <limits>
#include <new>

namespace hc {

qsizetype SheetText::beginOf(const Row& row, qsizetype span) {
  // A span's text begins where the previous span's ends, so the first begins at 0 and the last
  // ends at text.size().
  return span > 0 ? qsizetype(row.spans[span - 1].end) : 0;
}

QString SheetText::textOf(const Row& row, qsizetype span) {
  const qsizetype begin = beginOf(row, span);
  return row.text.mid(begin, qsizetype(row.spans[span].end) - begin);
}

qsizetype SheetText::spanAtOrAfter(const Row& row, int column) {
  // A binary search, valid because spans stay sorted by column.
  const auto at = std::lower_bound(row.spans.begin(), row.spans.end(), column,
                                   [](const Span& span, int wanted) { return span.column < wanted; });
  return at - row.spans.begin();
}

QString SheetText::cell(int row, int column) const {
  if (row < 0 || row >= rows_.size()) return {};
  const Row& cells = rows_[row];
  const qsizetype at = spanAtOrAfter(cells, column);
  return at < cells.spans.size() && cells.spans[at].column == column ? textOf(cells, at) : QString();
}

int SheetText::rowWidth(int row) const {
  if (row < 0 || row >= rows_.size() || rows_[row].spans.isEmpty()) return 0;
  return rows_[row].spans.last().column + 1;
}

QStringList SheetText::row(int row, int width) const {
  QStringList texts(width >= 0 ? width : rowWidth(row));
  if (row < 0 || row >= rows_.size()) return texts;
  const Row& cells = rows_[row];
  for (qsizetype at = 0; at < cells.spans.size(); ++at) {
    // Spans are sorted, so the first one outside the width ends the loop.
    if (cells.spans[at].column >= texts.size()) break;
    texts[cells.spans[at].column] = textOf(cells, at);
  }
  return texts;
}

void SheetText::startWriting(int row) {
  // The row left behind gives back the room it grew into.
  if (lastRow_ >= 0 && lastRow_ < rows_.size()) {
    rows_[lastRow_].text.squeeze();
    rows_[lastRow_].spans.squeeze();
  }
  // Rows tend to be as wide as the one above, so take its room at once.
  Row& cells = rows_[row];
  if (cells.spans.isEmpty() && row > 0) {
    cells.spans.reserve(rows_[row - 1].spans.size());
    cells.text.reserve(rows_[row - 1].text.size());
  }
  lastRow_ = row;
}

void SheetText::set(int row, int column, const QString& text) {
  if (row < 0 || column < 0 || !keeps(column)) return;
  // Clearing a cell in a row never written does not grow the sheet.
  if (text.isEmpty() && row >= rows_.size()) return;
  if (rows_.size() <= row) rows_.resize(row + 1);
  if (row != lastRow_) startWriting(row);
  Row& cells = rows_[row];
  const qsizetype at = spanAtOrAfter(cells, column);
  const bool present = at < cells.spans.size() && cells.spans[at].column == column;
  const qsizetype begin = beginOf(cells, at);
  const qsizetype oldLength = present ? qsizetype(cells.spans[at].end) - begin : 0;
  const qsizetype change = text.size() - oldLength;
  // Ends are stored as quint32, so a row whose text would pass that range is refused as running
  // out of memory.
  if (cells.text.size() + change > qsizetype(std::numeric_limits<quint32>::max())) throw std::bad_alloc();

  // Readers write a row from left to right, so the common case appends.
  if (at == cells.spans.size()) {
    // Appending is correct because the last span ends at text.size().
    cells.text += text;
  } else {
    // For example, text "abcd" with spans {A,2},{C,4}: setting B to "xyz" gives at = 1, begin = 2
    // and change = 3. The text becomes "abxyzcd", C's end moves to 7, and {B,5} is inserted.
    cells.text.replace(begin, oldLength, text);
    for (qsizetype later = at + (present ? 1 : 0); later < cells.spans.size(); ++later)
      cells.spans[later].end = quint32(qsizetype(cells.spans[later].end) + change);
  }
  if (text.isEmpty()) {
    if (present) {
      cells.spans.remove(at);
      --cellCount_;
    }
  } else if (present) {
    cells.spans[at].end = quint32(begin + text.size());
  } else {
    cells.spans.insert(at, {column, quint32(begin + text.size())});
    ++cellCount_;
  }
}

}  // namespace hc
