#pragma once
// A text area control: plain text in several lines, wrapped at the control's width.
//
// Line ends are CR, the platform's line end: a CR (or LF, or CR LF) in the text given ends a
// line, and Text returns the lines joined by CR. The tab key moves the focus on.
#include <optional>
#include <string>

#include "framework/Color.h"
#include "framework/Control.h"
#include "framework/TextStyle.h"

class TextArea : public Control {
 public:
  TextArea(class Window& window, std::string name);

  void SetText(const std::string& text);
  std::string Text() const;

  // True: the user can read, select and copy the text but not change it.
  void SetReadOnly(bool readOnly);
  bool ReadOnly() const;

  // Whether the vertical scroll bar shows; there is never a horizontal one.
  void SetScrollbarVertical(bool shown);
  void SetBorder(bool border);
  void SetTextStyle(const TextStyle& style);
  void SetTextColor(Color color);
  void SetBackColor(Color color);
  // True: the selection shows only while the text area has the focus.
  void SetHideSelection(bool hide);

 private:
  void OpenControl() override {}
  // The colours and the selection's look go into one palette, whatever the order of the settings.
  void ApplyPalette();

  std::optional<Color> textColor_;
  std::optional<Color> backColor_;
  bool hideSelection_ = false;
};
