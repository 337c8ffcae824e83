#pragma once

class QCoreApplication;

namespace hc {

// Makes Qt's own texts Chinese: the standard dialogs and context menus from
// Qt's translation catalogue, month and day names from the Chinese locale.
// Call before the first window is made. Returns false when the catalogue is
// not installed; the program then shows Qt's English texts but runs as before.
bool loadChineseTranslations(QCoreApplication& app);

}  // namespace hc
