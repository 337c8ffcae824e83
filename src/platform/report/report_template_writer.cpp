/*
 * Turns a ReportTemplate into the JSON text that the template loader reads. The text is assembled
 * by hand, not through QJsonDocument, so key order and layout stay fixed. writeReportTemplate
 * writes the format tag, version and page, then any loose objects and any list bands. bandBlock
 * and objectsBlock wrap the one-line output of objectLine. Every number goes through number() and
 * every string through quoted(). Fields equal to a default-constructed ReportObject are left out.
 */
#include "platform/report/report_template_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <cmath>

namespace hc {
namespace {

// Hundredths of a millimetre (or of a point) are finer than any printer places.
QString number(double value) {
  // Rounds to two places, e.g. 12.345 becomes round(1234.5)/100 = 12.35; the trailing zeros are
  // stripped next, so 12.50 is written "12.5" and 3.00 is written "3".
  const double rounded = std::round(value * 100) / 100;
  QString s = QString::number(rounded, 'f', 2);
  while (s.endsWith(u'0')) s.chop(1);
  if (s.endsWith(u'.')) s.chop(1);
  // A small negative value such as -0.001 rounds to "-0.00", which stripping turns into "-0"; that
  // is written as "0".
  return s == u"-0" ? QStringLiteral("0") : s;
}

QString quoted(const QString& text) {
  // A one-element array lets QJsonDocument do the escaping; the brackets go.
  const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  // The compact output is ["…"], so dropping the first and last byte leaves the quoted, escaped
  // string.
  return QString::fromUtf8(json.mid(1, json.size() - 2));
}

QString field(const char* key, const QString& value) {
  return QStringLiteral("\"") + QString::fromLatin1(key) + QStringLiteral("\": ") + value;
}

QString kindName(ReportObjectKind kind) {
  switch (kind) {
    case ReportObjectKind::Text: return QStringLiteral("text");
    case ReportObjectKind::Line: return QStringLiteral("line");
    case ReportObjectKind::Rectangle: return QStringLiteral("rect");
    case ReportObjectKind::Picture: return QStringLiteral("picture");
    case ReportObjectKind::DigitBoxes: return QStringLiteral("digits");
  }
  // Reached only by a value outside the listed enumerators.
  return QStringLiteral("text");
}

QString alignName(ReportAlign align) {
  switch (align) {
    case ReportAlign::Center: return QStringLiteral("center");
    case ReportAlign::Right: return QStringLiteral("right");
    case ReportAlign::Left: break;
  }
  return QStringLiteral("left");
}

QString objectLine(const ReportObject& o) {
  // Holds the default values; a field that matches one of them is omitted.
  const ReportObject defaults;
  QStringList f{field("type", quoted(kindName(o.kind))), field("x", number(o.x)), field("y", number(o.y)),
                field("width", number(o.width)), field("height", number(o.height))};
  const bool hasText = o.kind == ReportObjectKind::Text || o.kind == ReportObjectKind::DigitBoxes;
  if (hasText) f << field("text", quoted(o.text));
  if (o.kind == ReportObjectKind::Picture) f << field("file", quoted(o.picture));
  if (o.kind == ReportObjectKind::DigitBoxes) f << field("boxes", QString::number(o.boxes));
  if (hasText) {
    // Compares the written text, so a font size that differs only below a hundredth counts as the
    // default and is left out.
    if (number(o.fontSize) != number(defaults.fontSize)) f << field("fontSize", number(o.fontSize));
    if (o.bold) f << field("bold", QStringLiteral("true"));
    if (o.wrap) f << field("wrap", QStringLiteral("true"));
    if (o.align != ReportAlign::Left) f << field("align", quoted(alignName(o.align)));
  }
  // Written for every kind, not only for lines and rectangles.
  if (number(o.lineWidth) != number(defaults.lineWidth)) f << field("lineWidth", number(o.lineWidth));
  return QStringLiteral("{ ") + f.join(QStringLiteral(", ")) + QStringLiteral(" }");
}

// `"objects": [` with one object per line at `indent`, or nothing for none.
QString objectsBlock(const QList<ReportObject>& objects, const QString& indent) {
  QStringList lines;
  for (const ReportObject& o : objects) lines << indent + QStringLiteral("  ") + objectLine(o);
  // With no objects this would produce an empty line inside the brackets; both callers only call
  // it for a non-empty list.
  return QStringLiteral("\"objects\": [\n") + lines.join(QStringLiteral(",\n")) + u'\n' + indent + u']';
}

QString bandBlock(const char* key, const ReportBand& band) {
  const QString indent = QStringLiteral("    ");
  // The band opens inline with "{ "; its objects array follows on the next lines at four spaces,
  // one level inside "list".
  QString s = indent + field(key, QStringLiteral("{ ")) + field("height", number(band.height));
  if (!band.objects.isEmpty()) s += QStringLiteral(", ") + objectsBlock(band.objects, indent);
  return s + QStringLiteral(" }");
}

QString pageLine(const ReportPage& p) {
  const QString margins = QStringLiteral("{ ") +
                          QStringList{field("left", number(p.marginLeft)), field("top", number(p.marginTop)),
                                      field("right", number(p.marginRight)), field("bottom", number(p.marginBottom))}
                              .join(QStringLiteral(", ")) +
                          QStringLiteral(" }");
  return field("page", QStringLiteral("{ ") + field("width", number(p.width)) + QStringLiteral(", ") +
                           field("height", number(p.height)) + QStringLiteral(", ") + field("margins", margins) +
                           QStringLiteral(" }"));
}

}  // namespace

QByteArray writeReportTemplate(const ReportTemplate& tmpl) {
  const QString indent = QStringLiteral("  ");
  QStringList parts{indent + field("format", quoted(QStringLiteral("heatcharge-report"))),
                    indent + field("version", QStringLiteral("1")), indent + pageLine(tmpl.page)};
  // Loose objects are left out entirely when there are none.
  if (!tmpl.objects.isEmpty()) parts << indent + objectsBlock(tmpl.objects, indent);
  if (tmpl.hasList) {
    const ReportList& l = tmpl.list;
    QStringList bands;
    const struct {
      const char* key;
      const ReportBand& band;
      bool required;
    } all[] = {{"title", l.title, false},
               {"header", l.header, false},
               {"detail", l.detail, true},
               {"summary", l.summary, false},
               {"footer", l.footer, false}};
    for (const auto& b : all)
      if (b.required || !b.band.isEmpty()) bands << bandBlock(b.key, b.band);
    parts << indent + field("list", QStringLiteral("{\n") + bands.join(QStringLiteral(",\n")) + u'\n' + indent + u'}');
  }
  // Ends with a newline and encodes as UTF-8, so non-Latin text is kept as written.
  return (QStringLiteral("{\n") + parts.join(QStringLiteral(",\n")) + QStringLiteral("\n}\n")).toUtf8();
}

}  // namespace hc
