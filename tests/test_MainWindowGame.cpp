// The main window running games: the buttons' states, the commands from buttons, menu and keys,
// the step count, the short and long records and the long record in the preference data.
#include <functional>

#include "MainWindowFixture.h"
#include "TestWindow.h"

namespace {
class MainWindowGame : public MainWindowTest {
 protected:
  // Opens with the long record stored as four digits, and plays the start-up.
  void OpenWithLongRecord(const std::string& digits) {
    // Builds a stored text with one letter, four record digits and colour 0. Three ticks finish
    // start-up, which is the point where FirstRun shows the buttons enabled.
    Open("A" + digits + "0");
    Tick(3);
  }
};
}  // namespace

TEST_F(MainWindowGame, ButtonsFollowTheBoardsCommands) {
  OpenWithLongRecord("9999");
  NextDealIsKnown();
  window->StartButton().Action.Raise(window->StartButton());
  Tick();
  // All three buttons are disabled while a command runs. Once a game is dealt, Retry is enabled
  // too.
  EXPECT_EQ(Buttons(), "---") << "while the command runs";
  Tick();
  EXPECT_EQ(Buttons(), "+++") << "a dealt game can be retried";
  Key("8");
  Tick();
  EXPECT_EQ(Buttons(), "+++") << "a move leaves them as they were";
  // Lets the move finish before Reset, since commands given while the board is busy are dropped.
  Settle();
  window->ResetButton().Action.Raise(window->ResetButton());
  Tick(2);
  EXPECT_EQ(Buttons(), "+-+");
}

TEST_F(MainWindowGame, SolvesSetTheRecords) {
  const struct {
    const char* stored;
    int32_t longAfter;
    const char* dataAfter;
  } cases[] = {
      {"0003", 2, "A00020"},
      {"0002", 2, "A00020"},  // a tie changes nothing
      {"0001", 1, "A00010"},
      {"9999", 2, "A00020"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Each case ends with Close, so this opens a new window from the case's stored record.
    OpenWithLongRecord(c.stored);
    StartKnownGame();
    EXPECT_EQ(Steps(), 0);
    EXPECT_TRUE(window->IsCounterActive);
    Play(Solve());
    EXPECT_EQ(Steps(), 2);
    EXPECT_FALSE(window->IsCounterActive);
    EXPECT_EQ(ShortRecord(), 2);
    EXPECT_EQ(LongRecord(), c.longAfter);
    EXPECT_EQ(Data(), c.dataAfter);
    window->Close();
  }
}

TEST_F(MainWindowGame, RetryKeepsTheShortRecordStartAndResetClearIt) {
  OpenWithLongRecord("0040");
  StartKnownGame();
  Play(Solve(1));
  // A 6-step solve sets both records from a stored 40. Later, a 2-step solve lowers both to 2, and
  // a 10-step solve leaves them unchanged.
  EXPECT_EQ(ShortRecord(), 6);
  EXPECT_EQ(LongRecord(), 6);
  EXPECT_EQ(Data(), "A00060");

  Play({"5"});
  EXPECT_EQ(Steps(), 6) << "moves after a solve are not counted";

  // The r key retries and answers false. The step count restarts at 0, but the short record is
  // kept.
  EXPECT_FALSE(Key("r"));
  Settle();
  EXPECT_EQ(Steps(), 0);
  EXPECT_EQ(ShortRecord(), 6);
  Play(Solve());
  EXPECT_EQ(ShortRecord(), 2);
  EXPECT_EQ(LongRecord(), 2);
  EXPECT_EQ(Data(), "A00020");

  window->ActionRetry();
  Settle();
  Play(Solve(2));
  EXPECT_EQ(Steps(), 10);
  EXPECT_EQ(ShortRecord(), 2) << "a longer solve lowers nothing";
  EXPECT_EQ(Data(), "A00020");

  // Start clears the short record to 9999. Reset also sets the step count to 9999 and stops
  // counting. Neither changes the long record.
  StartKnownGame();
  EXPECT_EQ(ShortRecord(), 9999);
  window->ActionReset();
  Settle();
  EXPECT_EQ(Steps(), 9999);
  EXPECT_EQ(ShortRecord(), 9999);
  EXPECT_FALSE(window->IsCounterActive);
  Play({"5"});
  EXPECT_EQ(Steps(), 9999) << "moves after a Reset are not counted";
  EXPECT_EQ(LongRecord(), 2);
}

// Each case starts from a freshly solved known game. Start and Reset clear the short record, Retry
// keeps it, and only Reset stops counting. The menu handlers answer true, while the key handler
// answers false.
TEST_F(MainWindowGame, CommandsFromButtonsMenuAndKeys) {
  // From a solved game (step count 2, short record 2, not counting), what each command leaves.
  const struct {
    const char* what;
    std::function<void(MainWindow&)> command;
    int32_t steps, shortRecord;
    bool counting;
  } cases[] = {
      {"Start button", [](MainWindow& w) { w.StartButton().Action.Raise(w.StartButton()); }, 0, 9999, true},
      {"Retry button", [](MainWindow& w) { w.RetryButton().Action.Raise(w.RetryButton()); }, 0, 2, true},
      {"Reset button", [](MainWindow& w) { w.ResetButton().Action.Raise(w.ResetButton()); }, 9999, 9999,
       false},
      {"Start item", [](MainWindow& w) { EXPECT_TRUE(w.GameMenuStart_Action()); }, 0, 9999, true},
      {"Retry item", [](MainWindow& w) { EXPECT_TRUE(w.GameMenuRetry_Action()); }, 0, 2, true},
      {"Reset item", [](MainWindow& w) { EXPECT_TRUE(w.GameMenuReset_Action()); }, 9999, 9999, false},
      {"key r", [](MainWindow& w) { EXPECT_FALSE(w.Event_KeyDown("r")); }, 0, 2, true},
      {"key R", [](MainWindow& w) { EXPECT_FALSE(w.Event_KeyDown("R")); }, 0, 2, true},
  };
  OpenWithLongRecord("9999");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartKnownGame();
    Play(Solve());
    ASSERT_EQ(ShortRecord(), 2);
    NextDealIsKnown();
    c.command(*window);
    EXPECT_EQ(Steps(), c.steps);
    EXPECT_EQ(ShortRecord(), c.shortRecord);
    EXPECT_EQ(window->IsCounterActive, c.counting);
    // Every command leaves the board busy, so Settle must run before the next case starts its
    // game.
    EXPECT_FALSE(Board().IsOperationAvail()) << "the board took the command";
    Settle();
  }
}

