// Pictures and their graphics contexts: sizes, one-bit pictures, transparency, scaled copies.
#include <gtest/gtest.h>

#include "framework/Graphics.h"
#include "framework/NilObjectException.h"
#include "framework/Picture.h"

TEST(Picture, RequestsThatCannotBeMadeYieldNone) {
  EXPECT_EQ(Picture::Create(0, 10, 32), nullptr);
  EXPECT_EQ(Picture::Create(10, -1, 8), nullptr);
  EXPECT_EQ(Picture::Create(100000, 100000, 32), nullptr);
  auto p = Picture::Create(3, 2, 8);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Graphics()->Pixel(2, 1), RGB(255, 255, 255));
}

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
