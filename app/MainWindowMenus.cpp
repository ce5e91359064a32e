// The main window's Game menu: its commands, which items are enabled and checked, and closing.
#include <string>

#include "app/Appl.h"
#include "app/MainWindow.h"
#include "board/GameField.h"
#include "framework/MenuItem.h"
#include "framework/NilObjectException.h"

void MainWindow::AddMenuHandlers() {
  AddMenuHandler("GameMenuStart", [this](int32_t) { return GameMenuStart_Action(); });
  AddMenuHandler("GameMenuReset", [this](int32_t) { return GameMenuReset_Action(); });
  AddMenuHandler("GameMenuRetry", [this](int32_t) { return GameMenuRetry_Action(); });
  AddMenuHandler("GameMenuColor", [this](int32_t index) { return GameMenuColor_Action(index); });
}

void MainWindow::Event_EnableMenuItems() {
  Deref(GameMenuStart()).Enabled = true;
  Deref(GameMenuRetry()).Enabled = TheGameField().IsRetryAvail();
  Deref(GameMenuReset()).Enabled = true;
  Deref(GameMenuColorG()).Enabled = true;
  // The set in use carries the check mark and stays disabled: it cannot be chosen again.
  for (int32_t i = 0; i <= 1; ++i) {
    MenuItem& item = Deref(GameMenuColor(i));
    if (i == TheGameField().RefCellColor()) {
      item.Checked = true;
    } else {
      item.Checked = false;
      item.Enabled = true;
    }
  }
}

bool MainWindow::GameMenuStart_Action() {
  ActionStart();
  return true;
}

bool MainWindow::GameMenuReset_Action() {
  ActionReset();
  return true;
}

bool MainWindow::GameMenuRetry_Action() {
  ActionRetry();
  return true;
}

bool MainWindow::GameMenuColor_Action(int32_t index) {
  TheGameField().SetCellColor(index);
  Deref(App().ItsPrefs).SetPartData(std::to_string(TheGameField().RefCellColor()), 6);
  return true;
}

bool MainWindow::Event_CancelClose(bool appQuitting) {
  // Closing the main window by hand ends the program: the other windows go with it, and the
  // application quits when its last window has closed. When quitting, the application closes
  // them itself.
  if (!appQuitting) {
    for (Window* window : OpenWindows()) {
      if (window != this) window->Close();
    }
  }
  return false;
}
