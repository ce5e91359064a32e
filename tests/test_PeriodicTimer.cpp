#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "components/PeriodicThread.h"
#include "components/PeriodicTimer.h"
#include "framework/Clock.h"

namespace {

// Opens the timer's protected state to the tests.
class ProbeTimer : public PeriodicTimer {
 public:
  using PeriodicTimer::ItsInterval;
  using PeriodicTimer::ItsPeriod;
  using PeriodicTimer::ItsPeriodicThread;
  using PeriodicTimer::LastTime;

  void ExternalTrigger() override {
    ++triggers;
    PeriodicTimer::ExternalTrigger();
  }
  int triggers = 0;
};

constexpr double kStart = 5e9;  // µs: the clock reading at TimerStart

// A tick set up as the main window sets it up, on a clock that stands wherever the test puts
// it. Polls are driven by hand; each action can take a chosen time by moving the clock on.
class PeriodicTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMicrosecondsSource([this] { return now; });
    timer.PeriodicAction.Bind([this](PeriodicTimer& sender, int32_t loadRate) {
      EXPECT_EQ(&sender, &timer);
      loads.push_back(loadRate);
      if (inAction) inAction(sender);
      now += actionMs * 1000;
    });
  }
  void TearDown() override { SetMicrosecondsSource(nullptr); }

  void Start(int32_t suspend = 0) {
    now = kStart;
    timer.Setup(20, 100);
    timer.TimerStart(suspend);
  }
  // One poll of the base timer at `ms` after the start; true when it raised an action.
  bool PollAt(double ms) {
    now = kStart + std::round(ms * 1000);  // whole µs, so equal times compare equal
    const size_t before = loads.size();
    timer.Event_Action();
    return loads.size() > before;
  }
  // Polls at each time and marks each poll '!' when it raised an action, else '.'.
  std::string PollPattern(const std::vector<double>& times) {
    std::string pattern;
    for (double ms : times) pattern += PollAt(ms) ? '!' : '.';
    return pattern;
  }

  double now = 0;
  double actionMs = 0;  // how long each action takes
  std::function<void(PeriodicTimer&)> inAction;
  std::vector<int32_t> loads;  // loadRate of each PeriodicAction, in order
  ProbeTimer timer;
};

TEST_F(PeriodicTimerTest, StartPollsThroughTheBaseTimerAndStopEndsIt) {
  EXPECT_EQ(timer.Mode(), Timer::ModeOff);
  Start();
  EXPECT_EQ(timer.Period(), 20);
  EXPECT_EQ(timer.Mode(), Timer::ModeMultiple);
  EXPECT_EQ(timer.RefStatus(), PeriodicTimer::StatusTimerDriven);
  EXPECT_FALSE(timer.RefThreadMode());
  timer.TimerStop();
  EXPECT_EQ(timer.Mode(), Timer::ModeOff);
  EXPECT_EQ(timer.RefStatus(), PeriodicTimer::StatusStopped);
}

TEST_F(PeriodicTimerTest, ActionsFollowTheGrid) {
  const double back = -3.0 * 3600 * 1000;  // the clock jumps back three hours
  struct Case { const char* name; std::vector<double> polls; const char* fired; };
  const Case cases[] = {
      {"first action strictly after one interval, then one per grid point",
       {20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220}, ".....!....!"},
      {"a poll exactly on the grid point raises nothing", {99.999, 100, 100.001}, "..!"},
      {"a gap of 350 ms is caught up one action per poll",
       {120, 450, 470, 490, 510, 530, 550, 570, 590, 600, 610}, "!!!!!.....!"},
      {"a clock standing between grid points raises nothing until it moves on",
       {120, 150, 150, 150, 150, 150, 150, 150, 150, 200, 200.001}, "!.........!"},
      {"a clock standing at the start fires on the sixth poll and re-anchors there",
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 100.001}, ".....!.....!.!"},
      {"a clock back by hours fires once the polls since the last action exceed the interval",
       {120, 140, 160, back, back, back, back, back + 100, back + 100.001}, "!.....!.!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    EXPECT_EQ(PollPattern(c.polls), c.fired);
    timer.TimerStop();
  }
}

