#pragma once
// The Help window: the game's help on seven tabs of text, opened beside the main window. It is
// the one window that serves the File menu's Close command, by closing itself.
#include "framework/TabPanel.h"
#include "framework/TextArea.h"
#include "framework/Window.h"

class HelpWindow : public Window {
 public:
  // The Help window that exists, else a new one on its first tab. The framework owns it and
  // frees it after it has closed, so callers keep no reference past showing it.
  static HelpWindow& Instance();

  TabPanel* TabPanel1() const;
  TextArea* EditField1() const;
  TextArea* EditField2() const;
  TextArea* EditField3() const;
  TextArea* EditField4() const;
  TextArea* EditField5() const;
  TextArea* EditField6() const;
  TextArea* EditField7() const;

  // Where the Help window's frame, of that size, first opens beside the main window's frame on
  // the screen's free area: right of it, else left of it, a few pixels away; with room on
  // neither side, against the screen edge of the roomier side, so that it covers no more of the
  // main window than the screen forces; wider than the screen, against its left edge, where the
  // first tabs are. Level with the main window, moved up only as far as needed to end on the
  // screen.
  static Rect PlaceBeside(const Rect& main, const Rect& screen, int32_t width, int32_t height);

  void Event_EnableMenuItems() override;
  // Closes the window; answers False.
  bool FileClose_Action();

 protected:
  void Layout() override;
  void CreateControls() override;
  void AddMenuHandlers() override;
  // Moves the new window beside the main window, so that the player can read and play at once.
  void Event_Open() override;

 private:
  void CreateControls0();
  TextArea* EditField(const char* name) const;
};
