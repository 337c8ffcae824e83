#pragma once

#include <QString>

#include "platform/report/report_data.h"
#include "platform/report/report_document.h"

namespace hc {

class TemplateDraft;

// The designer's one-page view of a draft: page objects where they print,
// each band once (title, header, one detail row, summary, footer at the foot),
// placeholders filled from `sample` (its variables, then its first row) and
// unknown ones showing their own [名字].
struct DesignPage {
  ReportDocument doc;
  QString problem;  // why some values could not be shown; empty when all were
};
DesignPage layoutDesignPage(const TemplateDraft& draft, const ReportData& sample);

}  // namespace hc
