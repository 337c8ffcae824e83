/*
 * A table model and item delegate for editing the objects of a TemplateDraft in the report
 * designer, with one row per object and ColumnCount columns. The model reads and writes only
 * through the draft: each edit builds a changed copy of the object and hands it to setObject. The
 * draft's rowsChanged and changed signals reset or refresh the view. Which cells are editable
 * depends on the object's kind. The delegate supplies combo boxes and spin boxes that match the
 * values the model gives in EditRole.
 */
#include "gui/report/designer_object_model.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <cmath>

#include "gui/report/template_draft.h"

namespace hc {
namespace {

// Text and digit boxes are the only kinds that carry font size, bold and alignment.
bool hasText(ReportObjectKind k) { return k == ReportObjectKind::Text || k == ReportObjectKind::DigitBoxes; }

// Hundredths of a millimetre, as the saved file keeps them.
double hundredths(double v) { return std::round(v * 100) / 100; }

}  // namespace

DesignerObjectModel::DesignerObjectModel(TemplateDraft& draft, QObject* parent)
    : QAbstractTableModel(parent), draft_(draft) {
  // A change in the number or order of rows resets the whole model, because the existing indices
  // no longer match the draft's rows.
  connect(&draft_, &TemplateDraft::rowsChanged, this, [this] {
    beginResetModel();
    endResetModel();
  });
  connect(&draft_, &TemplateDraft::changed, this, [this] {
    // Any other change may touch any cell, so every cell is reported as changed. This is skipped
    // when there are no rows, since index(-1, …) would be invalid.
    if (rowCount() > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
  });
}

// The order must match the ReportObjectKind values, because data turns int(kind) into a name with
// this list and setData casts the chosen index back to the enum.
QStringList DesignerObjectModel::kindNames() {
  return {QStringLiteral("文字"), QStringLiteral("直线"), QStringLiteral("矩形"), QStringLiteral("图片"),
          QStringLiteral("金额方格")};
}

QStringList DesignerObjectModel::alignNames() {
  return {QStringLiteral("左对齐"), QStringLiteral("居中"), QStringLiteral("右对齐")};
}

int DesignerObjectModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : draft_.rowCount();
}

int DesignerObjectModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant DesignerObjectModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  static const QStringList titles{QStringLiteral("位置"),       QStringLiteral("类型"),       QStringLiteral("内容"),
                                  QStringLiteral("X（毫米）"),  QStringLiteral("Y（毫米）"),  QStringLiteral("宽（毫米）"),
                                  QStringLiteral("高（毫米）"), QStringLiteral("字号"),       QStringLiteral("粗体"),
                                  QStringLiteral("对齐"),       QStringLiteral("方格数")};
  // A section beyond the list gets an empty title.
  return titles.value(section);
}

Qt::ItemFlags DesignerObjectModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const ReportObjectKind k = draft_.object(index.row()).kind;
  switch (index.column()) {
    // The area column is never editable; it is derived from where the row sits in the draft.
    case Area: return base;
    case Content:
      // Lines and rectangles have no content to edit; a picture edits its picture name and the
      // text kinds edit their text.
      return k == ReportObjectKind::Line || k == ReportObjectKind::Rectangle ? base : base | Qt::ItemIsEditable;
    case FontSize:
    case Align: return hasText(k) ? base | Qt::ItemIsEditable : base;
    case Bold: return hasText(k) ? base | Qt::ItemIsUserCheckable : base;
    case Boxes: return k == ReportObjectKind::DigitBoxes ? base | Qt::ItemIsEditable : base;
    // Kind, X, Y, Width and Height are editable for every kind.
    default: return base | Qt::ItemIsEditable;
  }
}

QVariant DesignerObjectModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const ReportObject& o = draft_.object(index.row());
  const bool edit = role == Qt::EditRole;
  // Bold appears only as a check box, and only for the text kinds; its display text stays empty.
  if (role == Qt::CheckStateRole && index.column() == Bold && hasText(o.kind))
    return o.bold ? Qt::Checked : Qt::Unchecked;
  if (role == Qt::TextAlignmentRole && index.column() >= X && index.column() <= FontSize)
    return int(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole && !edit) return {};
  // Editors get the raw double, while the view shows it rounded to hundredths with two decimals,
  // so 12.3456 shows as 12.35.
  auto mm = [&](double v) -> QVariant { return edit ? QVariant(v) : QVariant(QString::number(hundredths(v), 'f', 2)); };
  switch (index.column()) {
    case Area: return designAreaName(draft_.areaOf(index.row()));
    case Kind: return edit ? QVariant(int(o.kind)) : QVariant(kindNames().value(int(o.kind)));
    case Content: return o.kind == ReportObjectKind::Picture ? o.picture : o.text;
    case X: return mm(o.x);
    case Y: return mm(o.y);
    case Width: return mm(o.width);
    case Height: return mm(o.height);
    case FontSize: return hasText(o.kind) ? (edit ? QVariant(o.fontSize) : QVariant(QString::number(o.fontSize))) : QVariant();
    case Align:
      if (!hasText(o.kind)) return {};
      return edit ? QVariant(int(o.align)) : QVariant(alignNames().value(int(o.align)));
    case Boxes: return o.kind == ReportObjectKind::DigitBoxes ? QVariant(o.boxes) : QVariant();
    default: return {};
  }
}

