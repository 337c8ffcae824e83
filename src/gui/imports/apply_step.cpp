/*
 * Builds the confirmation text for applyStagedRows: the outcome message, then one line per
 * doubtful row with its workbook number, reason and the cell the reason concerns, then the closing
 * question.
 */
#include "gui/imports/apply_step.h"

namespace hc {
namespace {

// Beyond this many rows the box would not fit the screen; the count says the rest.
constexpr int kLinesShown = 15;

}  // namespace

QString doubtQuestion(const QString& message, const ResultTable& doubtful) {
  // Either spelling of the number or invoice column is accepted. A column missing under both names
  // stays -1, and QList::value(-1) yields an empty QVariant instead of failing.
  int number = doubtful.columnIndex(u"EXCEL编号"_qs);
  if (number < 0) number = doubtful.columnIndex(u"excel编号"_qs);
  int invoice = doubtful.columnIndex(u"发票号"_qs);
  if (invoice < 0) invoice = doubtful.columnIndex(u"发票号码"_qs);
  const int date = doubtful.columnIndex(u"交费日期"_qs);
  const int reason = doubtful.columnIndex(u"错误原因"_qs);
  const int group = doubtful.columnIndex(u"确认类别"_qs);
  QStringList lines;
  for (const QVariantList& row : doubtful.rows) {
    // At most 15 row lines are shown. At the 16th row a count line replaces the rest: 40 rows give
    // 15 lines plus 共40行, while exactly 15 rows get no count line.
    if (lines.size() == kLinesShown) {
      lines.append(u"……共%1行"_qs.arg(doubtful.rowCount()));
      break;
    }
    // Rows whose 确认类别 is 日期 show the payment date in brackets; every other row shows the invoice.
    // If that column is missing, the brackets stay empty.
    const bool aboutDate = row.value(group).toString() == u"日期";
    const int detail = aboutDate ? date : invoice;
    lines.append(u"第%1行：%2（%3）"_qs.arg(row.value(number).toString(), row.value(reason).toString(),
                                          detail >= 0 ? row.value(detail).toString() : QString()));
  }
  return message + u"\n\n"_qs + lines.join(u'\n') + u"\n\n这些数据确认无误，仍然生成吗？"_qs;
}

}  // namespace hc
