// The main window's data management entries: standalone backup and restore, and
// data initialisation, with what the window shows following the changed data.
#include <QAction>
#include <QPushButton>

#include "engine/core/data_module.h"
#include "engine/core/session.h"
#include "gui/admin/shujv_chushihua.h"
#include "gui/admin/shujv_guanli.h"
#include "gui/mainwindow/main.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"

namespace hc {

void TFmain::openDataManagement(bool backup) {
  Tshujv_guanli window(dm_, this);
  window.Button1->setEnabled(backup);
  window.Button2->setEnabled(!backup);
  connect(&window, &Tshujv_guanli::databaseRestored, this, &TFmain::followRestore);
  window.exec();
}

void TFmain::openDataInitialisation() {
  Tfshujv_chushihua window(dm_.main(), this);
  connect(&window, &Tfshujv_chushihua::initialised, this, [this](const InitialisationChoice& choice) {
    if (choice.customers || choice.areas) {
      showErrors(this, [this] { reloadRights(); });
      rebuildTree();
      refreshDistrictChoices();
    }
    chargeYearChanged();
  });
  window.exec();
}

void TFmain::followRestore() {
  // The restored operators' table decides the rights from now on; the restore
  // has logged out an operator it does not hold, so every right is denied.
  showErrors(this, [this] { reloadRights(); });
  if (session().yonghuming.isEmpty())
    Prompt::current().warning(this, u"恢复的数据中没有当前操作员，请关闭程序后重新登录软件"_qs);
  item(u"N35"_qs)->setVisible(session().zhinajin_gongshi == u"年费百分比"_qs);
  rebuildTree();
  refreshDistrictChoices();
  chargeYearChanged();
}

}  // namespace hc
