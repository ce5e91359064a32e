#pragma once
// The About window's 16 x 8 badge: the band at rows 32-39 of TargetSystemPict, unscaled.
#include <string>

#include "framework/Canvas.h"

class TargetSystemDisplay : public Canvas {
 public:
  using Canvas::Canvas;

  std::string VersionInfo() const { return "2011-12-22,1"; }

 protected:
  void Event_Paint(class Graphics& g) override;
};
