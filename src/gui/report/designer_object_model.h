#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

namespace hc {

class TemplateDraft;

// The draft's objects as table rows, one column per field; edits go through
// the draft, which keeps each object inside its area.
class DesignerObjectModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { Area, Kind, Content, X, Y, Width, Height, FontSize, Bold, Align, Boxes, ColumnCount };

  explicit DesignerObjectModel(TemplateDraft& draft, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  static QStringList kindNames();   // in ReportObjectKind order
  static QStringList alignNames();  // in ReportAlign order

 private:
  TemplateDraft& draft_;
};

// Editors of the table: spin boxes in millimetres (half-millimetre steps),
// the font size and the box count, choice boxes for kind and alignment.
class DesignerObjectDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

}  // namespace hc
