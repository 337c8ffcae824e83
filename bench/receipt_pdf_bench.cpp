/*
 * Times the receipt printed after a payment. Fixed receipt facts become report variables, are laid
 * out with the style-one template from the resource folder and are written as a PDF into a
 * temporary folder, taking the median of several runs. The floor measures a one-page, one-line PDF
 * in the report font, written into the same folder. Report errors are rethrown as DbError so the
 * driver sees them.
 */
#include "receipt_pdf_bench.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "engine/charging/receipt_facts.h"
#include "engine/charging/receipt_variables.h"
#include "engine/core/data_folder.h"
#include "median.h"
#include "platform/db/db_error.h"
#include "platform/report/report_document.h"
#include "platform/report/report_error.h"
#include "platform/report/report_renderer.h"
#include "platform/report/report_template_loader.h"

namespace hc::bench {
namespace {

// Every field is fixed, so each timed run lays out exactly the same receipt text.
ReceiptFacts benchPayment() {
  ReceiptFacts f;
  f.customerName = u"王秀兰"_qs;
  f.unitName = u"城南机械厂"_qs;
  f.address = u"幸福小区3号楼2单元501"_qs;
  f.customerType = u"居民"_qs;
  f.station = u"城南换热站"_qs;
  f.area = Money::fromText(u"86.5");
  f.chargeStandard = Money::fromText(u"22.8");
  f.feeName = u"供暖年费"_qs;
  f.chargeYear = u"2026"_qs;
  f.arrearsBefore = Money::fromText(u"1980.5");
  f.lateFee = Money::fromText(u"8.3");
  f.arrearsAfter = Money();
  f.serialText = u"0000042"_qs;
  f.operatorName = u"李明"_qs;
  f.chargeDate = QDate(2026, 12, 13);
  f.amount = Money::fromText(u"1980.5");
  return f;
}

// QFileInfo gives size 0 for a missing file as well as an empty one, so both fail the scenario.
void requireWritten(const QString& pdf) {
  if (QFileInfo(pdf).size() == 0) throw DbError(u"no PDF written at "_qs + pdf);
}

// The least a PDF costs: one page, one line of text in the report font.
double barePdfSeconds(const QString& pdf) {
  return medianSeconds([&](int) {
    QPdfWriter writer(pdf);
    writer.setResolution(600);
    QPainter painter(&writer);
    QFont font(QString::fromLatin1(kReportFontFamily));
    font.setPointSizeF(12);
    painter.setFont(font);
    painter.drawText(QPointF(600, 600), u"王秀兰 壹仟玖佰捌拾圆伍角 1980.50"_qs);
  });
}

ScenarioResult run(Database&, const CompanyShape&, Stopwatch& watch) {
  auto dir = std::make_shared<QTemporaryDir>();
  const QString pdf = dir->filePath(u"receipt.pdf"_qs);
  try {
    const ReportTemplate tmpl = loadReportTemplate(QDir(resourceFolder()).filePath(u"reports/收票报表2.json"_qs));
    const ReceiptFacts facts = benchPayment();
    // Template loading and fact building stay outside the watch. Only filling the variables, the
    // layout and the writing are timed, and each run overwrites the same file.
    watch.addSeconds(medianSeconds([&](int) {
      const ReportData data{reportVariablesFrom(receiptVariables(facts)), {}};
      writeReportPdf(layoutReport(tmpl, data), pdf);
    }));
  } catch (const ReportError& e) {
    throw DbError(e.message());  // the driver reports a scenario's failure as a DbError
  }
  // The check runs after timing, so it adds nothing to the figure.
  requireWritten(pdf);

  ScenarioResult result;
  result.rows = 1;
  result.floor.rows = 1;
  // The lambda holds the shared pointer, which keeps the temporary folder alive after run returns,
  // until the driver measures the floor.
  result.floor.measure = [dir](Database&) { return barePdfSeconds(dir->filePath(u"bare.pdf"_qs)); };
  return result;
}

}  // namespace

Scenario receiptPdfScenario() { return {u"receipt-pdf"_qs, run, {}}; }

}  // namespace hc::bench
