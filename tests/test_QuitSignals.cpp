// A logout or a closed session (SIGTERM, SIGHUP) ends the real game through its normal quit:
// the Close event saves the preferences and the game exits 0 instead of dying unsaved.
#include <gtest/gtest.h>

#include <signal.h>

#include "GameProcess.h"
#include "TempConfigDir.h"
#include "components/ApplPreferences.h"

namespace {

constexpr const char* kFile = "Zorvaneの設定";

TEST(QuitSignals, TheGameSavesAndExitsNormallyOnSigtermAndSighup) {
  struct Case { const char* name; int sig; };
  for (const Case c : {Case{"SIGTERM", SIGTERM}, Case{"SIGHUP", SIGHUP}}) {
    TempConfigDir config;
    // Stored data of one byte, as an earlier run left it: the game completes it with its
    // defaults, which reach the disk only through its quit.
    ApplPreferences earlier(kFile, "Vurk");
    earlier.SetData("C");
    earlier.Save();
    GameProcess game(config.Path());
    ASSERT_TRUE(game.Start()) << c.name;
    EXPECT_TRUE(game.WaitUntilHandling(c.sig)) << c.name << " is not handled by the game";
    game.Signal(c.sig);
    ASSERT_TRUE(game.WaitForNormalExit()) << c.name << " ended the game without its quit";
    EXPECT_EQ(game.ExitCode(), 0) << c.name;
    EXPECT_EQ(ReadBytes(config.Path() / kFile), "00C99990") << c.name;
  }
}

}  // namespace
