#pragma once
// A 24-bit RGB colour.
#include <cstdint>

struct Color {
  uint8_t Red = 0;
  uint8_t Green = 0;
  uint8_t Blue = 0;

  constexpr bool operator==(const Color&) const = default;

  // HSV value (brightness) in 0.0 - 1.0: the largest of the three channels.
  constexpr double Value() const {
    uint8_t m = Red > Green ? Red : Green;
    if (Blue > m) m = Blue;
    return m / 255.0;
  }
};

constexpr Color RGB(int r, int g, int b) {
  return Color{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}
