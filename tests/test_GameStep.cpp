// The step machine, tick by tick: what each tick changes, queues and raises.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "BoardFixture.h"
#include "SoundTestSupport.h"
#include "app/Appl.h"
#include "app/Assets.h"
#include "components/SoundPlayer.h"
#include "framework/Random.h"

namespace {
// Records what the board queues, by asset name and priority.
class QueueLog : public SoundPlayer {
 public:
  explicit QueueLog(std::vector<std::string>& log) : log_(log) {}
  // Sounds are told apart by comparing the shared pointer with each asset accessor; the call still
  // goes on to the base queue so playback is unchanged.
  void PushQueue(const std::shared_ptr<Sound>& sound, int32_t priority) override {
    const char* name = sound == MoveSnd1()      ? "MoveSnd1"
                       : sound == MoveSnd2()    ? "MoveSnd2"
                       : sound == CompleteSnd() ? "CompleteSnd"
                                                : "?";
    log_.push_back(std::string(name) + "@" + std::to_string(priority));
    SoundPlayer::PushQueue(sound, priority);
  }

 private:
  std::vector<std::string>& log_;
};

using Cell = std::array<int32_t, 3>;

class GameStep : public ::testing::Test {
 protected:
  void SetUp() override {
    // The real resources, so the asset sounds and pictures load.
    SetApplicationBundleResourcesOverride(std::filesystem::path(std::getenv("ZORVANE_SOURCE_DIR")) / "resources");
    app.Register();
    // Set before the window creates the board, so every queued sound passes through QueueLog.
    app.ItsSoundPlayer = std::make_shared<QueueLog>(log);
    window = std::make_unique<TestWindow>([this](TestWindow& w) {
      field = w.Add<OpenField>("TheGameField");
      field->SetBounds(4, 4, 192, 192);
      field->Created.Bind([](OffscreenCanvas& c) { c.CreateOffscreen(8, true); });
      // Logs the status as idle or busy, adding retry when Retry is available.
      field->StatusUpdate.Bind([this](GameField& f) {
        log.push_back(std::string("StatusUpdate ") + (f.IsOperationAvail() ? "idle" : "busy") +
                      (f.IsRetryAvail() ? " retry" : ""));
      });
      field->StepCount.Bind([this](GameField&) { log.push_back("StepCount"); });
      field->CellCompleted.Bind([this](GameField&) { log.push_back("CellCompleted"); });
    });
    window->Show();
  }
  void TearDown() override {
    SetRndSource(nullptr);
    SetApplicationBundleResourcesOverride(std::nullopt);
  }

  // One tick; what it queued and raised, in order.
  std::string Tick() {
    // Cleared first so the returned string holds only what this one tick queued and raised, joined
    // by "; ".
    log.clear();
    field->GameStep();
    std::ostringstream out;
    for (size_t i = 0; i < log.size(); ++i) out << (i ? "; " : "") << log[i];
    return out.str();
  }
  void StartUp() {
    // Start-up lasts three ticks: two showing the full layout, a third showing the solved one.
    for (int i = 0; i < 3; ++i) Tick();
  }
  Cell Centre() const { return field->ItsCellArrey[4]; }

  // Declared first, so it is built before app and the window and destroyed after them.
  ScopedRecordingSoundBackend sounds;
  std::vector<std::string> log;
  Appl app;
  std::unique_ptr<TestWindow> window;
  OpenField* field = nullptr;
};
}  // namespace

// The press and Start before start-up ended are dropped, so the fourth tick does nothing.
TEST_F(GameStep, StartUpShowsTheFullLayoutThenTheSolvedOne) {
  field->MouseClick(4, false);
  field->GameFlush();
  EXPECT_EQ(Tick(), "");
  EXPECT_EQ(Tick(), "");
  EXPECT_EQ(Centre(), (Cell{4, 4, 0}));
  EXPECT_EQ(Tick(), "MoveSnd1@5; StatusUpdate idle");
  EXPECT_EQ(Centre(), (Cell{-1, 4, 0}));
  EXPECT_EQ(field->SavedCellArrey, field->ItsCellArrey);
  EXPECT_EQ(Tick(), "") << "presses and commands before the start-up ended were dropped";
  EXPECT_EQ(field->GamePhase, GameField::PhaseIdle);
}

