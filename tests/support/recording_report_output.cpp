/*
 * Replaces the current ReportOutput for this object's lifetime and records previews and prints
 * instead of producing them. install returns the output it replaced, and the destructor puts it
 * back.
 */
#include "recording_report_output.h"

namespace hc::test {

RecordingReportOutput::RecordingReportOutput() : previous_(ReportOutput::install(this)) {}
RecordingReportOutput::~RecordingReportOutput() { ReportOutput::install(previous_); }

void RecordingReportOutput::preview(QWidget*, const ReportDocument& doc, const QString& title) {
  sent_.append({false, title, doc});
}

bool RecordingReportOutput::print(const ReportDocument& doc, const QString& title, QString* error) {
  // A queued failure affects one print only, and that print is not recorded.
  if (!failure_.isEmpty()) {
    if (error) *error = failure_;
    failure_.clear();
    return false;
  }
  sent_.append({true, title, doc});
  return true;
}

QStringList RecordingReportOutput::texts(const ReportDocument& doc) {
  QStringList out;
  for (const QList<PlacedObject>& page : doc.pages)
    for (const PlacedObject& placed : page) {
      if (placed.object.kind == ReportObjectKind::Text) out << placed.object.text;
      // The boxes follow the object's text, or stand alone for objects that are not text.
      out << placed.boxes;
    }
  return out;
}

}  // namespace hc::test
