// The off-screen canvas: its start order, the picture's depth and size rules, and what paints show.
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWindow.h"
#include "board/OffscreenCanvas.h"
#include "framework/Graphics.h"
#include "framework/Picture.h"

namespace {
// Records the order of the hooks and paints its picture a known colour.
class Probe : public OffscreenCanvas {
 public:
  using OffscreenCanvas::OffscreenCanvas;
  using OffscreenCanvas::ItsDepth;
  using OffscreenCanvas::ItsFixedHeight;
  using OffscreenCanvas::ItsFixedWidth;
  using OffscreenCanvas::ItsHeight;
  using OffscreenCanvas::ItsWidth;
  using OffscreenCanvas::OffscreenGraphics;
  using OffscreenCanvas::OffscreenPicture;

  // Hook names in call order; "Created" is added by the event bound in OpenProbe.
  std::vector<std::string> log;

 protected:
  void Initialize() override { log.push_back("Initialize"); }
  void OffscreenCreated() override { log.push_back("OffscreenCreated"); }
  void OffscreenDisposed() override { log.push_back("OffscreenDisposed"); }
  // Fills the top half in one colour and the rest in another; the lower fill's height ItsHeight -
  // ItsHeight / 2 covers an odd last row. For 96: rows 0–47 and 48–95.
  void PaintOffscreen() override {
    log.push_back("PaintOffscreen");
    OffscreenGraphics->ForeColor = RGB(10, 20, 200);
    OffscreenGraphics->FillRect(0, 0, ItsWidth, ItsHeight / 2);
    OffscreenGraphics->ForeColor = RGB(200, 20, 10);
    OffscreenGraphics->FillRect(0, ItsHeight / 2, ItsWidth, ItsHeight - ItsHeight / 2);
  }
  // Logs, then runs the canvas's own refresh so the control still shows the picture.
  void RefreshPicture(bool now) override {
    log.push_back("RefreshPicture");
    OffscreenCanvas::RefreshPicture(now);
  }
};

struct Opened {
  std::unique_ptr<TestWindow> window;
  Probe* probe = nullptr;
};

// Opens a window with one square Probe of the given side; the Created handler logs and then runs
// the optional callback on the probe.
Opened OpenProbe(int size, const std::function<void(Probe&)>& created = nullptr) {
  Opened o;
  o.window = std::make_unique<TestWindow>([&o, size, created](TestWindow& w) {
    o.probe = w.Add<Probe>("Probe");
    o.probe->SetBounds(0, 0, size, size);
    o.probe->Created.Bind([&o, created](OffscreenCanvas&) {
      o.probe->log.push_back("Created");
      if (created) created(*o.probe);
    });
  });
  o.window->Show();
  return o;
}
}  // namespace

// Created arrives after Initialize and before any picture exists; CreateOffscreen then runs
// OffscreenCreated, PaintOffscreen and RefreshPicture in that order.
TEST(OffscreenCanvas, CreatedComesOnceAfterInitializeWithNoPictureYet) {
  bool hadPicture = true;
  Opened o = OpenProbe(64, [&](Probe& p) { hadPicture = p.RefOffscreenAvail(); });
  EXPECT_EQ(o.probe->log, (std::vector<std::string>{"Initialize", "Created"}));
  EXPECT_FALSE(hadPicture);

  o.probe->CreateOffscreen(8, true);
  EXPECT_EQ(o.probe->log, (std::vector<std::string>{"Initialize", "Created", "OffscreenCreated",
                                                     "PaintOffscreen", "RefreshPicture"}));
  EXPECT_TRUE(o.probe->OffscreenGraphics->UseOldRenderer);
}

TEST(OffscreenCanvas, DepthRule) {
  Opened o = OpenProbe(32);
  // Depths 1, 8, 16, 24 and 32 are kept; 0, 2 and −8 become 32.
  const std::pair<int, int> cases[] = {{0, 32}, {2, 32}, {32, 32}, {-8, 32}, {1, 1}, {8, 8}, {16, 16}, {24, 24}};
  for (auto [asked, made] : cases) {
    o.probe->CreateOffscreen(asked, false);
    EXPECT_EQ(o.probe->ItsDepth, made) << asked;
    EXPECT_EQ(o.probe->OffscreenPicture->Depth(), made) << asked;
  }
}

