/*
 * Turns the facts of a payment into a printed or previewed receipt. printReceipt checks the mode.
 * fillReceipt converts the facts to variables and lays them out in the template chosen by the
 * receipt kind and the session's style. A failed print ends in offerPdf. Each failure is told to
 * the user through Prompt, and none of this touches the payment. Callers learn only whether the
 * receipt was shown or printed.
 */
#include "gui/report/receipt_printing.h"

#include <memory>

#include "engine/charging/receipt_facts.h"
#include "engine/charging/receipt_variables.h"
#include "engine/core/session.h"
#include "engine/lookup/lookup_codes.h"
#include "gui/report/report_output.h"
#include "gui/report/template_store.h"
#include "gui/widgets/prompt.h"
#include "platform/report/report_document.h"
#include "platform/report/report_error.h"
#include "platform/report/report_renderer.h"

namespace hc {
namespace {

QString receiptTitle(const ReceiptFacts& facts) {
  // Without a serial number, the title is the plain receipt name.
  return facts.serialText.isEmpty() ? QStringLiteral("收费票据") : QStringLiteral("收费票据 %1").arg(facts.serialText);
}

// The variables of the receipt; [查询码] is asked of the database only when the
// template places it, and once however often it does.
ReportVariables receiptReportVariables(const QVariantMap& values, const ReceiptFacts& facts, Database* db) {
  ReportVariables plain = reportVariablesFrom(values);
  // The deferred lookup is used only when a database is given and the facts hold no code.
  // Otherwise the placeholder reads the facts' own value.
  if (!db || !facts.lookupCode.isEmpty()) return plain;
  // Shared so every copy of the returned function sees the same cache. An empty optional means the
  // database has not been asked yet.
  auto code = std::make_shared<std::optional<QString>>();
  return [plain, db, address = facts.address, code](const QString& name) -> std::optional<QString> {
    if (name != u"查询码") return plain(name);
    // Once a result is stored here, later requests for the placeholder reuse it.
    if (!*code) *code = receiptLookupCode(*db, address);
    return *code;
  };
}

// The filled receipt, or nullopt after the reason was shown.
std::optional<ReportDocument> fillReceipt(QWidget* parent, const QString& dataFolder, const ReceiptFacts& facts,
                                          ReceiptKind kind, Database* db) {
  QVariantMap values;
  try {
    values = receiptVariables(facts);
  } catch (const ReceiptAmountError& e) {
    Prompt::current().warning(parent, e.message());
    return std::nullopt;
  }
  try {
    const LoadedTemplate loaded = loadTemplate(dataFolder, receiptTemplateFile(kind, session().shouju_yangshi));
    // A loading warning, such as a user template that did not parse, is shown, and layout goes on
    // with the template that was loaded.
    if (!loaded.warning.isEmpty()) Prompt::current().warning(parent, loaded.warning);
    return layoutReport(loaded.tmpl, {receiptReportVariables(values, facts, db), {}});
  } catch (const ReportError& e) {
    Prompt::current().error(parent, QStringLiteral("收据无法打印：%1\n本次收费已经记录，不受影响。").arg(e.message()));
    return std::nullopt;
  }
}

// The printer failed: the payment stands, so offer the receipt as a PDF to print later.
void offerPdf(QWidget* parent, const ReportDocument& doc, const ReceiptFacts& facts, const QString& reason) {
  Prompt& prompt = Prompt::current();
  if (!prompt.confirm(parent, QStringLiteral("收据打印失败：%1\n本次收费已经记录，不受影响。\n是否将收据另存为PDF文件，以便稍后打印？")
                                  .arg(reason)))
    return;
  const QString path = prompt.saveFile(parent, QStringLiteral("收据另存为PDF"),
                                       QStringLiteral("收据%1.pdf").arg(facts.serialText),
                                       QStringLiteral("PDF 文件 (*.pdf)"));
  if (path.isEmpty()) return;
  try {
    writeReportPdf(doc, path);
    prompt.information(parent, QStringLiteral("收据已保存为“%1”").arg(path));
  } catch (const ReportError& e) {
    prompt.error(parent, e.message());
  }
}

}  // namespace

PrintMode printModeOf(const QString& dayinMoshi) {
  if (dayinMoshi == u"不打印") return PrintMode::None;
  if (dayinMoshi == u"直接打印") return PrintMode::Direct;
  return PrintMode::Preview;
}

QString receiptTemplateFile(ReceiptKind kind, const QString& style) {
  switch (kind) {
    case ReceiptKind::PropertyFee: return QStringLiteral("收票报表物业.json");
    case ReceiptKind::OtherStyle: return QStringLiteral("收票报表其他样式.json");
    case ReceiptKind::ByStyle: break;
  }
  if (style == u"样式二") return QStringLiteral("收票报表2样式2.json");
  if (style == u"样式三") return QStringLiteral("收票报表2样式3.json");
  return QStringLiteral("收票报表2.json");  // 样式一 and any style not known
}

bool printReceipt(QWidget* parent, const QString& dataFolder, const ReceiptFacts& facts, ReceiptKind kind,
                  PrintMode mode, Database* db) {
  // None returns false at once, before any template is read.
  if (mode == PrintMode::None) return false;
  const std::optional<ReportDocument> doc = fillReceipt(parent, dataFolder, facts, kind, db);
  if (!doc) return false;
  const QString title = receiptTitle(facts);
  if (mode == PrintMode::Preview) {
    // A preview counts as success as soon as it is shown.
    ReportOutput::current().preview(parent, *doc, title);
    return true;
  }
  QString reason;
  bool printed = false;
  try {
    printed = ReportOutput::current().print(*doc, title, &reason);
  } catch (const ReportError& e) {
    reason = e.message();
  }
  if (printed) return true;
  // Only the printer path can reach here. The filled document is reused for the PDF, so nothing is
  // laid out again.
  offerPdf(parent, *doc, facts, reason);
  return false;
}

}  // namespace hc
