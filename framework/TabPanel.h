#pragma once
// A tab panel control: a row of tabs over a page area. Controls are put on a page with
// AddToPage; they keep their place in the window's coordinates and show only while their page is
// the current one.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/Control.h"
#include "framework/TextStyle.h"

class TabPanel : public Control {
 public:
  TabPanel(class Window& window, std::string name);
  ~TabPanel() override;

  // The tab titles, left to right, joined by CR; one page per title.
  void SetTabDefinition(const std::string& titles);
  int32_t PanelCount() const;
  // The title of the tab, counted from 0; empty outside the tabs.
  std::string Caption(int32_t index) const;

  // The current tab, counted from 0; a value outside the tabs is ignored.
  int32_t Value() const;
  void SetValue(int32_t value);

  // The tabs' font.
  void SetTextStyle(const TextStyle& style);

  // Puts the control on the page of that index (counted from 0).
  void AddToPage(Control& control, int32_t page);

 private:
  void OpenControl() override {}
  void ShowCurrentPage();

  std::vector<std::pair<Control*, int32_t>> pageControls_;
};
