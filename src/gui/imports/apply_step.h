#pragma once

#include <QString>

#include "engine/imports/staged_import.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/row_progress.h"

class QWidget;

namespace hc {

// 开始从临时表生成正式收费记录 as the import windows run it: `apply(progress)`
// under a row-count progress, then the window shows the result (`applied`
// after a commit, `refused` with the refused rows) before a box says how it
// ended: a refusal as a warning, a failure as an error, otherwise as
// information. Returns the outcome for what the window does after.
template <typename Apply, typename Applied, typename Refused>
auto applyStagedRows(QWidget* parent, const QString& progressText, Apply&& apply, Applied&& applied,
                     Refused&& refused) {
  const auto out = [&] {
    RowProgress progress(parent, progressText);
    return apply(progress.callback());
  }();
  using Kind = decltype(out.kind);
  Prompt& prompt = Prompt::current();
  switch (out.kind) {
    case Kind::Applied:
      applied(out);
      prompt.information(parent, out.message);
      break;
    case Kind::Nothing: prompt.information(parent, out.message); break;
    case Kind::Refused:
      refused(out);
      prompt.warning(parent, out.message);
      break;
    case Kind::Failed: prompt.error(parent, out.message); break;
  }
  return out;
}

}  // namespace hc
