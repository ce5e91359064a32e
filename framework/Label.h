#pragma once
// A label control: one line of static text.
#include <cstdint>
#include <string>

#include "framework/Color.h"
#include "framework/Control.h"
#include "framework/TextStyle.h"

class Label : public Control {
 public:
  Label(class Window& window, std::string name);

  void SetText(const std::string& text);
  std::string Text() const;
  void SetTextStyle(const TextStyle& style);
  void SetTextColor(Color color);
  // The platform's alignment codes: 0 (default) and 1 left, 2 centred, 3 right.
  void SetTextAlign(int32_t align);

 private:
  void OpenControl() override {}
};
