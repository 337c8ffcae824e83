#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace hc {

// The cells of one worksheet as trimmed text. rows[0] is sheet row 1; a row
// holds its cells up to its last written one, so rows differ in length, and
// an empty row is an empty list.
struct SheetText {
  QList<QStringList> rows;

  int rowCount() const { return int(rows.size()); }
  // 0-based row and column; outside the written cells the text is empty.
  QString cell(int row, int column) const {
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows[row].size()) return {};
    return rows[row][column];
  }
  // Stores text at 0-based row and column, growing the grid as needed.
  void set(int row, int column, const QString& text) {
    if (rows.size() <= row) rows.resize(row + 1);
    QStringList& cells = rows[row];
    if (cells.size() <= column) cells.resize(column + 1);
    cells[column] = text;
  }
};

}  // namespace hc
