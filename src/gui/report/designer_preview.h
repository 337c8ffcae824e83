#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

#include "platform/report/report_data.h"
#include "platform/report/report_document.h"

namespace hc {

class TemplateDraft;

// The live picture of a draft, scaled to the widget. A click selects the
// object under the mouse, a drag moves it (snapped to half millimetres), the
// arrow keys move it by half a millimetre.
class DesignerPreview : public QWidget {
  Q_OBJECT

 public:
  // The step of a drag's grid and of one arrow key, in millimetres.
  static constexpr double kStepMm = 0.5;

  DesignerPreview(TemplateDraft& draft, ReportData sample, QWidget* parent = nullptr);

  int selectedRow() const { return selected_; }
  void setSelectedRow(int row);

  // Pixels per millimetre, and the conversions between widget pixels and
  // millimetres from the paper's top-left corner.
  double scale() const;
  QPointF toPaper(QPointF widgetPoint) const;
  QPoint fromPaper(QPointF paperPoint) const;

  // Why some sample values could not be shown; empty when all were.
  QString problem() const { return problem_; }
  // The filled page last drawn.
  const ReportDocument& shownDocument() const { return shown_; }

  QSize sizeHint() const override { return {900, 560}; }

 Q_SIGNALS:
  void selectedRowChanged(int row);
  void problemChanged(const QString& problem);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QRectF paperArea() const;  // where the paper is drawn, in widget pixels
  void relayout();           // the draft changed: fill and paint the page again
  void renderPage();
  int rowAt(QPointF paperPoint) const;
  void dragTo(QPoint widgetPoint);
  void paintGuides(QPainter& painter) const;

  TemplateDraft& draft_;
  ReportData sample_;
  QImage page_;
  ReportDocument shown_;
  QString problem_;
  int selected_ = -1;
  // A drag in progress: where it started and where the object was.
  bool dragging_ = false;
  QPoint pressAt_;
  QPointF startPosition_;
};

}  // namespace hc
