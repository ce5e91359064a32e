/*
 * Builds the About dialog: Layout sets up the fixed white window, and CreateControls0 adds two
 * labels from a table, the icon canvas and the target badge. The accessors find those controls
 * again by the names given there. Entering and leaving the icon swaps its backdrop between two
 * pictures and repaints it. Any key or mouse press that reaches the window closes it.
 */
#include "app/AboutWindow.h"

#include "app/Assets.h"

AboutWindow& AboutWindow::Instance() { return ImplicitInstance<AboutWindow>(); }

// Each accessor looks up a name used in CreateControls0. The cast gives nullptr when no control
// has that name or the control has another class, so callers check the result before use.
Label* AboutWindow::AppName() const { return dynamic_cast<Label*>(FindControl("AppName")); }
Label* AboutWindow::AppCopy() const { return dynamic_cast<Label*>(FindControl("AppCopy")); }
Canvas* AboutWindow::AppIcon() const { return dynamic_cast<Canvas*>(FindControl("AppIcon")); }
TargetSystemDisplay* AboutWindow::TheTargetSystemDisplay() const {
  return dynamic_cast<class TargetSystemDisplay*>(FindControl("TheTargetSystemDisplay"));
}

void AboutWindow::Layout() {
  SetSize(200, 80);
  SetResizeable(false);
  SetPlacement(1);
  SetHasBackColor(true);
  SetBackColor(RGB(255, 255, 255));
  SetTitle("Zorvaneについて");
  SetTitleBarButtons(false, false, false);
  // A modal dialog closed by any key: without a menu bar of its own, no shortcut takes a key
  // away from it and no menu command runs behind it.
  SetMenuBarVisible(false);
}

void AboutWindow::CreateControls() { CreateControls0(); }

void AboutWindow::CreateControls0() {
  const TextStyle labelStyle{.TextFont = "System", .TextSize = 12};
  const struct {
    const char* name;
    int32_t left, top, width;
    const char* text;
  } labels[] = {
      {"AppName", 64, 24, 100, "Zorvane 10.0.0"},
      {"AppCopy", 16, 56, 180, "© 2026 Zorvane developers"},
  };
  // Both labels share one style, a 16-pixel height and black text; only the name, place, width and
  // text come from the table.
  for (const auto& line : labels) {
    auto* label = AddControl<Label>(line.name);
    label->SetTextStyle(labelStyle);
    label->SetBounds(line.left, line.top, line.width, 16);
    label->SetTextColor(RGB(0, 0, 0));
    label->SetTextAlign(0);
    label->SetText(line.text);
  }

  auto* icon = AddControl<Canvas>("AppIcon");
  icon->Backdrop = IconPict();
  icon->SetBounds(16, 16, 32, 32);
  // The icon starts on IconPict, and these handlers set the backdrop anew at each crossing, so
  // leaving the icon always restores it.
  icon->MouseExit.Bind([this](Canvas& sender) { AppIcon_MouseExit(sender); });
  icon->MouseEnter.Bind([this](Canvas& sender) { AppIcon_MouseEnter(sender); });

  AddControl<class TargetSystemDisplay>("TheTargetSystemDisplay")->SetBounds(180, 3, 16, 8);
}

void AboutWindow::AppIcon_MouseExit(Canvas& sender) {
  sender.Backdrop = IconPict();
  sender.Refresh();
}

void AboutWindow::AppIcon_MouseEnter(Canvas& sender) {
  sender.Backdrop = QuorbelPict();
  sender.Refresh();
}

// Answers false after closing, as the mouse handler does.
bool AboutWindow::Event_KeyDown(const std::string&) {
  Close();
  return false;
}

bool AboutWindow::Event_MouseDown(int32_t, int32_t) {
  Close();
  return false;
}
