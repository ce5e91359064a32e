#include "app/TargetSystemDisplay.h"

#include "app/Assets.h"
#include "framework/Graphics.h"

void TargetSystemDisplay::Event_Paint(class Graphics& g) {
  // A picture that failed to load leaves the badge blank.
  if (const auto picture = TargetSystemPict()) g.DrawPicture(picture, 0, 0, 16, 8, 0, 32, 16, 8);
}