TEST_F(PeriodicTimerTest, OverloadReanchorsAtTheEndOfTheLateActionAndReportsItsLoadNegated) {
  struct Case { double lateActionMs; int32_t nextLoad; };
  const Case cases[] = {{30, -30}, {0.5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lateActionMs);
    loads.clear();
    Start();
    ASSERT_TRUE(PollAt(120));
    actionMs = c.lateActionMs;
    ASSERT_TRUE(PollAt(800));  // 700 ms after the grid point 100: one action, for 200
    actionMs = 0;
    const double end = 800 + c.lateActionMs;
    EXPECT_EQ(PollPattern({900, end + 100, end + 100.001}), "..!") << "missed points are dropped";
    EXPECT_EQ(loads.back(), c.nextLoad);
    EXPECT_EQ(PollPattern({end + 200.001}), "!");
    EXPECT_EQ(loads.back(), 0) << "the overload is over";
    timer.TimerStop();
  }
}

TEST_F(PeriodicTimerTest, EachActionCarriesTheShareOfTheIntervalThatThePreviousOneTook) {
  Start();
  actionMs = 25;
  ASSERT_TRUE(PollAt(120));
  actionMs = 150;
  ASSERT_TRUE(PollAt(220));  // ends at 370: late, but within five intervals of its grid point
  actionMs = 0;
  EXPECT_EQ(PollPattern({390, 410, 500, 500.001}), "!!.!") << "the grid kept its points";
  EXPECT_EQ(loads, (std::vector<int32_t>{0, 25, 150, 0, 0}));
}

TEST_F(PeriodicTimerTest, SuspendCountSwallowsTheFirstActionsButTheGridAdvances) {
  Start(3);
  EXPECT_EQ(PollPattern({120, 220, 320, 400, 420}), "....!");
  EXPECT_EQ(loads, std::vector<int32_t>{0});
}

TEST_F(PeriodicTimerTest, SetupIsClampedAtStart) {
  struct Case { int32_t period, interval; bool lowLoad; int32_t wantPeriod, wantInterval, basePeriod; };
  const Case cases[] = {
      {20, 100, false, 20, 100, 20}, {50, 10, false, 10, 10, 10}, {0, 0, false, 1, 1, 1},
      {-5, 30, false, 1, 30, 1},     {20, -7, false, 1, 1, 1},    {20, 100, true, 20, 100, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.period << ", " << c.interval << (c.lowLoad ? " low load" : ""));
    ProbeTimer probe;
    probe.Setup(c.period, c.interval);
    probe.SetLowLoadMode(c.lowLoad);
    EXPECT_EQ(probe.ItsPeriod, c.period) << "unchecked until the start";
    probe.TimerStart(0);
    EXPECT_EQ(probe.ItsPeriod, c.wantPeriod);
    EXPECT_EQ(probe.ItsInterval, c.wantInterval);
    EXPECT_EQ(probe.Period(), c.basePeriod);
    probe.TimerStop();
  }
}

TEST_F(PeriodicTimerTest, CallsInTheWrongStatusAreIgnored) {
  std::vector<std::string> events;
  timer.PeriodicStart.Bind([&](PeriodicTimer& t) {
    events.push_back("start " + std::to_string(t.RefStatus()));
    t.Setup(50, 500);
    t.TimerStart(0);
    t.TimerStop();
  });
  timer.PeriodicStop.Bind([&](PeriodicTimer& t) {
    events.push_back("stop " + std::to_string(t.RefStatus()));
    t.TimerStop();
  });
  timer.TimerStop();
  EXPECT_TRUE(events.empty());

  Start();
  now = kStart + 50 * 1000;
  timer.TimerStart(0);
  timer.Setup(50, 500);
  timer.SetLowLoadMode(true);
  timer.SetThreadMode(true);
  timer.ExternalTrigger();
  EXPECT_EQ(timer.LastTime, kStart) << "a second start must not move the grid";
  EXPECT_EQ(timer.Period(), 20);
  EXPECT_FALSE(timer.RefThreadMode());
  EXPECT_EQ(timer.triggers, 1);
  EXPECT_EQ(PollPattern({100, 100.001}), ".!") << "interval still 100, polled by the base timer only";
  timer.TimerStop();
  timer.TimerStop();
  EXPECT_EQ(events, (std::vector<std::string>{"start 9", "stop 9"}));
  EXPECT_EQ(timer.RefStatus(), PeriodicTimer::StatusStopped);
}

TEST_F(PeriodicTimerTest, TimerSyncReanchorsOnlyWhenCalledInsideAnAction) {
  Start();
  timer.TimerSync();  // between polls: the next poll clears it
  actionMs = 30;
  ASSERT_TRUE(PollAt(120));
  EXPECT_EQ(PollPattern({200.001}), "!") << "grid kept";
  inAction = [](PeriodicTimer& t) { t.TimerSync(); };
  // This action ends at 330.001: the grid moves there.
  EXPECT_EQ(PollPattern({300.001, 400.001, 430.001, 430.002}), "!..!");
}

