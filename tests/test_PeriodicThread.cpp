/*
 * Checks the polling loop that calls its owner's ExternalTrigger. The clock comes from
 * SetMicrosecondsSource and the test sets it before each turn of the Qt event loop, and the loop
 * makes one pass per turn. The first trigger needs more than 15 ms after the loop starts, and each
 * later one needs more than 1 ms since the previous one. StopThread ends the loop at its next
 * pass, and a Run made before that pass keeps the same loop going.
 */
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "components/PeriodicThread.h"
#include "components/PeriodicTimer.h"
#include "framework/Clock.h"

namespace {

// An owner that only counts the loop's triggers.
class CountingOwner : public PeriodicTimer {
 public:
  // The optional hook lets a test stop the thread from inside a trigger.
  void ExternalTrigger() override {
    ++triggers;
    if (onTrigger) onTrigger();
  }
  int triggers = 0;
  std::function<void()> onTrigger;
};

// The polling loop on a clock that the test sets before each turn of the event loop; the
// loop makes one pass per turn.
class PeriodicThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Time moves only when PassPattern sets now.
    SetMicrosecondsSource([this] { return now; });
    thread->SetOwner(&owner);
  }
  void TearDown() override {
    // One more turn lets the stopped loop reach its next pass and end before the clock source is
    // reset.
    thread->StopThread();
    QCoreApplication::processEvents();
    SetMicrosecondsSource(nullptr);
  }
  // Turns the event loop once at each time (ms) and marks each pass '!' when it triggered.
  std::string PassPattern(const std::vector<double>& times) {
    std::string pattern;
    for (double ms : times) {
      now = std::round(ms * 1000);  // whole µs, so equal times compare equal
      const int before = owner.triggers;
      QCoreApplication::processEvents();
      pattern += owner.triggers > before ? '!' : '.';
    }
    return pattern;
  }

  double now = 0;
  CountingOwner owner;
  std::shared_ptr<PeriodicThread> thread = std::make_shared<PeriodicThread>();
};

// Case one: 15 is not past 15 ms, 15.001 is; 16.001 is exactly 1 ms later, so no trigger, and
// 16.002 triggers. Case two: going back to 10 triggers at once and re-bases, so only 11.001 is
// past 1 ms.
TEST_F(PeriodicThreadTest, TriggersAfter15msThenAtMostOncePerMillisecond) {
  struct Case { const char* name; std::vector<double> passes; const char* triggered; };
  const Case cases[] = {
      {"first after 15 ms from the loop's start, then more than 1 ms apart",
       {0, 15, 15.001, 16.001, 16.002, 17.5, 17.6}, "..!.!!."},
      {"a clock that goes back triggers at once and re-bases", {0, 15.001, 10, 10.5, 11, 11.001}, ".!!..!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    owner.triggers = 0;
    thread->Run();
    EXPECT_EQ(PassPattern(c.passes), c.triggered);
    thread->StopThread();
    // This turn ends the stopped loop so the next case starts a fresh one.
    PassPattern({1000});
    ASSERT_FALSE(thread->IsRunning());
  }
}

TEST_F(PeriodicThreadTest, StopEndsTheLoopAtItsNextPass) {
  struct Case { const char* name; bool fromInsideTrigger; };
  const Case cases[] = {{"stopped from the main thread", false}, {"stopped inside a trigger", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    owner.triggers = 0;
    owner.onTrigger = c.fromInsideTrigger ? std::function<void()>([this] { thread->StopThread(); }) : nullptr;
    thread->Run();
    EXPECT_EQ(PassPattern({0, 15.001}), ".!");
    if (!c.fromInsideTrigger) thread->StopThread();
    // StopThread only marks the loop; it ends on the first of the next two passes without
    // triggering.
    EXPECT_TRUE(thread->IsRunning()) << "the loop is parked at its yield";
    EXPECT_EQ(PassPattern({20, 30}), "..");
    EXPECT_FALSE(thread->IsRunning());
  }
}

TEST_F(PeriodicThreadTest, AStopBeforeTheLoopBeginsIsKept) {
  thread->Run();
  thread->StopThread();
  EXPECT_EQ(PassPattern({0, 20, 40}), "...");
  EXPECT_FALSE(thread->IsRunning());
}

TEST_F(PeriodicThreadTest, ARunBeforeTheStoppedLoopEndsKeepsThatLoopGoing) {
  thread->Run();
  EXPECT_EQ(PassPattern({0, 15.001}), ".!");
  thread->StopThread();
  thread->Run();
  // Passes 2 ms apart each trigger once, showing a single loop.
  EXPECT_EQ(PassPattern({17, 19, 21}), "!!!") << "one loop, one trigger per pass";
  EXPECT_TRUE(thread->IsRunning());
}

TEST_F(PeriodicThreadTest, WithoutAnOwnerTheThreadEndsAtOnce) {
  thread->SetOwner(nullptr);
  thread->Run();
  QCoreApplication::processEvents();
  EXPECT_FALSE(thread->IsRunning());
}

TEST_F(PeriodicThreadTest, VersionInfo) { EXPECT_EQ(thread->VersionInfo(), "2012-05-25,1"); }

}  // namespace
