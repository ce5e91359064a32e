// The digit counter: what it draws (read back from the canvas's pixels), its range and record tests.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "TestWindow.h"
#include "components/CounterDisplay.h"
#include "framework/Canvas.h"

namespace {
// Background colour handed to every CounterDisplay here; Describe reads it back as '.', and at one
// bit per pixel this light grey is expected to come out white.
constexpr Color kBack = RGB(204, 204, 204);
// Fill of the strip rows below the eleventh glyph; a '#' in a read-back row means the counter drew
// from strip rows past its eleven glyphs.
constexpr Color kUnusedRows = RGB(0, 0, 255);
// The strip's width, and so each glyph's width: Placed advances one glyph every 10 pixels.
constexpr int32_t kDigitWidth = 10;
// Strip index to character: index 0 to 9 are the digits, index 10 is the minus sign.
const std::string kGlyphChars = "0123456789-";

// Red rises by 20 per glyph, from 20 for '0' to 220 for '-', so every glyph colour is distinct and
// none equals kBack or kUnusedRows.
Color GlyphColor(int32_t glyph) { return RGB(20 + glyph * 20, 0, 0); }

// A strip of 11 glyphs, each filled with its own colour; rows below the eleventh glyph get
// another colour, so drawing them would show.
std::shared_ptr<Picture> Strip(int32_t height) {
  auto strip = SolidPicture(kDigitWidth, height, kUnusedRows);
  // Integer division: a 131-high strip still gives 11-pixel glyphs, leaving rows 121 to 130 in
  // kUnusedRows; an 88-high strip gives 8-pixel glyphs.
  const int32_t glyphHeight = height / 11;
  for (int32_t glyph = 0; glyph < 11; ++glyph) {
    strip->Graphics()->ForeColor = GlyphColor(glyph);
    strip->Graphics()->FillRect(0, glyph * glyphHeight, kDigitWidth, glyphHeight);
  }
  return strip;
}

// One character per pixel: '.' background, the glyph's character, '#' an unused strip row.
char Describe(Color c) {
  // Anything matching no known colour, such as a blended or scaled pixel, becomes '?', so it fails
  // the row comparison.
  if (c == kBack) return '.';
  if (c == kUnusedRows) return '#';
  for (int32_t glyph = 0; glyph < 11; ++glyph) {
    if (c == GlyphColor(glyph)) return kGlyphChars[glyph];
  }
  return '?';
}

// The row a canvas of that width should show: the glyphs placed from x = start, cut at the edges.
std::string Placed(int32_t width, int32_t start, const std::string& glyphs) {
  // Example: width 40, start 15, "0" gives '0' on x = 15 to 24 and '.' elsewhere; a negative
  // start, as with "-1234" from -5 on 41, cuts the minus sign's first five columns off the left
  // edge.
  std::string row(width, '.');
  for (int32_t x = 0; x < width; ++x) {
    const int32_t i = x - start;
    // i / kDigitWidth picks the glyph covering this column; the bound check drops columns left of
    // start or past the last glyph.
    if (i >= 0 && i < kDigitWidth * static_cast<int32_t>(glyphs.size())) row[x] = glyphs[i / kDigitWidth];
  }
  return row;
}

// A window with one canvas whose Paint copies the counter in, as the game's window does.
class CounterHost {
 public:
  // The window is 20 pixels larger than the canvas so the canvas sits with a 10-pixel margin on
  // every side.
  CounterHost(int32_t canvasWidth, int32_t canvasHeight, int32_t stripHeight, const std::string& justify)
      : window_(canvasWidth + 20, canvasHeight + 20, [&](TestWindow& w) {
          canvas_ = w.AddControl<Canvas>("Counter");
          canvas_->SetBounds(10, 10, canvasWidth, canvasHeight);
          // Each Paint of the canvas has the counter Refresh itself onto it; the tests read back
          // only what this puts on the canvas.
          canvas_->Paint.Bind([this](Canvas&, Graphics&) { counter->Refresh(); });
        }) {
    window_.Show();
    // A strip height of 0 passes no strip at all, the case checked by
    // WithoutAStripShowsOnlyTheBackground.
    counter = std::make_unique<CounterDisplay>(*canvas_, stripHeight > 0 ? Strip(stripHeight) : nullptr,
                                               justify, kBack);
  }

  // A grab raises Paint, so the image is what the counter's Refresh draws;
  // RedrawsOnlyWhenTheValueMayHaveChanged shows this is the counter's last drawing, which can lag
  // behind its current value.
  QImage Image() const { return Screen(*canvas_); }

  // One Describe character per pixel across row y; row 5 is inside the glyphs for an 11-high
  // canvas.
  std::string Row(int32_t y) const {
    const QImage image = Image();
    std::string row;
    for (int x = 0; x < image.width(); ++x) row += Describe(ColorAt(image, x, y));
    return row;
  }

