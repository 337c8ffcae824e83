#include "gui/report/design_page.h"

#include "gui/report/template_draft.h"
#include "platform/report/report_error.h"
#include "platform/report/report_placeholders.h"

namespace hc {
namespace {

std::optional<QString> sampleValue(const ReportData& sample, const QString& name) {
  if (sample.variables)
    if (std::optional<QString> v = sample.variables(name)) return v;
  if (sample.rows.rowCount() > 0) return sample.rows.text(0, name);
  return std::nullopt;
}

// All objects on one page at their view positions. Digit boxes without an
// amount in the sample stay empty instead of failing the whole view.
ReportTemplate flatten(const TemplateDraft& draft, const ReportData& sample, bool emptyDigits) {
  const ReportTemplate& t = draft.tmpl();
  ReportTemplate flat;
  flat.folder = t.folder;
  flat.page = t.page;
  for (int row = 0; row < draft.rowCount(); ++row) {
    ReportObject o = draft.object(row);
    o.y += draft.areaOrigin(draft.areaOf(row)).y() - t.page.marginTop;
    if (o.kind == ReportObjectKind::DigitBoxes) {
      const QString filled = fillPlaceholders(o.text, [&](const QString& n) { return sampleValue(sample, n); });
      if (emptyDigits || !Money::parse(filled)) o.text.clear();
    }
    flat.objects.append(o);
  }
  return flat;
}

}  // namespace

DesignPage layoutDesignPage(const TemplateDraft& draft, const ReportData& sample) {
  ReportData data;
  data.rows = sample.rows;
  data.variables = [sample](const QString& name) -> std::optional<QString> {
    if (std::optional<QString> v = sampleValue(sample, name)) return v;
    return u'[' + name + u']';
  };
  DesignPage out;
  try {
    out.doc = layoutReport(flatten(draft, sample, false), data);
    return out;
  } catch (const ReportError& e) {
    out.problem = e.message();
  }
  // A sum over a column the sample lacks, or an amount too long for its boxes:
  // show the layout with no rows and empty boxes, and say why.
  data.rows = ReportRows();
  try {
    out.doc = layoutReport(flatten(draft, sample, true), data);
  } catch (const ReportError& e) {
    out.problem = e.message();
    out.doc = ReportDocument{draft.tmpl().page, draft.tmpl().folder, {{}}};
  }
  return out;
}

}  // namespace hc
