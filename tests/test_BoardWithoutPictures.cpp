// A board whose pictures are missing draws nothing and never crashes. (Its own program: the
// picture caches live for the whole process.)
#include "BoardFixture.h"

TEST(BoardWithoutPictures, MissingPicturesDrawNothingAndNeverCrash) {
  TempFolder empty;
  SetApplicationBundleResourcesOverride(empty.Path());
  OpenField* field = nullptr;
  TestWindow window([&](TestWindow& w) {
    field = w.Add<OpenField>("TheGameField");
    field->SetBounds(0, 0, 192, 192);
  });
  window.Show();
  field->MsgWait = 3;
  field->PaintOffscreen();  // no picture yet: nothing to draw into
  field->CreateOffscreen(8, false);
  field->ItsCellMove = 2;
  field->PaintOffscreen();
  EXPECT_EQ(field->OffscreenPicture->Graphics()->Pixel(100, 100), RGB(255, 255, 255));
  SetApplicationBundleResourcesOverride(std::nullopt);
}
