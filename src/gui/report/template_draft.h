#pragma once

#include <QList>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "platform/report/report_template.h"

namespace hc {

// Where an object of a template lives: on every page, or in one list band.
enum class DesignArea { Page, Title, Header, Detail, Summary, Footer };
QString designAreaName(DesignArea area);  // "页面", "标题栏", ...

// The template a designer edits. Its objects are numbered in one sequence
// (rows): the page objects first, then each band's in band order. Every edit
// keeps an object inside its area, so a drag or a typed number cannot make a
// template that the loader refuses.
class TemplateDraft : public QObject {
  Q_OBJECT

 public:
  explicit TemplateDraft(ReportTemplate tmpl, QObject* parent = nullptr);

  const ReportTemplate& tmpl() const { return tmpl_; }
  // Replaces the whole template (restoring the default).
  void reset(ReportTemplate tmpl);

  // The areas objects can be placed in: the page, and the five bands of a list.
  QList<DesignArea> areas() const;

  int rowCount() const;
  DesignArea areaOf(int row) const;
  const ReportObject& object(int row) const;

  // Width and height available to an object of `area`, in millimetres.
  QSizeF areaSize(DesignArea area) const;
  // The area's top-left corner on the paper in the designer's one-page view:
  // the bands stacked under each other, the footer at the foot of the page.
  QPointF areaOrigin(DesignArea area) const;
  // The object's rectangle on the paper in that view (normalised for lines).
  QRectF paperRect(int row) const;

  double bandHeight(DesignArea band) const;
  void setBandHeight(DesignArea band, double height);
  void setPage(const ReportPage& page);

  // Replaces an object; its size is limited to its area first, then its
  // position so that it fits.
  void setObject(int row, ReportObject object);
  void moveTo(int row, double x, double y);

  // Adds an object of `kind` at the area's top-left corner; its row.
  int add(DesignArea area, ReportObjectKind kind);
  void remove(int row);

 Q_SIGNALS:
  // A value changed; rows keep their numbers.
  void changed();
  // Objects were added or removed, or the template was replaced.
  void rowsChanged();

 private:
  struct Ref {
    DesignArea area;
    int index;
  };
  Ref refOf(int row) const;
  QList<ReportObject>& objectsOf(DesignArea area);
  const QList<ReportObject>& objectsOf(DesignArea area) const;
  ReportBand* band(DesignArea area);
  const ReportBand* band(DesignArea area) const;

  ReportTemplate tmpl_;
};

}  // namespace hc
