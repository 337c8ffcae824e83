#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace hc {

// The cells of one worksheet as trimmed text, 0-based: row 0 is sheet row 1.
// Only written cells are stored, so a cell far to the right costs no more
// than one in column A.
class SheetText {
 public:
  explicit SheetText(QString sourcePath = {}) : sourcePath_(std::move(sourcePath)) {}

  // One past the last row that was written to.
  int rowCount() const { return int(rows_.size()); }
  // Outside the written cells the text is empty.
  QString cell(int row, int column) const;
  // One past the last non-empty cell of the row; 0 for an empty row.
  int rowWidth(int row) const;
  // The row's texts from column 0 up to its last non-empty cell, or exactly
  // `width` texts when width >= 0.
  QStringList row(int row, int width = -1) const;
  qsizetype cellCount() const { return cellCount_; }

  // Stores text at a row and column; empty text removes the cell.
  void set(int row, int column, const QString& text);

  // The file the cells were read from, for messages.
  const QString& sourcePath() const { return sourcePath_; }

 private:
  struct Cell {
    int column;
    QString text;
  };
  using Row = QList<Cell>;  // sorted by column

  const Cell* find(int row, int column) const;

  QList<Row> rows_;
  qsizetype cellCount_ = 0;
  QString sourcePath_;
};

}  // namespace hc