bool DesignerObjectModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Cells whose flags allow neither editing nor checking are refused here, so the kind-dependent
  // rules hold for any caller, not only the delegate.
  if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
  ReportObject o = draft_.object(index.row());
  bool ok = true;
  // Lengths are rounded to hundredths on the way in; ok becomes false for a value that is not a
  // number.
  auto number = [&] { return hundredths(value.toDouble(&ok)); };
  switch (index.column()) {
    case Kind: {
      const int k = value.toInt(&ok);
      if (!ok || k < 0 || k >= kindNames().size()) return false;
      o.kind = ReportObjectKind(k);
      // Digit boxes need at least three boxes, so an object switched to that kind with fewer than
      // three gets nine.
      if (o.kind == ReportObjectKind::DigitBoxes && o.boxes < 3) o.boxes = 9;
      break;
    }
    case Content:
      (o.kind == ReportObjectKind::Picture ? o.picture : o.text) = value.toString();
      break;
    case X: o.x = number(); break;
    case Y: o.y = number(); break;
    case Width: o.width = number(); break;
    case Height: o.height = number(); break;
    case FontSize: o.fontSize = value.toDouble(&ok); break;
    case Bold:
      // Bold changes only through its check state; any other role is refused.
      if (role != Qt::CheckStateRole) return false;
      o.bold = value.toInt() == Qt::Checked;
      break;
    case Align: {
      const int a = value.toInt(&ok);
      if (!ok || a < 0 || a >= alignNames().size()) return false;
      o.align = ReportAlign(a);
      break;
    }
    case Boxes: o.boxes = value.toInt(&ok); break;
    default: return false;
  }
  // A failed conversion leaves the draft untouched.
  if (!ok) return false;
  draft_.setObject(index.row(), o);
  return true;
}

QWidget* DesignerObjectDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const {
  switch (index.column()) {
    case DesignerObjectModel::Kind:
    case DesignerObjectModel::Align: {
      auto* box = new QComboBox(parent);
      box->addItems(index.column() == DesignerObjectModel::Kind ? DesignerObjectModel::kindNames()
                                                               : DesignerObjectModel::alignNames());
      return box;
    }
    case DesignerObjectModel::X:
    case DesignerObjectModel::Y:
    case DesignerObjectModel::Width:
    case DesignerObjectModel::Height:
    case DesignerObjectModel::FontSize: {
      auto* spin = new QDoubleSpinBox(parent);
      const bool font = index.column() == DesignerObjectModel::FontSize;
      // Font size takes one decimal and lengths two, in step with the hundredths kept for lengths.
      spin->setDecimals(font ? 1 : 2);
      spin->setSingleStep(0.5);
      // Lines may run left or up; the draft limits every value to the area.
      spin->setRange(font ? 1 : -2000, font ? 200 : 2000);
      return spin;
    }
    case DesignerObjectModel::Boxes: {
      auto* spin = new QSpinBox(parent);
      // Three to twelve boxes; the same lower bound of three is kept by setData when the kind
      // changes.
      spin->setRange(3, 12);
      return spin;
    }
    default: return QStyledItemDelegate::createEditor(parent, option, index);
  }
}

void DesignerObjectDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QVariant v = index.data(Qt::EditRole);
  // Kind and alignment arrive as ints in EditRole, and these serve directly as combo indices
  // because the combos list kindNames and alignNames in enum order.
  if (auto* box = qobject_cast<QComboBox*>(editor)) box->setCurrentIndex(v.toInt());
  else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) spin->setValue(v.toDouble());
  else if (auto* ispin = qobject_cast<QSpinBox*>(editor)) ispin->setValue(v.toInt());
  else QStyledItemDelegate::setEditorData(editor, index);
}

void DesignerObjectDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  if (auto* box = qobject_cast<QComboBox*>(editor)) model->setData(index, box->currentIndex());
  else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
    // interpretText commits text that is still being typed, so a value not yet confirmed with
    // Enter is not lost.
    spin->interpretText();
    model->setData(index, spin->value());
  } else if (auto* ispin = qobject_cast<QSpinBox*>(editor)) {
    ispin->interpretText();
    model->setData(index, ispin->value());
  } else QStyledItemDelegate::setModelData(editor, model, index);
}

}  // namespace hc
