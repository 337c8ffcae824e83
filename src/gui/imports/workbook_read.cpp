/*
 * Holds the prompts shared by the workbook-reading step. askForWorkbook refuses while a needed
 * current year is unset, shows the column-order note if there is one, then the key reminder, and
 * then opens the file dialog. The closing note and the notice of rows booked before are built here
 * too.
 */
#include "gui/imports/workbook_read.h"

#include "engine/core/session.h"

namespace hc {

QString addressKeyReminder() {
  return u"再次提醒：联系地址不能为空，遇到联系地址为空的记录，自动导入会自动停止，"
         "如果第一条记录为空，则会一条都导入不进去"_qs;
}

QString askForWorkbook(QWidget* parent, const WorkbookRead& read) {
  Prompt& prompt = Prompt::current();
  if (read.needsCurrentYear && session().dangqian_niandu.isEmpty()) {
    prompt.information(parent, u"当前年度未设置，不能导入数据"_qs);
    // The empty path tells readWorkbook to stop before reading anything.
    return {};
  }
  // An empty note is skipped, so a window can show only the reminder.
  if (!read.columnOrder.isEmpty()) prompt.information(parent, read.columnOrder);
  prompt.information(parent, read.reminder);
  return prompt.openFile(parent, read.fileTitle, u"EXCEL文件 (*.xlsx *.xls)"_qs);
}

void noteWorkbookRead(QWidget* parent) {
  Prompt::current().information(parent, u"导入完毕，遇到联系地址为空的记录已经停止，如果发现导入数据不全，"
                                        "请检查EXCEL文件的中间某个客户的联系地址是否为空"_qs);
}

QString bookedBeforeNotice(const QList<RegisteredRow>& rows) {
  // The row count heads the notice, followed by one line per registered row; for example, two rows
  // give 下列2行 and then two lines.
  return u"这个文件以前已经导入过，下列%1行已经生成，不会重复生成：\n"_qs.arg(rows.size()) +
         registeredRowLines(rows).join(u'\n');
}

}  // namespace hc
