#pragma once

#include <QString>

#include "engine/imports/staged_import.h"
#include "platform/db/result_table.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/row_progress.h"
#include "gui/widgets/money_changes.h"

class QWidget;

namespace hc {

// The question that lists the rows an import wants confirmed (a table with
// EXCEL编号 or excel编号, 错误原因 and the cells the reason is about).
QString doubtQuestion(const QString& message, const ResultTable& doubtful);

// 开始从临时表生成正式收费记录 as the import windows run it:
// `apply(progress, confirmed)` under a row-count progress; when it lists rows
// to confirm (an outcome with Kind::Doubtful), the operator is asked and, if
// he agrees, it runs again confirmed. Then the window shows the result
// (`applied` after a commit, `refused` with the refused rows) before a box
// says how it ended: a refusal as a warning, a failure as an error, otherwise
// as information. Returns the outcome for what the window does after.
template <typename Apply, typename Applied, typename Refused>
auto applyStagedRows(QWidget* parent, const QString& progressText, Apply&& apply, Applied&& applied,
                     Refused&& refused) {
  const auto run = [&](bool confirmed) {
    RowProgress progress(parent, progressText);
    return apply(progress.callback(), confirmed);
  };
  auto out = run(false);
  using Kind = decltype(out.kind);
  Prompt& prompt = Prompt::current();
  if constexpr (requires { Kind::Doubtful; }) {
    if (out.kind == Kind::Doubtful) {
      if (!prompt.confirm(parent, doubtQuestion(out.message, out.doubtful))) {
        prompt.information(parent, u"没有生成任何数据"_qs);
        return out;
      }
      out = run(true);
    }
  }
  switch (out.kind) {
    case Kind::Applied:
      MoneyChanges::announceMany();
      applied(out);
      prompt.information(parent, out.message);
      break;
    case Kind::Nothing: prompt.information(parent, out.message); break;
    case Kind::Refused:
      refused(out);
      prompt.warning(parent, out.message);
      break;
    case Kind::Failed: prompt.error(parent, out.message); break;
    default: prompt.warning(parent, out.message); break;  // still rows to confirm
  }
  return out;
}

}  // namespace hc
