// Pictures and their graphics contexts: sizes, one-bit pictures, transparency, scaled copies,
// and drawing carried out pass by pass.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>

#include "TempFolder.h"
#include "framework/FolderItem.h"
#include "framework/Graphics.h"
#include "framework/NilObjectException.h"
#include "framework/Picture.h"

namespace {
// Builds a framework Color from only the red, green and blue channels of a Qt pixel, dropping
// alpha, so a QImage worked out with QPainter can be compared with what Pixel reads.
Color ColorOf(QRgb pixel) { return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel)); }

// A 2 x 1, 32-bit picture filled wholly red: FillRect(0, 0, 2, 1) covers x 0 and 1 on row 0.
std::shared_ptr<Picture> SolidRed() {
  auto picture = Picture::Create(2, 1, 32);
  picture->Graphics()->ForeColor = RGB(255, 0, 0);
  picture->Graphics()->FillRect(0, 0, 2, 1);
  return picture;
}
}  // namespace

// Create yields null for a zero width, a negative height and a 100000 x 100000 request, and a
// picture it does make starts out white, checked at (2, 1), the last pixel of a 3 x 2 picture.
TEST(Picture, RequestsThatCannotBeMadeYieldNone) {
  EXPECT_EQ(Picture::Create(0, 10, 32), nullptr);
  EXPECT_EQ(Picture::Create(10, -1, 8), nullptr);
  EXPECT_EQ(Picture::Create(100000, 100000, 32), nullptr);
  auto p = Picture::Create(3, 2, 8);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Graphics()->Pixel(2, 1), RGB(255, 255, 255));
}

// Drawing four grey levels into a depth-1 picture: the expected row shows the two darker shades
// becoming black and the two lighter ones white, with nothing in between.
TEST(Picture, OneBitPicturesHoldOnlyBlackAndWhite) {
  auto source = Picture::Create(4, 1, 32);
  const Color shades[] = {RGB(10, 10, 10), RGB(100, 90, 110), RGB(160, 170, 150), RGB(250, 240, 250)};
  for (int x = 0; x < 4; ++x) {
    source->Graphics()->ForeColor = shades[x];
    source->Graphics()->FillRect(x, 0, 1, 1);
  }
  auto mask = Picture::Create(4, 1, 1);
  mask->Graphics()->DrawPicture(source, 0, 0);
  const Color expected[] = {RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255)};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(mask->Graphics()->Pixel(x, 0), expected[x]) << x;
}

// With Transparent set to 1, the source's white pixel 1 is skipped and the target's red shows
// through; set back to 0, the same draw covers it with white.
TEST(Picture, TransparentPicturesLeaveWhiteUndrawn) {
  auto source = Picture::Create(2, 1, 32);
  source->Graphics()->ForeColor = RGB(0, 128, 0);
  source->Graphics()->FillRect(0, 0, 1, 1);  // pixel 1 stays white
  auto target = Picture::Create(2, 1, 8);
  target->Graphics()->ForeColor = RGB(200, 0, 0);
  target->Graphics()->FillRect(0, 0, 2, 1);

  source->Transparent = 1;
  target->Graphics()->DrawPicture(source, 0, 0);
  EXPECT_EQ(target->Graphics()->Pixel(0, 0), RGB(0, 128, 0));
  EXPECT_EQ(target->Graphics()->Pixel(1, 0), RGB(200, 0, 0));

  source->Transparent = 0;
  target->Graphics()->DrawPicture(source, 0, 0);
  EXPECT_EQ(target->Graphics()->Pixel(1, 0), RGB(255, 255, 255));
}

