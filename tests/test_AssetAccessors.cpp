// Asset accessors: one shared object per asset, loaded lazily; failed pictures and cursors retry.
#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "SoundTestSupport.h"
#include "TempFolder.h"
#include "app/Assets.h"
#include "framework/Application.h"
#include "framework/MouseCursor.h"
#include "framework/Picture.h"
#include "framework/ResourceFork.h"
#include "framework/Resources.h"

namespace {
// Fills the whole picture with one flat grey, so the asset tests need only the loaded size and not
// its pixels; a failed save stops the calling test at once.
void WritePicture(const std::filesystem::path& file, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::gray);
  ASSERT_TRUE(image.save(QString::fromStdString(file.string())));
}

// Appends the value least significant byte first, four bytes whatever its size; for example 168
// gives the bytes 0xA8, 0, 0, 0.
void PutLE(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A resource file holding one cursor of that id.
void WriteResourceFile(const std::filesystem::path& file, int32_t id) {
  // The cursor image is a 16 by 16 PNG encoded in memory, so its byte length is only known after
  // saving and is written just before the image data.
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::black);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  // Layout: magic, version 1, entry count 1, then one entry of type tag, id, two words 3 and 4
  // that test_Assets reads as the hot spot, image length and the PNG bytes.
  std::string bytes = "ZRSC";
  PutLE(bytes, 1);
  PutLE(bytes, 1);
  bytes += "CURS";
  PutLE(bytes, static_cast<uint32_t>(id));
  PutLE(bytes, 3);
  PutLE(bytes, 4);
  PutLE(bytes, static_cast<uint32_t>(png.size()));
  bytes.append(png.constData(), png.size());
  std::ofstream(file, std::ios::binary) << bytes;
}

class AssetAccessors : public ::testing::Test {
 protected:
  void SetUp() override {
    // The override points asset lookups at the test's empty temporary folder, so each test chooses
    // which asset files exist by writing them there.
    SetApplicationBundleResourcesOverride(folder.Path());
    app.Register();
  }
  // Clearing the override keeps later tests from looking for assets in a folder that TempFolder is
  // about to take away.
  void TearDown() override { SetApplicationBundleResourcesOverride(std::nullopt); }
  TempFolder folder;
  Application app;
};
}  // namespace

TEST_F(AssetAccessors, PictureMissingThenPresentLoadsOnceAndStaysShared) {
  // Two misses in a row followed by a hit show that a missing picture is not remembered as
  // missing: each call looks for the file again until one load succeeds.
  EXPECT_EQ(FieldPict1(), nullptr);
  EXPECT_EQ(FieldPict1(), nullptr);
  WritePicture(folder.Path() / "FieldPict1.png", 192, 192);
  std::shared_ptr<Picture> first = FieldPict1();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Width(), 192);
  EXPECT_EQ(first->Transparent, 0);
  std::filesystem::remove(folder.Path() / "FieldPict1.png");
  EXPECT_EQ(FieldPict1(), first);  // never read again
}

// Both sheets are written at 512 by 576, the size test_Assets requires of the real sheets.
TEST_F(AssetAccessors, CellSheetsComeBackTransparent) {
  WritePicture(folder.Path() / "CellPict1.png", 512, 576);
  WritePicture(folder.Path() / "CellPict2.png", 512, 576);
  ASSERT_NE(CellPict1(), nullptr);
  // Unlike FieldPict1, which comes back with Transparent 0, the cell sheets come back with
  // Transparent set to 1.
  EXPECT_EQ(CellPict1()->Transparent, 1);
  EXPECT_EQ(CellPict2()->Transparent, 1);
  EXPECT_NE(CellPict1(), CellPict2());
}

TEST_F(AssetAccessors, CursorMissingThenPresentLoadsAndStaysShared) {
  EXPECT_EQ(ButtonCursor(), nullptr);  // no resource file
  WriteResourceFile(folder.Path() / "Zorvane.rsrc", 168);
  EXPECT_EQ(ButtonCursor(), nullptr);  // the file has no cursor 169
  std::shared_ptr<MouseCursor> point = PointCursor();
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(PointCursor(), point);
}

TEST(ResourceFork, DamagedFilesYieldNothingOrWhatCameBefore) {
  TempFolder folder;
  // A whole cursor 168, then a second entry that breaks off in its header.
  WriteResourceFile(folder.Path() / "good", 168);
  std::ifstream in(folder.Path() / "good", std::ios::binary);
  std::string goodThenCut((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Index 8 is the low byte of the entry count that WriteResourceFile put at offset 8, so the file
  // now claims two entries while only the first is whole.
  goodThenCut[8] = 2;
  goodThenCut += std::string("CURS\xa9\0\0", 7);

  const struct {
    const char* what;
    std::string bytes;
    bool opens;   // a resource file results
    bool has168;  // and it holds cursor 168
  } cases[] = {
      {"empty", "", false, false},
      {"foreign magic", std::string("RIFF\x01\0\0\0\x01\0\0\0", 12), false, false},
      {"wrong version", std::string("ZRSC\x02\0\0\0\x01\0\0\0", 12), false, false},
      {"entry cut short", std::string("ZRSC\x01\0\0\0\x05\0\0\0CURS\xa8\0\0\0", 20), true, false},
      {"length beyond the end",
       std::string("ZRSC\x01\0\0\0\x01\0\0\0CURS\xa8\0\0\0\0\0\0\0\0\0\0\0\xff\xff\xff\x7f", 32), true,
       false},
      {"a whole cursor, then damage", goodThenCut, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(folder.Path() / "r", std::ios::binary) << c.bytes;
    auto fork = ResourceFork::Open(FolderItem(folder.Path() / "r"));
    // An ASSERT here ends the whole test, not just this case, because the loop runs inside one
    // test body.
    ASSERT_EQ(fork != nullptr, c.opens);
    if (!fork) continue;
    EXPECT_EQ(fork->GetCursor(168) != nullptr, c.has168);
    // No case holds an entry with id 169, so every file that opens must report it as absent.
    EXPECT_EQ(fork->GetCursor(169), nullptr);
  }
  // A path with no file behind it yields no resource file rather than an empty one.
  EXPECT_EQ(ResourceFork::Open(FolderItem(folder.Path() / "missing")), nullptr);
}

TEST_F(AssetAccessors, SoundIsTriedOnceAndReleasedAtShutDown) {
  ScopedRecordingSoundBackend backend;
  EXPECT_EQ(MoveSnd1(), nullptr);
  WriteWav(folder.Path() / "MoveSnd1.wav", Tone(440, 0.05, 0.5));
  WriteWav(folder.Path() / "MoveSnd2.wav", Tone(440, 0.05, 0.5));
  // Sounds behave unlike pictures and cursors: the first miss is kept, so a file written
  // afterwards is never picked up.
  EXPECT_EQ(MoveSnd1(), nullptr) << "a sound missing at its first call stays missing";

  std::shared_ptr<Sound> second = MoveSnd2();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(MoveSnd2(), second);

  // PointCursor finds cursor 168 in this file, as in CursorMissingThenPresentLoadsAndStaysShared.
  WriteResourceFile(folder.Path() / "Zorvane.rsrc", 168);
  ASSERT_NE(PointCursor(), nullptr);
  // After the release, sounds and cursors part ways: sounds stay unloaded, while a cursor asked
  // for again is read from the file once more.
  ReleaseAssetCaches();
  EXPECT_EQ(MoveSnd2(), nullptr) << "released sounds are not loaded again";
  EXPECT_NE(PointCursor(), nullptr) << "a released cursor loads again when asked";
}
