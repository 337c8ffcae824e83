#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace hc {

// The cells of one worksheet as trimmed text, 0-based: row 0 is sheet row 1.
// Only written cells are stored, so a cell far to the right costs no more
// than one in column A. A sheet may keep only its first columns: cells to
// their right are dropped as they are set, so a reader's memory follows the
// columns its caller uses rather than the size of the sheet.
class SheetText {
 public:
  // keptColumns 0 keeps every column.
  explicit SheetText(QString sourcePath = {}, int keptColumns = 0)
      : sourcePath_(std::move(sourcePath)), keptColumns_(keptColumns) {}

  bool keeps(int column) const { return keptColumns_ <= 0 || column < keptColumns_; }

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

  // Stores text at a row and column; empty text removes the cell. A column
  // that is not kept is ignored.
  void set(int row, int column, const QString& text);

  // The file the cells were read from, for messages.
  const QString& sourcePath() const { return sourcePath_; }

 private:
  // A row holds its cells' texts one after another in one string, and for
  // each cell its column and where its text ends: a few bytes a cell beside
  // the text itself, where a string per cell would cost several times that.
  struct Span {
    qint32 column;
    quint32 end;
  };
  struct Row {
    QString text;
    QList<Span> spans;  // sorted by column
  };

  static qsizetype beginOf(const Row& row, qsizetype span);
  static QString textOf(const Row& row, qsizetype span);
  // The span of the column, or where it would go.
  static qsizetype spanAtOrAfter(const Row& row, int column);
  void startWriting(int row);

  QList<Row> rows_;
  qsizetype cellCount_ = 0;
  QString sourcePath_;
  int keptColumns_ = 0;
  int lastRow_ = -1;  // the row written to last
};

}  // namespace hc
