#pragma once
// Framework use: the Qt view of the shared menu model, one per window that shows a menu bar.
#include <memory>

class MenuBar;
class QMenuBar;

namespace framework_internal {
// A menu bar widget showing the model; each menu runs the menu update before it shows.
QMenuBar* MakeMenuBarView(const std::shared_ptr<MenuBar>& bar);
// Ctrl+letter: after a menu update, carries out the item whose shortcut is "Cmd+" and that
// letter, if it is enabled. False when no item has that shortcut.
bool RunMenuShortcut(const MenuBar& bar, char letter);
}  // namespace framework_internal
