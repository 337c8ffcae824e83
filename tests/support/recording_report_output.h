#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "gui/report/report_output.h"
#include "platform/report/report_document.h"

namespace hc::test {

// A ReportOutput that shows and prints nothing: it keeps every document sent to
// it. Current from construction until destruction.
class RecordingReportOutput : public ReportOutput {
 public:
  struct Sent {
    bool printed = false;  // false: previewed
    QString title;
    ReportDocument doc;
  };

  RecordingReportOutput();
  ~RecordingReportOutput() override;

  void preview(QWidget* parent, const ReportDocument& doc, const QString& title) override;
  bool print(const ReportDocument& doc, const QString& title, QString* error) override;

  // Makes the next print() fail with this reason (a missing printer).
  void failPrinting(const QString& reason) { failure_ = reason; }

  const QList<Sent>& sent() const { return sent_; }
  // Every filled text and digit box of a sent document, page by page.
  static QStringList texts(const ReportDocument& doc);

 private:
  ReportOutput* previous_;
  QList<Sent> sent_;
  QString failure_;
};

}  // namespace hc::test
