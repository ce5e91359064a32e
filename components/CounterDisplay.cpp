/*
 * Shows an Int32 counter by drawing it into a back picture the size of the canvas, then copying
 * that picture onto the canvas. Each path that changes the value (SetValue, Increase, Decrease,
 * TestHigh, TestLow) clamps it with CheckRange, then redraws through MakePicture, which ends with
 * Refresh. The digit strip is cut into 11 equal bands.
 */
#include "components/CounterDisplay.h"

#include <array>
#include <cmath>

#include "framework/Canvas.h"
#include "framework/Graphics.h"
#include "framework/Picture.h"

namespace {
constexpr int32_t kMinusGlyph = 10;

// Int32 addition and subtraction that wrap around as 32-bit arithmetic does, instead of overflowing.
int32_t AddInt32(int32_t a, int32_t b) {
  // The sum is taken in unsigned arithmetic, so it wraps instead of overflowing: 2147483647 + 1
  // gives -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t SubInt32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

int32_t FloorToInt32(double value) { return static_cast<int32_t>(std::floor(value)); }
}  // namespace

CounterDisplay::CounterDisplay(Canvas& canvas, std::shared_ptr<Picture> digitPict, std::string justify,
                               Color backColor)
    : ItsCanvas(canvas), ItsDigitPict(std::move(digitPict)) {
  if (ItsDigitPict) {
    ItsDigitWidth = ItsDigitPict->Width();
    // A strip 225 pixels high gives glyphs 20 high (floor of 20.45), so the leftover rows are
    // never drawn.
    ItsDigitHeight = FloorToInt32(ItsDigitPict->Height() / 11.0);
  }
  // Centres the glyphs vertically: a canvas 30 high with glyphs 20 high puts their top at 5. A
  // glyph taller than the canvas gives a negative top.
  ItsDigitTop = FloorToInt32((ItsCanvas.Height() - ItsDigitHeight) / 2.0);
  ItsJustify = std::move(justify);
  ItsBackColor = backColor;
  NewBackPicture(8);
  MakePicture();
}

void CounterDisplay::SetValue(int32_t value) {
  if (value == ItsValue) return;
  ItsValue = value;
  CheckRange();
  MakePicture();
}

int32_t CounterDisplay::GetValue() const { return ItsValue; }

void CounterDisplay::Refresh() {
  if (BackPicture) ItsCanvas.Graphics()->DrawPicture(BackPicture, 0, 0);
}

void CounterDisplay::Increase1() { Increase(1); }

void CounterDisplay::Decrease1() { Decrease(1); }

std::string CounterDisplay::VersionInfo() const { return "2011-12-05,1"; }

void CounterDisplay::Decrease(int32_t n) {
  ItsValue = SubInt32(ItsValue, n);
  CheckRange();
  MakePicture();
}

void CounterDisplay::Increase(int32_t n) {
  ItsValue = AddInt32(ItsValue, n);
  CheckRange();
  MakePicture();
}

void CounterDisplay::SwitchColorDepth(int32_t depth) {
  NewBackPicture((depth == 1 || depth == 8 || depth == 16 || depth == 24) ? depth : 32);
  MakePicture();
}

void CounterDisplay::CheckRange() {
  if (!HasRange) return;
  if (ItsValue < RangeMin) ItsValue = RangeMin;
  if (ItsValue > RangeMax) ItsValue = RangeMax;
}

void CounterDisplay::SetRange(int32_t min, int32_t max) {
  RangeMin = min;
  RangeMax = max;
  HasRange = true;
  // The value is clamped here, but the picture is not redrawn.
  CheckRange();
}

bool CounterDisplay::TestHigh(int32_t value) {
  // Only a strictly higher value is taken; CheckRange may then lower it to RangeMax.
  if (!(ItsValue < value)) return false;
  ItsValue = value;
  CheckRange();
  MakePicture();
  return true;
}

bool CounterDisplay::TestLow(int32_t value) {
  if (!(value < ItsValue)) return false;
  ItsValue = value;
  CheckRange();
  MakePicture();
  return true;
}

void CounterDisplay::MakePicture() {
  if (!BackPicture) return;
  // Glyphs least significant first. The magnitude is taken in 64 bits so that the smallest
  // Int32, whose magnitude has no Int32 form, still shows its digits.
  std::array<int32_t, 21> glyphs{};
  int32_t count = 0;
  // -2147483648 becomes 2147483648, which gives ten digits plus the minus sign: 11 glyphs, well
  // inside the array of 21.
  int64_t n = ItsValue < 0 ? -int64_t{ItsValue} : int64_t{ItsValue};
  do {
    glyphs[count++] = static_cast<int32_t>(n % 10);
    n /= 10;
  } while (n != 0);
  if (ItsValue < 0) glyphs[count++] = kMinusGlyph;

  class Graphics& g = *BackPicture->Graphics();
  const int32_t w = BackPicture->Width();
  const int32_t h = BackPicture->Height();
  g.ForeColor = ItsBackColor;
  g.FillRect(0, 0, w, h);

  const int32_t dw = ItsDigitWidth;
  const int32_t dh = ItsDigitHeight;
  const int32_t total = dw * count;
  int32_t x = 0;
  // "R" aligns the glyphs right and "C" centres them; any other text aligns them left at x 0.
  if (ItsJustify == "R") {
    x = w - total;
  } else if (ItsJustify == "C") {
    // Width 100 and three glyphs 12 wide (total 36) give x = 50 - 18 = 32.
    x = FloorToInt32(w / 2.0 - total / 2.0);
  }
  if (ItsDigitPict) {
    // Draws from the last stored glyph back to the first, so -42, stored as 2, 4, minus, is drawn
    // as minus, 4, 2.
    for (int32_t i = count - 1; i >= 0; --i) {
      // Each glyph's source y is its band: glyph 10 (the minus sign) starts at 10 * dh.
      g.DrawPicture(ItsDigitPict, x, ItsDigitTop, dw, dh, 0, glyphs[i] * dh, dw, dh);
      x += dw;
    }
  }
  Refresh();
}

void CounterDisplay::NewBackPicture(int32_t depth) {
  BackPicture = Picture::Create(ItsCanvas.Width(), ItsCanvas.Height(), depth);
  // The back picture always uses the old renderer, whatever depth it has.
  if (BackPicture) BackPicture->Graphics()->UseOldRenderer = true;
}
