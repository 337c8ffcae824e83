#pragma once

#include <QString>

class QWidget;

namespace hc {

struct ReportDocument;

// Where filled printouts go: the print preview or the default printer. Windows
// call ReportOutput::current(); tests install a recording double
// (tests/support/recording_report_output.h) so nothing opens or prints.
class ReportOutput {
 public:
  ReportOutput() = default;
  ReportOutput(const ReportOutput&) = delete;
  ReportOutput& operator=(const ReportOutput&) = delete;
  virtual ~ReportOutput();

  // The installed backend, or the real one when none is.
  static ReportOutput& current();
  // Makes `output` current (not owned; nullptr restores the real one) and
  // returns the one it replaces.
  static ReportOutput* install(ReportOutput* output);

  // The print preview (zoom, pages, print), modal over `parent`.
  virtual void preview(QWidget* parent, const ReportDocument& doc, const QString& title);
  // One copy on the default printer without a dialog. False with a Chinese
  // reason in `error` when there is no printer or printing fails.
  virtual bool print(const ReportDocument& doc, const QString& title, QString* error);
};

}  // namespace hc