  // One Describe character per pixel down column x, used to see which rows a glyph covers.
  std::string Column(int32_t x) const {
    const QImage image = Image();
    std::string column;
    for (int y = 0; y < image.height(); ++y) column += Describe(ColorAt(image, x, y));
    return column;
  }

 private:
  TestWindow window_;
  Canvas* canvas_ = nullptr;

 public:
  // Declared after window_, so it is destroyed before the window that owns its canvas.
  std::unique_ptr<CounterDisplay> counter;
};
}  // namespace

// Centred starts are (width − 10 × glyphs) / 2 rounded down: 40 and "7" give 15, 41 gives 15.5 →
// 15, and 41 with the 50-wide "-1234" gives −4.5 → −5. Right starts are width − text width, so
// "12345" begins at −10; an empty justification places like "L".
TEST(CounterDisplay, PlacesGlyphsByJustification) {
  struct Case {
    int32_t canvasWidth;
    std::string justify;
    int32_t value;
    int32_t start;
    std::string glyphs;
  };
  const Case cases[] = {
      {40, "C", 0, 15, "0"},         {40, "C", 7, 15, "7"},
      {40, "C", 42, 10, "42"},       {40, "C", 9999, 0, "9999"},
      {40, "R", 7, 30, "7"},         {40, "L", 7, 0, "7"},
      {40, "", 7, 0, "7"},           {41, "C", 7, 15, "7"},
      {41, "C", -1234, -5, "-1234"}, {40, "R", -5, 20, "-5"},
      {40, "R", -120, 0, "-120"},    {40, "R", 12345, -10, "12345"},
      {40, "L", 12345, 0, "12345"},  {110, "L", INT32_MIN, 0, "-2147483648"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.justify + " " + std::to_string(c.value) + " on " + std::to_string(c.canvasWidth));
    // Strip 121 high gives 11-high glyphs, exactly the canvas height, so row 5 always crosses
    // them.
    CounterHost host(c.canvasWidth, 11, 121, c.justify);
    host.counter->SetValue(c.value);
    EXPECT_EQ(host.Row(5), Placed(c.canvasWidth, c.start, c.glyphs));
  }
}

// Without any SetValue the counter already draws a centred 0 at x = 15.
TEST(CounterDisplay, NewCounterShowsZeroAtOnce) {
  CounterHost host(40, 11, 121, "C");
  EXPECT_EQ(host.Row(5), Placed(40, 15, "0"));
}

TEST(CounterDisplay, GlyphSizeFromStripAndVerticalCentring) {
  struct Case {
    int32_t stripHeight;
    int32_t canvasHeight;
    std::string minusColumn;
    std::string nineColumn;
  };
  const Case cases[] = {
      {121, 11, "-----------", "99999999999"},   // glyphs 11 high fill the canvas
      {131, 11, "-----------", "99999999999"},   // still 11 high: the rows below are never drawn
      {88, 11, ".--------..", ".99999999.."},    // 8 high: top 1, the odd pixel below
      {99, 12, ".---------..", ".999999999.."},  // 9 high on 12: top Floor(1.5)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("strip " + std::to_string(c.stripHeight) + " canvas " + std::to_string(c.canvasHeight));
    CounterHost host(40, c.canvasHeight, c.stripHeight, "L");
    // "-9" left-justified puts the minus in columns 0 to 9 and the nine in 10 to 19, so columns 0
    // and kDigitWidth each show one glyph top to bottom.
    host.counter->SetValue(-9);
    EXPECT_EQ(host.Column(0), c.minusColumn);
    EXPECT_EQ(host.Column(kDigitWidth), c.nineColumn);
  }
}

