#pragma once

#include <QString>

class QWidget;

namespace hc {

class Database;
struct ReceiptFacts;

// Which receipt template a printout uses.
enum class ReceiptKind {
  ByStyle,      // the style of the setting 收据样式 ("样式一", "样式二", "样式三")
  PropertyFee,  // a "物业费" payment printed at once after charging
  OtherStyle,   // "其他样式" of the choice group after charging
};

// The print mode of sz.ini [打印模式] 类型.
enum class PrintMode { None, Preview, Direct };
PrintMode printModeOf(const QString& dayinMoshi);  // unknown texts preview

// The template file of a receipt kind; `style` is the session's 收据样式.
QString receiptTemplateFile(ReceiptKind kind, const QString& style);

// Fills the receipt template with `facts` and sends it to the preview or the
// default printer by `mode` (None does nothing). The user's template in
// `dataFolder` wins over the shipped one; a user template that does not parse
// is named in a message and the shipped one is used. A missing or failing
// printer is said in a message that offers to save the receipt as PDF; the
// payment behind it is never touched. Returns true when the receipt was shown
// or printed.
// With `db`, a template that places [查询码] gets the household's lookup code
// (a new one, or the note that it was issued: receiptLookupCode); without, it
// prints what `facts` holds.
bool printReceipt(QWidget* parent, const QString& dataFolder, const ReceiptFacts& facts, ReceiptKind kind,
                  PrintMode mode, Database* db = nullptr);

}  // namespace hc