// A rotation takes three ticks: one orientation step with MoveSnd2, a second with MoveSnd1, then
// StepCount and normalising.
TEST_F(GameStep, RotationsRightAndLeft) {
  StartUp();
  field->MouseClick(4, false);
  EXPECT_EQ(Tick(), "MoveSnd2@5");
  EXPECT_EQ(Centre(), (Cell{-1, 4, 1}));
  field->MouseClick(4, false);  // dropped while the move is under way
  field->GameReset();           // dropped too
  EXPECT_EQ(Tick(), "MoveSnd1@5");
  EXPECT_EQ(Centre(), (Cell{-1, 4, 2}));
  EXPECT_EQ(Tick(), "StepCount");
  EXPECT_EQ(field->ItsTarget, (std::array<int32_t, 3>{4, 1, 7}));
  EXPECT_EQ(Tick(), "") << "nothing was replayed";

  field->KeyCommand("5", true);  // left: 2 passes 1 and ends at 0
  EXPECT_EQ(Tick(), "MoveSnd2@5");
  EXPECT_EQ(Centre(), (Cell{-1, 4, 1}));
  EXPECT_EQ(Tick(), "MoveSnd1@5");
  EXPECT_EQ(Tick(), "StepCount");
  EXPECT_EQ(Centre(), (Cell{-1, 4, 0}));

  // Left from 0 wraps to 7, then 6, which normalising turns into 2 with the slots swapped.
  field->MouseClick(4, true);  // left again: 0 passes 7 and ends at 6, which becomes 2
  Tick();
  EXPECT_EQ(Centre(), (Cell{-1, 4, 7}));
  Tick();
  EXPECT_EQ(Centre(), (Cell{-1, 4, 6}));
  EXPECT_EQ(Tick(), "StepCount") << "a rotation never completes a game";
  EXPECT_EQ(Centre(), (Cell{4, -1, 2}));
}

TEST_F(GameStep, SlidesFromEachSideAndTheOneThatSolves) {
  StartUp();
  field->MouseClick(4, false);
  // Three ticks complete the right turn, leaving the centre vertical with slot 0 empty.
  for (int i = 0; i < 3; ++i) Tick();  // centre vertical, its slot 0 empty: cells 1 and 7 slide

  field->MouseClick(1, false);  // from above
  EXPECT_EQ(Tick(), "MoveSnd2@5");
  EXPECT_EQ(field->ItsCellMove, 1);
  EXPECT_EQ(field->ItsCellArrey[1], (Cell{-1, 1, 2}));
  EXPECT_EQ(field->GameAction, -1);
  EXPECT_EQ(Tick(), "MoveSnd1@5");
  EXPECT_EQ(Centre(), (Cell{1, 4, 2}));
  EXPECT_EQ(field->ItsCellMove, -1);
  EXPECT_EQ(Tick(), "StepCount");
  EXPECT_EQ(field->ItsTarget, (std::array<int32_t, 3>{1, -1, 4}));
  EXPECT_FALSE(field->IsGameCompleted);

  field->MouseClick(4, false);  // from below, back home: solved
  EXPECT_EQ(Tick(), "MoveSnd2@5");
  EXPECT_EQ(field->GameAction, 1);
  EXPECT_EQ(Tick(), "MoveSnd1@5");
  EXPECT_EQ(Tick(), "StepCount");
  EXPECT_EQ(field->GamePhase, GameField::PhaseSlide);
  field->MouseClick(4, false);  // still busy: dropped
  // The board stays in the slide phase one more tick after StepCount; only then is completion
  // raised and the board idle.
  EXPECT_EQ(Tick(), "CellCompleted; CompleteSnd@6");
  EXPECT_EQ(field->GamePhase, GameField::PhaseIdle);
  EXPECT_EQ(field->MsgWait, 14) << "the completion tick's own paint already showed it once";

  // Idle ticks queue nothing but still redraw (the countdown runs out) and ask for the copy.
  for (int i = 0; i < 14; ++i) {
    Screen(*field);  // a paint copies the picture and settles the request
    ASSERT_FALSE(field->RepaintPending());
    EXPECT_EQ(Tick(), "");
    EXPECT_TRUE(field->RepaintPending()) << "idle tick " << i;
  }
  EXPECT_EQ(field->MsgWait, 0);
}