// The inverted range cases give 5 for both 1 and 7, so the clamp raises to the minimum first and
// then lowers to the maximum, the maximum winning.
TEST(CounterDisplay, ClampsToTheRange) {
  struct Case {
    const char* what;
    int32_t min, max;
    void (*act)(CounterDisplay&);
    int32_t expected;
  };
  const Case cases[] = {
      {"above", 0, 9999, [](CounterDisplay& c) { c.SetValue(12000); }, 9999},
      {"below", 0, 9999, [](CounterDisplay& c) { c.SetValue(-3); }, 0},
      {"step past the top", 0, 9999,
       [](CounterDisplay& c) {
         c.SetValue(9999);
         c.Increase1();
       },
       9999},
      {"step below the bottom", 0, 9999, [](CounterDisplay& c) { c.Decrease1(); }, 0},
      {"by n", 0, 9999,
       [](CounterDisplay& c) {
         c.SetValue(9990);
         c.Increase(20);
       },
       9999},
      {"inverted range, low value", 10, 5, [](CounterDisplay& c) { c.SetValue(1); }, 5},
      {"inverted range, high value", 10, 5, [](CounterDisplay& c) { c.SetValue(7); }, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CounterHost host(40, 11, 121, "C");
    host.counter->SetRange(c.min, c.max);
    c.act(*host.counter);
    EXPECT_EQ(host.counter->GetValue(), c.expected);
    // 20 − 5 × digits is the centred start on 40: 9999 gives 0, 0 gives 15.
    EXPECT_EQ(host.Row(5), Placed(40, 20 - 5 * static_cast<int32_t>(std::to_string(c.expected).size()),
                                  std::to_string(c.expected)));
  }
}

// SetRange and an unchanged SetValue leave the drawing alone, while Increase and Decrease redraw
// even by zero.
TEST(CounterDisplay, RedrawsOnlyWhenTheValueMayHaveChanged) {
  CounterHost host(50, 11, 121, "L");
  host.counter->SetValue(12000);
  const std::string shows12000 = Placed(50, 0, "12000");
  ASSERT_EQ(host.Row(5), shows12000);

  host.counter->SetRange(0, 9999);  // clamps without drawing
  EXPECT_EQ(host.counter->GetValue(), 9999);
  EXPECT_EQ(host.Row(5), shows12000);

  host.counter->SetValue(9999);  // equal: nothing drawn
  EXPECT_FALSE(host.counter->TestLow(9999));
  EXPECT_FALSE(host.counter->TestHigh(9999));
  EXPECT_EQ(host.Row(5), shows12000);

  host.counter->Increase(0);  // always redraws
  EXPECT_EQ(host.Row(5), Placed(50, 0, "9999"));

  // This clamps 9999 to 500 without drawing; Decrease(0) then shows it.
  host.counter->SetRange(0, 500);
  host.counter->Decrease(0);
  EXPECT_EQ(host.Row(5), Placed(50, 0, "500"));
}

// TestLow and TestHigh take a value only when it is strictly beyond the current one, then set and
// draw it.
TEST(CounterDisplay, RecordTestsAreStrict) {
  CounterHost host(40, 11, 121, "R");
  host.counter->SetValue(40);
  EXPECT_FALSE(host.counter->TestLow(40));
  EXPECT_FALSE(host.counter->TestHigh(40));
  EXPECT_EQ(host.counter->GetValue(), 40);

  EXPECT_TRUE(host.counter->TestLow(39));
  EXPECT_EQ(host.counter->GetValue(), 39);
  EXPECT_EQ(host.Row(5), Placed(40, 20, "39"));

  EXPECT_TRUE(host.counter->TestHigh(41));
  EXPECT_EQ(host.counter->GetValue(), 41);
  EXPECT_EQ(host.Row(5), Placed(40, 20, "41"));

  // Compared before clamping: taken, even though the range raises it again.
  host.counter->SetRange(10, 100);
  EXPECT_TRUE(host.counter->TestLow(3));
  EXPECT_EQ(host.counter->GetValue(), 10);
  EXPECT_EQ(host.Row(5), Placed(40, 20, "10"));
}

// With no SetRange the value is not clamped at either int32 end: one step past INT32_MAX wraps to
// INT32_MIN and back. Its 11 glyphs fill the 110 canvas exactly, and the 10-glyph maximum starts
// at 10.
TEST(CounterDisplay, WrapsAroundAsInt32AndDrawsTheSmallestValue) {
  CounterHost host(110, 11, 121, "R");
  host.counter->SetValue(INT32_MAX);
  host.counter->Increase1();
  EXPECT_EQ(host.counter->GetValue(), INT32_MIN);
  EXPECT_EQ(host.Row(5), Placed(110, 0, "-2147483648"));
  host.counter->Decrease(1);
  EXPECT_EQ(host.counter->GetValue(), INT32_MAX);
  EXPECT_EQ(host.Row(5), Placed(110, 10, "2147483647"));
}

// "42" centred on 40 occupies x = 10 to 29, the area expected black at one bit.
TEST(CounterDisplay, SwitchColorDepthRedrawsAtTheNewDepth) {
  CounterHost host(40, 11, 121, "C");
  host.counter->SetValue(42);
  host.counter->SwitchColorDepth(1);
  const QImage oneBit = host.Image();
  for (int x = 0; x < oneBit.width(); ++x) {
    for (int y = 0; y < oneBit.height(); ++y) {
      // The light background turns white, the dark glyphs black.
      const bool inGlyphs = x >= 10 && x < 30;
      ASSERT_EQ(ColorAt(oneBit, x, y), inGlyphs ? RGB(0, 0, 0) : RGB(255, 255, 255)) << x << "," << y;
    }
  }
  host.counter->SwitchColorDepth(12);  // not a depth of its own: full colour
  EXPECT_EQ(host.Row(5), Placed(40, 10, "42"));
}

// With no strip the value is still stored and clamped, but only the background is drawn.
TEST(CounterDisplay, WithoutAStripShowsOnlyTheBackground) {
  CounterHost host(40, 11, 0, "C");
  host.counter->SetValue(42);
  EXPECT_EQ(host.counter->GetValue(), 42);
  EXPECT_EQ(host.Row(5), std::string(40, '.'));
}