TEST_F(PeriodicTimerTest, TheFirstActionAfterAStartCarriesTheLoadThatTheStopLeft) {
  struct Case { const char* name; bool stopInsideAction; int32_t firstLoad; };
  const Case cases[] = {{"stopped between actions", false, 0},
                        {"stopped inside an action: its own measurement still runs", true, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loads.clear();
    Start();
    actionMs = 25;
    ASSERT_TRUE(PollAt(120));
    actionMs = 40;
    if (c.stopInsideAction) inAction = [](PeriodicTimer& t) { t.TimerStop(); };
    ASSERT_TRUE(PollAt(220));
    inAction = nullptr;
    actionMs = 0;
    timer.TimerStop();
    Start();
    ASSERT_TRUE(PollAt(100.001));
    EXPECT_EQ(loads.back(), c.firstLoad);
    timer.TimerStop();
  }
}

TEST_F(PeriodicTimerTest, VersionInfo) { EXPECT_EQ(timer.VersionInfo(), "2012-05-27,1"); }

// Thread mode: the polling thread runs one pass per turn of the event loop.
class PeriodicTimerThreadTest : public PeriodicTimerTest {
 protected:
  void SetUp() override {
    PeriodicTimerTest::SetUp();
    timer.SetThreadMode(true);
  }
  // One turn of the event loop at `ms` after the start; true when it raised an action.
  bool TurnAt(double ms) {
    now = kStart + std::round(ms * 1000);  // whole µs, so equal times compare equal
    const size_t before = loads.size();
    QCoreApplication::processEvents();
    return loads.size() > before;
  }
  std::string TurnPattern(const std::vector<double>& times) {
    std::string pattern;
    for (double ms : times) pattern += TurnAt(ms) ? '!' : '.';
    return pattern;
  }
};

TEST_F(PeriodicTimerThreadTest, ThePollingThreadDrivesTheGridAndStopsWithTheTimer) {
  Start();
  EXPECT_EQ(timer.RefStatus(), PeriodicTimer::StatusThreadDriven);
  EXPECT_TRUE(timer.RefThreadMode());
  EXPECT_EQ(timer.Mode(), Timer::ModeOff) << "the base timer stays off";
  EXPECT_EQ(timer.Period(), 20);
  // Triggers: the first after 15 ms, then at least 1 ms apart (15.001, 99.5, 100.6, 200.001,
  // 300.5); an action needs both a trigger and a passed grid point.
  EXPECT_EQ(TurnPattern({0, 15, 15.001, 16.001, 99.5, 100.2, 100.6, 200.001, 200.5, 300.5}), "......!!.!");
  EXPECT_EQ(timer.triggers, 5);
  timer.TimerStop();
  EXPECT_EQ(TurnPattern({400.001, 500.001}), "..");
  EXPECT_EQ(timer.triggers, 5);
  EXPECT_FALSE(timer.ItsPeriodicThread->IsRunning());
}

TEST_F(PeriodicTimerThreadTest, AStopBeforeTheLoopHasBegunEndsIt) {
  Start();
  timer.TimerStop();
  EXPECT_EQ(TurnPattern({0, 100, 200}), "...");
  EXPECT_EQ(timer.triggers, 0);
  EXPECT_FALSE(timer.ItsPeriodicThread->IsRunning());
  Start();  // the same thread object runs again
  EXPECT_EQ(TurnPattern({0, 15.001, 100.001}), "..!");
  timer.TimerStop();
}

TEST_F(PeriodicTimerThreadTest, AStartRightAfterAStopKeepsExactlyOneLoop) {
  Start();
  EXPECT_EQ(TurnPattern({0, 15.001, 50}), "...");
  EXPECT_EQ(timer.triggers, 2);
  timer.TimerStop();
  now = kStart + 60 * 1000;
  timer.TimerStart(0);  // the stopped loop has not yet reached its next pass
  std::vector<double> turns;
  for (double ms = 62; ms <= 200; ms += 2) turns.push_back(ms);
  const std::string fired = TurnPattern(turns);
  EXPECT_EQ(timer.triggers, 2 + static_cast<int>(turns.size())) << "one trigger per pass";
  EXPECT_EQ(turns[fired.find('!')], 162) << "first action one interval after the restart";
  timer.TimerStop();
}

}  // namespace