// ItsFixedWidth alone is ignored and the control's 96 is used; once ItsFixedHeight is also set,
// the picture is 100 × 100.
TEST(OffscreenCanvas, FixedSizesApplyOnlyWhenBothAreSet) {
  Opened o = OpenProbe(96);
  o.probe->ItsFixedWidth = 100;
  o.probe->CreateOffscreen(32, false);
  EXPECT_EQ(o.probe->ItsWidth, 96);
  EXPECT_EQ(o.probe->ItsHeight, 96);

  o.probe->ItsFixedHeight = 100;
  o.probe->CreateOffscreen(32, false);
  EXPECT_EQ(o.probe->OffscreenPicture->Width(), 100);
  EXPECT_EQ(o.probe->OffscreenPicture->Height(), 100);
}

TEST(OffscreenCanvas, PaintsCopyScaleOrFillWhite) {
  Opened o = OpenProbe(96);
  // Before any picture: white.
  QImage before = Screen(*o.probe);
  EXPECT_EQ(before.pixelColor(10, 10), QColor(Qt::white));
  EXPECT_EQ(before.pixelColor(95, 95), QColor(Qt::white));

  // A 192 x 192 picture on a 96 x 96 control: drawn at half size.
  o.probe->ItsFixedWidth = o.probe->ItsFixedHeight = 192;
  o.probe->CreateOffscreen(8, true);
  QImage scaled = Screen(*o.probe);
  EXPECT_EQ(scaled.pixelColor(10, 10), QColor(10, 20, 200));
  EXPECT_EQ(scaled.pixelColor(10, 60), QColor(200, 20, 10));
  // Control coordinates are doubled into picture coordinates: 95 → 190, 48 → 96. Control y 60 maps
  // to picture row 120, which is in the lower colour.
  EXPECT_EQ(o.probe->ScaledPosX(95), 190);
  EXPECT_EQ(o.probe->ScaledPosY(48), 96);

  // Same size: copied as it is.
  o.probe->ItsFixedWidth = o.probe->ItsFixedHeight = 0;
  o.probe->CreateOffscreen(8, true);
  // With the fixed sizes back at 0, the picture matches the control and the mapping is the
  // identity.
  EXPECT_EQ(o.probe->ScaledPosX(95), 95);
  QImage same = Screen(*o.probe);
  EXPECT_EQ(same.pixelColor(0, 47), QColor(10, 20, 200));
  EXPECT_EQ(same.pixelColor(0, 48), QColor(200, 20, 10));

  // Disposing clears the graphics and zeroes width, height and depth, so the control paints white
  // again.
  o.probe->DisposeOffscreen();
  EXPECT_EQ(o.probe->log.back(), "OffscreenDisposed");
  EXPECT_FALSE(o.probe->RefOffscreenAvail());
  EXPECT_EQ(o.probe->OffscreenGraphics, nullptr);
  EXPECT_EQ(o.probe->ItsWidth + o.probe->ItsHeight + o.probe->ItsDepth, 0);
  EXPECT_EQ(Screen(*o.probe).pixelColor(10, 10), QColor(Qt::white));
}

// A side of 0 gives no picture: no hooks run, the depth stays 0 and ScaledPosX returns 0.
TEST(OffscreenCanvas, NoPictureMeansNoHooksAndNoRepaint) {
  Opened o = OpenProbe(0);  // a control of no size can have no picture
  o.probe->CreateOffscreen(8, false);
  EXPECT_EQ(o.probe->log, (std::vector<std::string>{"Initialize", "Created"}));
  EXPECT_FALSE(o.probe->RefOffscreenAvail());
  EXPECT_EQ(o.probe->ItsDepth, 0);
  EXPECT_EQ(o.probe->ScaledPosX(5), 0);
}

// Inside means 0 to side − 1 on each axis, so 64 and −1 fall outside.
TEST(OffscreenCanvas, PointTests) {
  Opened o = OpenProbe(64);
  EXPECT_TRUE(o.probe->IsPointIn(0, 0));
  EXPECT_TRUE(o.probe->IsPointIn(63, 63));
  EXPECT_FALSE(o.probe->IsPointIn(64, 0));
  EXPECT_FALSE(o.probe->IsPointIn(0, 64));
  EXPECT_FALSE(o.probe->IsPointIn(-1, 5));
}