TEST_F(GameStep, Commands) {
  StartUp();
  struct Case {
    const char* what;
    void (GameField::*request)();
    const char* second;
    bool solvedAfter;
  };
  const Case cases[] = {
      {"Retry before any Start restores the solved layout", &GameField::GameRetry,
       "MoveSnd1@5; StatusUpdate idle", true},
      {"Start deals and allows Retry", &GameField::GameFlush, "MoveSnd1@5; StatusUpdate idle retry", false},
      {"Retry keeps Retry", &GameField::GameRetry, "MoveSnd1@5; StatusUpdate idle retry", false},
      {"Reset forbids Retry", &GameField::GameReset, "MoveSnd1@5; StatusUpdate idle", true},
      {"Reset on a solved board still takes two ticks", &GameField::GameReset,
       "MoveSnd1@5; StatusUpdate idle", true},
      {"Retry after a Reset restores the solved layout", &GameField::GameRetry,
       "MoveSnd1@5; StatusUpdate idle", true},
  };
  std::mt19937 generator(7);
  SetRndSource([&] { return std::uniform_real_distribution<double>(0.0, 1.0)(generator); });
  for (const Case& c : cases) {
    // Read before the command, since the busy status still shows the old Retry availability.
    const bool retry = field->IsRetryAvail();
    (field->*c.request)();
    // Each command's first tick clears every cell to {−1, −1, 0}; the second lays out the board.
    EXPECT_EQ(Tick(), std::string("StatusUpdate busy") + (retry ? " retry" : "")) << c.what;
    for (const auto& cell : field->ItsCellArrey) EXPECT_EQ(cell, (Cell{-1, -1, 0})) << c.what;
    EXPECT_EQ(Tick(), c.second) << c.what;
    EXPECT_EQ(field->IsGameCompleted, c.solvedAfter) << c.what;
    EXPECT_EQ(Tick(), "") << c.what;
  }
}

TEST_F(GameStep, RetryReturnsToTheDealtLayoutAfterMoves) {
  StartUp();
  // A fixed random value makes the deal the same each time.
  SetRndSource([] { return 0.3; });
  field->GameFlush();
  Tick();
  Tick();
  const auto dealt = field->ItsCellArrey;
  field->MouseClick(field->ItsTarget[0], false);
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_NE(field->ItsCellArrey, dealt);
  field->GameRetry();
  Tick();
  Tick();
  // After two ticks Retry has restored exactly the layout dealt by Start.
  EXPECT_EQ(field->ItsCellArrey, dealt);
}

TEST_F(GameStep, AWholeGamePlayedByPressesAndKeys) {
  StartUp();
  // A deal of 999 right turns of the centre, a slide from above, and a turn of that cell.
  int draws = 0;
  SetRndSource([&] {
    ++draws;
    // Only the thousandth draw is non-zero; the deal draws 1001 numbers in all.
    return draws == 1000 ? 1.5 / 600 : 0.0;
  });
  field->GameFlush();
  Tick();
  Tick();
  EXPECT_EQ(draws, 1001);
  EXPECT_EQ(Centre(), (Cell{4, 1, 2}));
  EXPECT_EQ(field->ItsCellArrey[1], (Cell{-1, 1, 0}));
  EXPECT_FALSE(field->IsGameCompleted);

  int completed = 0;
  field->CellCompleted.Bind([&](GameField&) { ++completed; });
  field->KeyCommand("8", true);  // turn cell 1 left: vertical, its slot 1 empty
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_EQ(field->ItsCellArrey[1], (Cell{1, -1, 2}));
  // (96, 96) falls in the centre cell, the source below cell 1.
  EXPECT_FALSE(field->Event_MouseDown(96, 96));  // slide colour 1 home from the centre
  // Ten ticks cover the slide's three and the completion tick.
  for (int i = 0; i < 10; ++i) Tick();
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(field->IsGameCompleted);
  EXPECT_EQ(Centre(), (Cell{4, -1, 2}));
}
