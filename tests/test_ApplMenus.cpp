// The application's menu commands: the sound volume, its check marks, About and Help.
#include <QTimer>
#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "TempConfigDir.h"
#include "app/AboutWindow.h"
#include "app/Appl.h"
#include "app/HelpWindow.h"
#include "app/Menu.h"
#include "app/MenuLookups.h"
#include "framework/Resources.h"

namespace {
// Each test starts from an opened application with the menu bar installed and the board's default
// data "199990" in place, as at a real start-up.
class ApplMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    SetApplicationBundleResourcesOverride(std::filesystem::path(std::getenv("ZORVANE_SOURCE_DIR")) / "resources");
    app.SetMenuBar(Menu::Instance());
    app.Register();
    app.Event_Open();
    app.ItsPrefs->DefaultData("199990");
  }
  void TearDown() override { SetApplicationBundleResourcesOverride(std::nullopt); }

  // Members are built in declaration order, so the recording sound backend and the temporary
  // config folder exist before the Appl is made, and the Appl is destroyed first.
  ScopedRecordingSoundBackend sounds;
  TempConfigDir config;
  Appl app;
};
}  // namespace

// Each case gives a menu index, the one-character code expected at place 1 of the data, how many
// sounds play, and at what volume. Index 9 stores "0" and plays nothing.
TEST_F(ApplMenus, VolumeCommandSetsPlaysAndStores) {
  struct Case {
    int index;
    const char* code;
    size_t plays;
    double volume;
  };
  const Case cases[] = {{4, "E", 1, 0.25}, {9, "0", 0, 0}, {0, "A", 1, 1.0}};
  for (const Case& c : cases) {
    // Plays are cleared for each case, so the count covers only this command.
    sounds->ClearPlays();
    EXPECT_TRUE(app.GameMenuSoundVol_Action(c.index));
    EXPECT_EQ(app.ItsSoundPlayer->RefVolume(), c.index);
    EXPECT_EQ(app.ItsPrefs->GetPartData(1, 1), c.code);
    ASSERT_EQ(sounds->Plays().size(), c.plays) << c.index;
    if (c.plays) {
      EXPECT_EQ(sounds->Plays()[0].name, "SoundVolSnd.wav");
      EXPECT_DOUBLE_EQ(sounds->Plays()[0].volume, c.volume);
    }
  }
}

TEST_F(ApplMenus, OnlyTheCurrentVolumeIsMarkedAndItIsNotEnabled) {
  // After volume 2 is chosen and the menus are refreshed, item 2 alone must be checked and
  // disabled, and every other item unchecked and enabled.
  app.GameMenuSoundVol_Action(2);
  app.UpdateMenus();
  for (int i = 0; i <= 9; ++i) {
    EXPECT_EQ(GameMenuSoundVol(i)->Checked, i == 2) << i;
    EXPECT_EQ(GameMenuSoundVol(i)->Enabled, i != 2) << i;
  }
}

TEST_F(ApplMenus, AboutIsModalHelpIsNot) {
  bool aboutShowedWhileModal = false;
  // The zero-delay timer fires inside the dialog's modal loop, so it sees the dialog open and
  // closes it, which lets AppleAbout_Action return.
  QTimer::singleShot(0, [&] {
    aboutShowedWhileModal = AboutWindow::Instance().IsOpen();
    AboutWindow::Instance().Close();
  });
  EXPECT_TRUE(app.AppleAbout_Action());  // returns once the dialog has closed
  EXPECT_TRUE(aboutShowedWhileModal);

  EXPECT_TRUE(app.HelpApp_Action());
  HelpWindow* help = &HelpWindow::Instance();
  EXPECT_TRUE(help->IsOpen());
  // A second Help while the window is still open must reuse that window.
  EXPECT_TRUE(app.HelpApp_Action());
  EXPECT_EQ(&HelpWindow::Instance(), help) << "a second Help shows the same window";
  help->Close();
}
