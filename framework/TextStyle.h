#pragma once
// The font settings that the text controls share.
//
// TextFont "System" is the platform's user-interface font: for this Japanese program the
// IPAGothic family, which draws Japanese and Latin text alike, so that one sentence reads in one
// font. TextSize is in the framework's text unit, the point of the 72-dpi grid that window
// layouts are drawn on: one unit is one pixel, so a 12-unit label fits the 16-pixel-high control
// that the layout gives it. 0 takes the platform's own size.
#include <cstdint>
#include <string>

class QWidget;

struct TextStyle {
  std::string TextFont = "System";
  int32_t TextSize = 0;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
};

namespace framework_internal {
// Gives the widget the font of the style.
void ApplyTextStyle(QWidget& widget, const TextStyle& style);
}  // namespace framework_internal
