// The application object: the preferences and the sound player it sets up at start and the
// preference data it leaves on disk at quit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "SoundTestSupport.h"
#include "TempConfigDir.h"
#include "app/Appl.h"
#include "framework/NilObjectException.h"
#include "framework/Resources.h"
#include "framework/SoundBackend.h"

namespace {
constexpr const char* kFile = "Zorvaneの設定";

class ApplTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetApplicationBundleResourcesOverride(std::filesystem::path(std::getenv("ZORVANE_SOURCE_DIR")) / "resources");
  }
  void TearDown() override { SetApplicationBundleResourcesOverride(std::nullopt); }

  // Stores data as an earlier run would have.
  void Stored(const std::string& data) {
    ApplPreferences earlier(kFile, "Vurk");
    earlier.Restore();
    earlier.SetData(data);
    earlier.Save();
  }
  // Start-up as far as the preference data goes: the application's Open, then the board's defaults.
  void Open(Appl& app) {
    app.Event_Open();
    app.ItsPrefs->DefaultData("199990");
  }
  std::filesystem::path File() const { return config.Path() / kFile; }

  ScopedRecordingSoundBackend sounds;
  TempConfigDir config;
};
}  // namespace

TEST_F(ApplTest, FirstRunWritesTheDefaultsAtQuit) {
  Appl app;
  app.Event_Open();
  EXPECT_EQ(app.ItsPrefs->GetData(), "1");
  EXPECT_EQ(app.ItsSoundPlayer->RefVolume(), 0);
  EXPECT_EQ(app.ItsSoundPlayer->SacrificeInterval, 5);
  EXPECT_TRUE(app.AutoQuit);
  EXPECT_TRUE(app.AutomaticBusyCursor);
  app.ItsPrefs->DefaultData("199990");
  EXPECT_FALSE(std::filesystem::exists(File()));
  app.Event_Close();
  EXPECT_EQ(ReadBytes(File()), "00199990");
}

namespace {
// A sound backend that notes, at each load, whether the application's busy cursor is on.
class BusyCursorProbe : public SoundBackend {
 public:
  std::unique_ptr<SoundVoice> Load(const std::filesystem::path&, const std::string&) override {
    busyCursorAtLoad.push_back(App().AutomaticBusyCursor);
    return nullptr;
  }
  std::vector<bool> busyCursorAtLoad;
};
}  // namespace

// The silent sound loads in the middle of Open's steps, once per process, so a fresh process
// (a death test that re-runs the program) lets the probe see that first load.
TEST_F(ApplTest, BusyCursorIsOffDuringOpenAndOnAfter) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto probe = std::make_shared<BusyCursorProbe>();
        SetSoundBackend(probe);
        Appl app;
        app.Register();
        app.Event_Open();
        const bool offDuring = probe->busyCursorAtLoad == std::vector<bool>{false};
        std::fprintf(stderr, "off during the steps: %d, on after: %d\n", offDuring, app.AutomaticBusyCursor);
        std::exit(offDuring && app.AutomaticBusyCursor ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "off during the steps: 1, on after: 1");
}

TEST_F(ApplTest, StoredDataIsOnlyEverExtended) {
  const struct {
    const char* stored;
    const char* afterStart;
    int volume;
  } cases[] = {
      {"C", "C99990", 2},
      {"A12341xyz", "A12341xyz", 0},
      {"0", "099990", 9},
      {"Z", "Z99990", 0},
  };
  for (const auto& c : cases) {
    Stored(c.stored);
    Appl app;
    Open(app);
    EXPECT_EQ(app.ItsPrefs->GetData(), c.afterStart) << c.stored;
    EXPECT_EQ(app.ItsSoundPlayer->RefVolume(), c.volume) << c.stored;
    app.Event_Close();
    EXPECT_EQ(ReadBytes(File()), std::string("00") + c.afterStart) << c.stored;
  }
}

TEST_F(ApplTest, ARecordChangesOnlyItsFourDigits) {
  Stored("A12341xyz");
  Appl app;
  Open(app);
  app.ItsPrefs->SetPartData("0057", 2);
  app.Event_Close();
  EXPECT_EQ(ReadBytes(File()), "00A00571xyz");
}

TEST_F(ApplTest, ARunThatChangesNothingWritesNoFile) {
  Stored("B12340");
  struct stat before {};
  ASSERT_EQ(::stat(File().c_str(), &before), 0);
  Appl app;
  Open(app);
  app.Event_Close();
  struct stat after {};
  ASSERT_EQ(::stat(File().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
}

TEST(App, WithoutAnApplicationObjectIsTheNilObjectError) {
  EXPECT_THROW(App(), NilObjectException);
  Appl app;
  app.Register();
  EXPECT_EQ(&App(), &app);
}
