// A logout or a closed session (SIGTERM, SIGHUP) or Ctrl-C in the terminal that started it
// (SIGINT) ends the real game through its normal quit: the Close event saves the preferences and
// the game exits 0 instead of dying unsaved. A signal that was ignored when the game started
// (nohup ignores SIGHUP, a shell's background job SIGINT) stays ignored, and the handling found at
// start comes back when the game lets go of the signals.
#include <gtest/gtest.h>

#include <signal.h>

#include "GameProcess.h"
#include "TempConfigDir.h"
#include "components/ApplPreferences.h"
#include "framework/QuitOnSignals.h"

namespace {

constexpr const char* kFile = "Zorvaneの設定";

// Stored data of one byte, as an earlier run left it: the game completes it with its defaults,
// which reach the disk only through its quit.
void StoreEarlierPreferences() {
  ApplPreferences earlier(kFile, "Vurk");
  earlier.SetData("C");
  earlier.Save();
}

// The game ends through its quit on sig: status 0 and the preferences saved.
void ExpectQuitAndSavedOn(GameProcess& game, int sig, const fs::path& config, const char* name) {
  game.Signal(sig);
  ASSERT_TRUE(game.WaitForNormalExit()) << name << " ended the game without its quit";
  EXPECT_EQ(game.ExitCode(), 0) << name;
  EXPECT_EQ(ReadBytes(config / kFile), "00C99990") << name;
}

TEST(QuitSignals, TheGameSavesAndExitsNormallyOnSigtermSighupAndSigint) {
  struct Case { const char* name; int sig; };
  for (const Case c : {Case{"SIGTERM", SIGTERM}, Case{"SIGHUP", SIGHUP}, Case{"SIGINT", SIGINT}}) {
    TempConfigDir config;
    StoreEarlierPreferences();
    GameProcess game(config.Path());
    ASSERT_TRUE(game.Start()) << c.name;
    EXPECT_TRUE(game.WaitUntilHandling(c.sig)) << c.name << " is not handled by the game";
    ExpectQuitAndSavedOn(game, c.sig, config.Path(), c.name);
  }
}

TEST(QuitSignals, ASignalIgnoredAtStartStaysIgnoredAndTheOtherStillQuits) {
  struct Case {
    const char* ignored;
    int ignoredSig;
    const char* quit;
    int quitSig;
  };
  // nohup's case first: SIGHUP ignored, so the game outlives its terminal. Then a background job
  // of a shell without job control: SIGINT ignored, so Ctrl-C at that shell leaves the game alone.
  for (const Case c :
       {Case{"SIGHUP", SIGHUP, "SIGTERM", SIGTERM}, Case{"SIGINT", SIGINT, "SIGTERM", SIGTERM},
        Case{"SIGTERM", SIGTERM, "SIGINT", SIGINT}, Case{"SIGTERM", SIGTERM, "SIGHUP", SIGHUP}}) {
    TempConfigDir config;
    StoreEarlierPreferences();
    GameProcess game(config.Path());
    game.IgnoreAtStart(c.ignoredSig);
    ASSERT_TRUE(game.Start()) << c.ignored;
    // Both handlers are set up together, so once one is in place the other's fate is settled.
    ASSERT_TRUE(game.WaitUntilHandling(c.quitSig)) << c.quit << " is not handled by the game";
    EXPECT_TRUE(game.Ignores(c.ignoredSig)) << c.ignored << " was ignored at start and is not now";
    game.Signal(c.ignoredSig);

    // The game lives on: it still answers a second start.
    GameProcess second(config.Path());
    ASSERT_TRUE(second.Start());
    ASSERT_TRUE(second.WaitForNormalExit())
        << c.ignored << " ended the game: the second start ran as the game";
    EXPECT_EQ(second.ExitCode(), 0) << c.ignored;
    ASSERT_TRUE(game.Running()) << c.ignored << " ended the game";

    ExpectQuitAndSavedOn(game, c.quitSig, config.Path(), c.quit);
  }
}

// The handling of SIGTERM, SIGHUP and SIGINT in this test program, put back when it goes.
class SignalHandling {
 public:
  SignalHandling() {
    for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], nullptr, &saved_[i]);
  }
  ~SignalHandling() {
    for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &saved_[i], nullptr);
  }
  SignalHandling(const SignalHandling&) = delete;
  SignalHandling& operator=(const SignalHandling&) = delete;

  static struct sigaction Of(int sig) {
    struct sigaction current {};
    ::sigaction(sig, nullptr, &current);
    return current;
  }

 private:
  static constexpr int kSignals[3] = {SIGTERM, SIGHUP, SIGINT};
  struct sigaction saved_[3]{};
};

volatile sig_atomic_t termsSeen = 0;
void CountTerm(int) { termsSeen = termsSeen + 1; }

TEST(QuitSignals, TheHandlingFoundAtStartComesBackWhenTheyGo) {
  SignalHandling restoreAfterTest;
  ::signal(SIGHUP, SIG_IGN);
  ::signal(SIGINT, SIG_DFL);
  struct sigaction own {};
  own.sa_handler = CountTerm;
  sigemptyset(&own.sa_mask);
  sigaddset(&own.sa_mask, SIGUSR1);
  own.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &own, nullptr);

  {
    QuitOnSignals quitOnSignals;
    EXPECT_EQ(SignalHandling::Of(SIGHUP).sa_handler, SIG_IGN) << "SIGHUP, ignored at start, is handled";
    EXPECT_NE(SignalHandling::Of(SIGTERM).sa_handler, CountTerm) << "SIGTERM is not taken over";
    EXPECT_NE(SignalHandling::Of(SIGINT).sa_handler, SIG_DFL) << "SIGINT is not taken over";
  }
  EXPECT_EQ(SignalHandling::Of(SIGHUP).sa_handler, SIG_IGN);
  EXPECT_EQ(SignalHandling::Of(SIGINT).sa_handler, SIG_DFL) << "SIGINT's default handling did not come back";
  const struct sigaction term = SignalHandling::Of(SIGTERM);
  EXPECT_EQ(term.sa_handler, CountTerm) << "the earlier SIGTERM handler did not come back";
  EXPECT_TRUE(term.sa_flags & SA_RESTART);
  EXPECT_TRUE(sigismember(&term.sa_mask, SIGUSR1));

  // Real signals reach what was there before (not sent when that is not so: they would end this program).
  if (HasFailure()) return;
  termsSeen = 0;
  ::raise(SIGHUP);
  ::raise(SIGTERM);
  EXPECT_EQ(termsSeen, 1);
}

}  // namespace
