/*
 * Sends a filled ReportDocument either to Qt's print preview or straight to the default printer,
 * both drawing through renderTo. A file-level pointer lets another backend stand in for the
 * built-in one that current() returns.
 */
#include "gui/report/report_output.h"

#include "platform/report/report_document.h"
#include "platform/report/report_renderer.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace hc {
namespace {
// The backend that install() put in place; null means current() returns the built-in instance. It
// is not owned, so whoever installs it keeps it alive until it is replaced.
ReportOutput* installed = nullptr;
}

ReportOutput::~ReportOutput() = default;

ReportOutput& ReportOutput::current() {
  static ReportOutput real;
  return installed ? *installed : real;
}

ReportOutput* ReportOutput::install(ReportOutput* output) {
  ReportOutput* previous = installed;
  installed = output;
  return previous;
}

void ReportOutput::preview(QWidget* parent, const ReportDocument& doc, const QString& title) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(title);
  QPrintPreviewDialog dialog(&printer, parent);
  dialog.setWindowTitle(title);
  // The preview asks for pages again on each repaint, such as a zoom or page setup change, so the
  // lambda renders anew every time. It holds doc by reference, which lasts because exec() blocks
  // until the dialog closes.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&doc](QPrinter* p) { renderTo(*p, doc); });
  dialog.exec();
}

bool ReportOutput::print(const ReportDocument& doc, const QString& title, QString* error) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    if (error) *error = QStringLiteral("没有找到默认打印机，请先在系统中设置默认打印机。");
    return false;
  }
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setDocName(title);
  printer.setCopyCount(1);
  renderTo(printer, doc);
  // The state is read after renderTo has drawn the whole job; Error or Aborted counts as failure,
  // and any other state as success.
  if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted) {
    if (error) *error = QStringLiteral("打印机“%1”打印失败。").arg(info.printerName());
    return false;
  }
  return true;
}

}  // namespace hc
