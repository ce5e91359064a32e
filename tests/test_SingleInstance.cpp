// One running copy per user's preferences: a second start of the real game brings the running
// copy to the front and exits 0 at once, so the two never overwrite each other's settings; a
// copy that was killed does not keep the next start from running.
#include <gtest/gtest.h>

#include <signal.h>

#include <QWidget>

#include "GameProcess.h"
#include "TempConfigDir.h"
#include "TestWindow.h"
#include "components/ApplPreferences.h"
#include "framework/SingleInstance.h"

namespace {

constexpr const char* kFile = "Zorvaneの設定";

TEST(SingleInstance, ASecondStartBringsTheRunningCopyToTheFrontAndEnds) {
  TempConfigDir config;
  // This test stands in for the running copy, with a window that the user has minimised.
  SingleInstance running;
  ASSERT_FALSE(running.AnotherCopyRuns());
  TestWindow window([](TestWindow&) {});
  window.ShowExposed();
  window.TopWidget()->showMinimized();
  ASSERT_TRUE(window.TopWidget()->isMinimized());

  GameProcess second(config.Path());
  ASSERT_TRUE(second.Start());
  ASSERT_TRUE(second.WaitForNormalExit()) << "the second start went on running";
  EXPECT_EQ(second.ExitCode(), 0);
  EXPECT_FALSE(window.TopWidget()->isMinimized()) << "the running copy's window was not brought back";
  EXPECT_FALSE(std::filesystem::exists(config.Path() / kFile)) << "the second start wrote preferences";
}

TEST(SingleInstance, TwoRealCopiesKeepOneRunningAndItSavesAtQuit) {
  TempConfigDir config;
  ApplPreferences earlier(kFile, "Vurk");
  earlier.SetData("C");
  earlier.Save();

  GameProcess first(config.Path());
  ASSERT_TRUE(first.Start());
  // The game claims the preferences before it handles SIGTERM, so from here on it is the running copy.
  ASSERT_TRUE(first.WaitUntilHandling(SIGTERM));
  GameProcess second(config.Path());
  ASSERT_TRUE(second.Start());
  ASSERT_TRUE(second.WaitForNormalExit()) << "the second copy went on running";
  EXPECT_EQ(second.ExitCode(), 0);
  EXPECT_TRUE(first.Running());

  first.Signal(SIGTERM);
  ASSERT_TRUE(first.WaitForNormalExit());
  EXPECT_EQ(ReadBytes(config.Path() / kFile), "00C99990");
}

TEST(SingleInstance, AKilledCopyDoesNotKeepTheNextStartFromRunning) {
  TempConfigDir config;
  GameProcess killed(config.Path());
  ASSERT_TRUE(killed.Start());
  ASSERT_TRUE(killed.WaitUntilHandling(SIGTERM));
  killed.Kill();

  GameProcess next(config.Path());
  ASSERT_TRUE(next.Start());
  ASSERT_TRUE(next.WaitUntilHandling(SIGTERM)) << "the next start did not run";
  next.Signal(SIGTERM);
  ASSERT_TRUE(next.WaitForNormalExit());
  EXPECT_EQ(next.ExitCode(), 0);
}

}  // namespace