// The 2 x 2 source rectangle at (2, 2), the blue quarter, is stretched over the whole 8 x 8
// destination, so the first and last target pixels both read blue; a null source raises
// NilObjectException.
TEST(Picture, SourceRectangleIntoDestinationScales) {
  auto source = Picture::Create(4, 4, 32);
  source->Graphics()->ForeColor = RGB(0, 0, 255);
  source->Graphics()->FillRect(2, 2, 2, 2);
  auto target = Picture::Create(8, 8, 32);
  target->Graphics()->UseOldRenderer = true;
  target->Graphics()->DrawPicture(source, 0, 0, 8, 8, 2, 2, 2, 2);
  EXPECT_EQ(target->Graphics()->Pixel(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(target->Graphics()->Pixel(7, 7), RGB(0, 0, 255));
  EXPECT_THROW(target->Graphics()->DrawPicture(nullptr, 0, 0), NilObjectException);
}

// Drawing is carried out when the pixels are needed, one pass at a time; a pass that repeats the
// last one onto unchanged pixels is left out. Whatever is left out, the pixels must be right.
namespace {
Color At(const std::shared_ptr<Picture>& picture, int32_t x, int32_t y) {
  return picture->Graphics()->Pixel(x, y);
}

// A 4 x 1 picture: green on the left half, white (clear when transparent) on the right.
std::shared_ptr<Picture> HalfGreen() {
  auto picture = Picture::Create(4, 1, 32);
  picture->Graphics()->ForeColor = RGB(0, 128, 0);
  // Only x 0 and 1 are filled, leaving x 2 and 3 white, the part a transparent draw skips.
  picture->Graphics()->FillRect(0, 0, 2, 1);
  return picture;
}

// The board's pattern: a full opaque background, then a transparent picture over it.
void BackgroundAndOverlay(Picture& target, Color background, const std::shared_ptr<Picture>& overlay) {
  Graphics& g = *target.Graphics();
  g.ForeColor = background;
  g.FillRect(0, 0, target.Width(), target.Height());
  g.DrawPicture(overlay, 0, 0);
}
}  // namespace

// Two identical background-and-overlay passes: Version, read after the first pass's pixels were
// checked, must not change across the second, while pixel 0 stays green and pixel 3 stays red.
TEST(PicturePasses, ARepeatedPassOntoUnchangedPixelsIsLeftOutAndTheyStayRight) {
  auto overlay = HalfGreen();
  overlay->Transparent = 1;
  auto target = Picture::Create(4, 1, 8);
  BackgroundAndOverlay(*target, RGB(200, 0, 0), overlay);
  EXPECT_EQ(At(target, 0, 0), RGB(0, 128, 0));
  EXPECT_EQ(At(target, 3, 0), RGB(200, 0, 0));
  const uint64_t drawn = target->Version();

  BackgroundAndOverlay(*target, RGB(200, 0, 0), overlay);
  EXPECT_EQ(target->Version(), drawn) << "the same pass again changes no pixel and is left out";
  EXPECT_EQ(At(target, 0, 0), RGB(0, 128, 0));
  EXPECT_EQ(At(target, 3, 0), RGB(200, 0, 0));
}

// Each case repeats the first pass with one thing different, and the left and right pixels
// afterwards show that the second pass was really carried out.
TEST(PicturePasses, APassThatDiffersInAnyWayIsCarriedOut) {
  struct Case {
    const char* what;
    std::function<void(Picture& target, std::shared_ptr<Picture>& overlay)> second;
    Color left, right;
  };
  const Case cases[] = {
      {"another colour",
       [](Picture& t, std::shared_ptr<Picture>& o) { BackgroundAndOverlay(t, RGB(0, 0, 200), o); },
       RGB(0, 128, 0), RGB(0, 0, 200)},
      {"the overlay drawn into since",
       [](Picture& t, std::shared_ptr<Picture>& o) {
         o->Graphics()->ForeColor = RGB(9, 9, 9);
         o->Graphics()->FillRect(0, 0, 1, 1);
         BackgroundAndOverlay(t, RGB(200, 0, 0), o);
       },
       RGB(9, 9, 9), RGB(200, 0, 0)},
      {"the overlay no longer transparent",
       [](Picture& t, std::shared_ptr<Picture>& o) {
         o->Transparent = 0;
         BackgroundAndOverlay(t, RGB(200, 0, 0), o);
       },
       RGB(0, 128, 0), RGB(255, 255, 255)},
      {"another overlay with the same pixels",
       [](Picture& t, std::shared_ptr<Picture>& o) {
         // The fresh overlay is not made transparent, so its white right half is drawn over the
         // red, which is why this case expects white on the right.
         o = HalfGreen();
         BackgroundAndOverlay(t, RGB(200, 0, 0), o);
       },
       RGB(0, 128, 0), RGB(255, 255, 255)},
      {"the pixels changed by another pass in between",
       [](Picture& t, std::shared_ptr<Picture>& o) {
         // The fill and the read of pixel 3 just after it make this interim pass happen, so the
         // pixels are no longer those the first pass left when the pass is repeated.
         t.Graphics()->ForeColor = RGB(1, 2, 3);
         t.Graphics()->FillRect(0, 0, 4, 1);
         EXPECT_EQ(t.Graphics()->Pixel(3, 0), RGB(1, 2, 3));
         BackgroundAndOverlay(t, RGB(200, 0, 0), o);
       },
       RGB(0, 128, 0), RGB(200, 0, 0)},
  };
  // Each case starts over with a transparent overlay and one pass whose result is read, so the
  // first pass is done before the case's second one.
  for (const Case& c : cases) {
    auto overlay = HalfGreen();
    overlay->Transparent = 1;
    auto target = Picture::Create(4, 1, 8);
    BackgroundAndOverlay(*target, RGB(200, 0, 0), overlay);
    ASSERT_EQ(At(target, 3, 0), RGB(200, 0, 0)) << c.what;
    c.second(*target, overlay);
    EXPECT_EQ(At(target, 0, 0), c.left) << c.what;
    EXPECT_EQ(At(target, 3, 0), c.right) << c.what;
  }
}

TEST(PicturePasses, APassThatBlendsWithWhatLiesUnderItIsCarriedOutAgain) {
  // Half-transparent red over white: each pass makes the picture redder still.
  TempFolder folder;
  // The veil is written as a PNG into the temporary folder and read back with Picture::Open,
  // giving a source with alpha 128 in every pixel.
  QImage veil(2, 2, QImage::Format_ARGB32);
  veil.fill(qRgba(255, 0, 0, 128));
  ASSERT_TRUE(veil.save(QString::fromStdString((folder.Path() / "veil.png").string())));
  auto source = Picture::Open(FolderItem(folder.Path() / "veil.png"));
  ASSERT_NE(source, nullptr);

  // expected mirrors the target: it starts white, as a new picture does, and each pass paints
  // source->ImageForDrawing() over it, so pixel (1, 1) must match after every pass, though both
  // passes are identical.
  QImage expected(2, 2, QImage::Format_RGB32);
  expected.fill(Qt::white);
  auto target = Picture::Create(2, 2, 32);
  Color afterFirst = RGB(0, 0, 0);
  for (int pass = 1; pass <= 2; ++pass) {
    target->Graphics()->DrawPicture(source, 0, 0);
    {
      QPainter painter(&expected);
      painter.drawImage(0, 0, source->ImageForDrawing());
    }
    EXPECT_EQ(At(target, 1, 1), ColorOf(expected.pixel(1, 1))) << "pass " << pass;
    if (pass == 1) afterFirst = At(target, 1, 1);
  }
  EXPECT_FALSE(At(target, 1, 1) == afterFirst) << "the second pass blends again";
}

// The draw is asked for while the source is red, and the target is first read only after the
// source is filled blue; the target must still show red.
TEST(PicturePasses, DrawingUsesTheSourceAsItWasWhenAskedFor) {
  auto source = SolidRed();
  auto target = Picture::Create(2, 1, 32);
  target->Graphics()->DrawPicture(source, 0, 0);
  source->Graphics()->ForeColor = RGB(0, 0, 255);
  source->Graphics()->FillRect(0, 0, 2, 1);
  EXPECT_EQ(At(target, 0, 0), RGB(255, 0, 0)) << "drawn before the source turned blue";
  EXPECT_EQ(At(source, 0, 0), RGB(0, 0, 255));
}

TEST(PicturePasses, ATransparentPictureKeepsItsWhiteWhenReadOrDrawnInto) {
  auto source = HalfGreen();
  source->Transparent = 1;
  auto target = Picture::Create(4, 1, 32);
  target->Graphics()->ForeColor = RGB(200, 0, 0);
  target->Graphics()->FillRect(0, 0, 4, 1);
  target->Graphics()->DrawPicture(source, 0, 0);
  EXPECT_EQ(At(target, 3, 0), RGB(200, 0, 0));

  // Its own pixels still read white, and drawing into it works on them.
  EXPECT_EQ(At(source, 3, 0), RGB(255, 255, 255));
  source->Graphics()->ForeColor = RGB(0, 0, 100);
  source->Graphics()->FillRect(3, 0, 1, 1);
  // Source pixel 3 is now dark blue, no longer white, so this draw covers the target's pixel 3,
  // while pixel 2, still white, is skipped and keeps the target's red.
  target->Graphics()->DrawPicture(source, 0, 0);
  EXPECT_EQ(At(target, 3, 0), RGB(0, 0, 100));
  EXPECT_EQ(At(target, 2, 0), RGB(200, 0, 0));
  EXPECT_EQ(At(source, 2, 0), RGB(255, 255, 255));
}
