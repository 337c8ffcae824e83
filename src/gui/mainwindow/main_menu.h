#pragma once

#include <QList>
#include <QString>

namespace hc {

// One entry of the main window's menu or tool bar.
struct MenuEntry {
  const char* header;   // object name of the menu header ("N1"); nullptr for a tool button
  const char* name;     // object name of the item ("N5", "SpeedButton4")
  const char16_t* caption;
};

struct MenuHeader {
  const char* name;
  const char16_t* caption;
};

// The main menu headers and items, in menu order, and the tool buttons.
const QList<MenuHeader>& mainMenuHeaders();
const QList<MenuEntry>& mainMenuEntries();
const QList<MenuEntry>& toolButtons();

}  // namespace hc
