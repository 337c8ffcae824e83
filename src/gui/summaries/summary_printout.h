#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

#include "engine/summaries/summary_workbook.h"
#include "gui/report/receipt_printing.h"
#include "gui/summaries/takings_chart.h"
#include "platform/report/report_document.h"

class QWidget;

namespace hc {

// The templates of the summary printouts and the picture name their chart takes.
inline const QString kDistrictTakingsTemplate = QStringLiteral("小区收费汇总.json");
inline const QString kDistrictAreaTemplate = QStringLiteral("收费面积汇总.json");
inline const QString kDailyTakingsTemplate = QStringLiteral("日收费汇总.json");
inline const QString kDayClosingTemplate = QStringLiteral("日结账单.json");
inline const QString kTakingsChartPicture = QStringLiteral("收费图表.png");

// One summary to print: its rows as the grid shows them and, when it has one, its chart.
struct SummaryPrintout {
  QString templateName;
  QString caption;    // [标题]
  QString condition;  // [查询条件]: what was summed
  ResultTable rows;
  QList<SummaryColumn> columns;
  std::optional<TakingsSeries> chart;  // painted into the picture object named kTakingsChartPicture
  QVariantMap variables;               // further [变量] of the template
};

// The filled document (the user's copy of the template wins). Throws ReportError;
// `warning` receives why the user's copy was not used.
ReportDocument summaryDocument(const QString& dataFolder, const SummaryPrintout& printout, QString* warning);

// Fills the template and shows the print preview, or prints it at once for
// PrintMode::Direct; problems are said through Prompt.
void printSummary(QWidget* parent, const QString& dataFolder, const SummaryPrintout& printout,
                  PrintMode mode = PrintMode::Preview);

}  // namespace hc
