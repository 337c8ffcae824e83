#pragma once

#include <QLayout>
#include <QList>

namespace hc {

// Lays its items out left to right and wraps to a new line when the width runs
// out, so a row of buttons or options never makes its window wider than the
// screen. Prefers one line; its minimum is its widest item.
class FlowLayout : public QLayout {
 public:
  explicit FlowLayout(QWidget* parent = nullptr);
  ~FlowLayout() override;

  // Adds the widgets in order.
  void addWidgets(std::initializer_list<QWidget*> widgets);

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Places the items in `rect` (only measures when `place` is false) and
  // returns the height they take.
  int arrange(const QRect& rect, bool place) const;
  int gap(Qt::Orientation direction) const;

  QList<QLayoutItem*> items_;
};

}  // namespace hc