TEST_F(MainWindowGame, CommandsWhileTheBoardIsBusyChangeNothing) {
  const struct {
    const char* what;
    std::function<void(MainWindow&)> command;
  } cases[] = {
      {"Start", [](MainWindow& w) { w.ActionStart(); }},
      {"Retry", [](MainWindow& w) { w.ActionRetry(); }},
      {"Reset", [](MainWindow& w) { w.ActionReset(); }},
      {"key r", [](MainWindow& w) { w.Event_KeyDown("r"); }},
      {"Start item", [](MainWindow& w) { w.GameMenuStart_Action(); }},
  };
  OpenWithLongRecord("0005");
  StartKnownGame();
  Play(Solve());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A move after the solve keeps the board busy for one tick. Each command given then is
    // dropped, so after settling the counters keep their solved values and the buttons stay
    // enabled.
    Key("5");
    Tick();
    ASSERT_FALSE(Board().IsOperationAvail());
    c.command(*window);
    Settle();
    EXPECT_EQ(Steps(), 2);
    EXPECT_EQ(ShortRecord(), 2);
    EXPECT_FALSE(window->IsCounterActive);
    EXPECT_EQ(Buttons(), "+++") << "no command ran on the board";
  }
  // The stored 5 was lowered to 2 only by the solve. None of the dropped commands wrote anything.
  EXPECT_EQ(Data(), "A00020");

  // During the start-up too, a command is dropped whole.
  window->Close();
  Open();
  // Opened without ticks, the window is still in start-up, so this Retry is dropped as well.
  window->ActionRetry();
  EXPECT_FALSE(window->IsCounterActive);
  EXPECT_EQ(Steps(), 9999);
}

TEST_F(MainWindowGame, RetryKeyBeforeAnyStartCountsFromTheSolvedLayout) {
  OpenWithLongRecord("0040");
  // The Retry button is still disabled here, but the R key retries anyway, starting the count from
  // the solved layout.
  EXPECT_EQ(Buttons(), "+-+");
  EXPECT_FALSE(Key("R"));
  EXPECT_EQ(Steps(), 0);
  EXPECT_TRUE(window->IsCounterActive);
  Settle();
  // From the solved layout, a turn of the centre and its way back home by three more.
  Play({"5", "5", "5", "5"});
  // Four turns of the centre restore the layout, yet the count stays at 4 and counting goes on.
  EXPECT_EQ(Steps(), 4) << "rotations never complete a game";
}

TEST_F(MainWindowGame, DigitKeysGoToTheBoardWithTheControlKey) {
  OpenWithLongRecord("9999");
  const QImage before = Screen(Board());
  // The second argument holds the control key. Control with 5 turns left, and a plain 5 turns
  // right, which undoes it.
  EXPECT_FALSE(Key("5", true));
  Settle();
  const QImage turnedLeft = Screen(Board());
  EXPECT_NE(turnedLeft, before);
  EXPECT_FALSE(Key("5"));
  Settle();
  EXPECT_EQ(Screen(Board()), before) << "a left turn and a right turn";
  Play({"5", "5"});
  EXPECT_NE(Screen(Board()), before) << "two right turns";
  EXPECT_NE(Screen(Board()), turnedLeft);
  EXPECT_FALSE(Key("x"));
  // A key that is not a command leaves the board free for the next operation.
  EXPECT_TRUE(Board().IsOperationAvail()) << "other keys do nothing";
}

TEST_F(MainWindowGame, CountersShowTheirValues) {
  OpenWithLongRecord("9999");
  const QImage noCount = Screen(window->StepCountCanvas());
  // Both the step canvas and the short record canvas draw 9999 the same way. After a 2-step solve,
  // all three canvases show the same image, which differs from the image for 0.
  EXPECT_EQ(Screen(window->ShortRecordCanvas()), noCount);
  StartKnownGame();
  const QImage zero = Screen(window->StepCountCanvas());
  EXPECT_NE(zero, noCount);
  Play(Solve());
  EXPECT_EQ(Screen(window->ShortRecordCanvas()), Screen(window->StepCountCanvas()));
  EXPECT_EQ(Screen(window->LongRecordCanvas()), Screen(window->StepCountCanvas()));
  EXPECT_NE(Screen(window->LongRecordCanvas()), zero);
}
