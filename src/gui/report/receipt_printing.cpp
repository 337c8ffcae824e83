#include "gui/report/receipt_printing.h"

#include "engine/charging/receipt_facts.h"

namespace hc {

// Placeholder until the receipt templates are wired in.
PrintMode printModeOf(const QString& dayinMoshi) {
  if (dayinMoshi == QStringLiteral("不打印")) return PrintMode::None;
  if (dayinMoshi == QStringLiteral("直接打印")) return PrintMode::Direct;
  return PrintMode::Preview;
}

QString receiptTemplateFile(ReceiptKind, const QString&) { return QStringLiteral("收票报表2.json"); }

bool printReceipt(QWidget*, const QString&, const ReceiptFacts&, ReceiptKind, PrintMode) { return false; }

}  // namespace hc
