#include "app/HelpWindow.h"

#include <algorithm>
#include <string>

#include "app/HelpTexts.h"
#include "app/MainWindow.h"
#include "app/MenuLookups.h"
#include "framework/NilObjectException.h"

namespace {
// Room left between the main window and the Help window.
constexpr int32_t kGapBesideMainWindow = 8;
}  // namespace

HelpWindow& HelpWindow::Instance() { return ImplicitInstance<HelpWindow>(); }

TabPanel* HelpWindow::TabPanel1() const { return dynamic_cast<TabPanel*>(FindControl("TabPanel1")); }
TextArea* HelpWindow::EditField(const char* name) const { return dynamic_cast<TextArea*>(FindControl(name)); }
TextArea* HelpWindow::EditField1() const { return EditField("EditField1"); }
TextArea* HelpWindow::EditField2() const { return EditField("EditField2"); }
TextArea* HelpWindow::EditField3() const { return EditField("EditField3"); }
TextArea* HelpWindow::EditField4() const { return EditField("EditField4"); }
TextArea* HelpWindow::EditField5() const { return EditField("EditField5"); }
TextArea* HelpWindow::EditField6() const { return EditField("EditField6"); }
TextArea* HelpWindow::EditField7() const { return EditField("EditField7"); }

void HelpWindow::Layout() {
  SetTitle("Zorvaneの説明");
  SetSize(400, 370);
  SetResizeable(false);
  SetTitleBarButtons(true, true, false);
  SetPlacement(1);
  SetHasBackColor(true);
  SetBackColor(RGB(255, 255, 255));
  // No menu bar of its own: the application's serves, with Close for this window.
  SetMenuBarVisible(true);
}

void HelpWindow::CreateControls() { CreateControls0(); }

void HelpWindow::CreateControls0() {
  auto* panel = AddControl<TabPanel>("TabPanel1");
  panel->SetTextStyle({.TextFont = "System", .TextSize = 9});
  panel->SetBounds(0, 1, 400, 369);
  panel->SetTabDefinition("目的\r操作\r解説\r履歴\r使用条件\r感謝\r大感謝");
  panel->SetValue(0);

  for (int32_t page = 0; page < static_cast<int32_t>(HelpTexts.size()); ++page) {
    auto* area = AddControl<TextArea>("EditField" + std::to_string(page + 1));
    area->SetTextStyle({.TextFont = "System", .TextSize = 12});
    area->SetBounds(6, 23, 388, 342);
    area->SetReadOnly(page != 6);  // the last tab's text may be changed, for as long as the window lives
    area->SetScrollbarVertical(true);
    area->SetBorder(true);
    area->SetTextColor(RGB(0, 0, 0));
    area->SetBackColor(RGB(255, 255, 255));
    area->SetHideSelection(true);
    area->SetText(std::string(HelpTexts[page]));
    panel->AddToPage(*area, page);
  }
}

void HelpWindow::AddMenuHandlers() {
  AddMenuHandler("FileClose", [this](int32_t) { return FileClose_Action(); });
}

Window::Rect HelpWindow::PlaceBeside(const Rect& main, const Rect& screen, int32_t width, int32_t height) {
  const int32_t mainRight = main.Left + main.Width;
  const int32_t screenRight = screen.Left + screen.Width;
  const int32_t roomLeft = main.Left - screen.Left;
  const int32_t roomRight = screenRight - mainRight;
  int32_t left = 0;
  if (kGapBesideMainWindow + width <= roomRight) {
    left = mainRight + kGapBesideMainWindow;
  } else if (kGapBesideMainWindow + width <= roomLeft) {
    left = main.Left - kGapBesideMainWindow - width;
  } else {
    left = roomRight >= roomLeft ? std::max(screen.Left, screenRight - width) : screen.Left;
  }
  const int32_t top = std::max(screen.Top, std::min(main.Top, screen.Top + screen.Height - height));
  return {left, top, width, height};
}

void HelpWindow::Event_Open() {
  const MainWindow* main = Window::Existing<MainWindow>();
  if (!main || !main->IsOpen()) return;  // stays where the framework put it
  const Rect beside = main->FrameBounds();
  // Not shown yet, this window has no title bar: it will get one like the main window's, and
  // both have a menu bar above a content area of their own size.
  const int32_t width = Width() + beside.Width - main->Width();
  const int32_t height = Height() + beside.Height - main->Height();
  const Rect place = PlaceBeside(beside, main->ScreenAvailableBounds(), width, height);
  MoveFrameTo(place.Left, place.Top);
}

void HelpWindow::Event_EnableMenuItems() { Deref(FileClose()).Enabled = true; }

bool HelpWindow::FileClose_Action() {
  Close();
  return false;
}
