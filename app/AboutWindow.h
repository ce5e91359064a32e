#pragma once
// The About dialog: the icon, the name with the version, the maker's notice and the target
// badge on a small fixed white window. Any key or press that reaches it closes it; while the
// pointer is over the icon, the maker's label shows in its place.
#include <cstdint>
#include <string>

#include "app/TargetSystemDisplay.h"
#include "framework/Canvas.h"
#include "framework/Label.h"
#include "framework/Window.h"

class AboutWindow : public Window {
 public:
  // The About window that is open, else a new one. The framework owns it and frees it after it
  // has closed, so callers keep no reference past showing it.
  static AboutWindow& Instance();

  Label* AppName() const;
  Label* AppCopy() const;
  Canvas* AppIcon() const;
  class TargetSystemDisplay* TheTargetSystemDisplay() const;

  void AppIcon_MouseExit(Canvas& sender);
  void AppIcon_MouseEnter(Canvas& sender);

 protected:
  void Layout() override;
  void CreateControls() override;
  bool Event_KeyDown(const std::string& key) override;
  bool Event_MouseDown(int32_t x, int32_t y) override;

 private:
  void CreateControls0();
};
