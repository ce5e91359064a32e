/*
 * Tests Thread, which runs its RunEvent handler at the next event loop turn on a stack of its own
 * but on the main OS thread. YieldToNextThread suspends the handler and returns to the event loop;
 * a later turn resumes it where it stopped. While one thread is suspended the main stack keeps
 * calling and throwing, and the thread's locals must survive that. An exception that escapes the
 * handler goes to the unhandled-error handler and ends the thread.
 */
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/NilObjectException.h"
#include "framework/Dispatch.h"
#include "framework/Thread.h"

namespace {
// One pass over pending events; the tests call it in loops capped at 20 turns so a thread that
// never ends cannot hang them.
void TurnEventLoop() { QCoreApplication::processEvents(); }

// Fills a block of locals from base, lets `meanwhile` run, and sums what the block then holds.
// Not inlined, so that the block is a frame of its own on whichever stack calls it.
[[gnu::noinline]] int HoldLocalsAcross(int base, const std::function<void()>& meanwhile) {
  // The volatile cells stay in memory and are read again after meanwhile runs, so a clobbered
  // frame shows up in the sum, which is 64 * base + 2016 (0 + 1 + … + 63).
  volatile int cells[64];
  for (int i = 0; i < 64; ++i) cells[i] = base + i;
  meanwhile();
  int sum = 0;
  for (int i = 0; i < 64; ++i) sum += cells[i];
  return sum;
}
}  // namespace

TEST(Thread, RunsLaterOnItsOwnStackButOnTheMainOsThread) {
  auto thread = std::make_shared<Thread>();
  std::thread::id ranOn;
  std::uintptr_t stackAddress = 0;
  int runs = 0;
  thread->RunEvent.Bind([&](Thread& sender) {
    EXPECT_EQ(&sender, thread.get());
    int local = 0;
    stackAddress = reinterpret_cast<std::uintptr_t>(&local);
    ranOn = std::this_thread::get_id();
    ++runs;
  });
  thread->Run();
  EXPECT_TRUE(thread->IsRunning());
  EXPECT_EQ(runs, 0) << "the code waits for the event loop";
  TurnEventLoop();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(thread->IsRunning());
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  int here = 0;
  const std::uintptr_t mainStack = reinterpret_cast<std::uintptr_t>(&here);
  // A gap above 1 MiB between the handler's local and a local of the test shows the handler ran on
  // a separate stack.
  const std::uintptr_t distance = mainStack > stackAddress ? mainStack - stackAddress : stackAddress - mainStack;
  EXPECT_GT(distance, 1024u * 1024u) << "the code ran on the main stack";
}

TEST(Thread, YieldLetsTheEventLoopRunBeforeTheNextPass) {
  auto thread = std::make_shared<Thread>();
  std::vector<std::string> log;
  thread->RunEvent.Bind([&](Thread&) {
    for (int pass = 1; pass <= 3; ++pass) {
      log.push_back("pass " + std::to_string(pass));
      // The queued call runs only when the event loop turns, so its place in the log shows that
      // each yield let the loop run before the next pass.
      QMetaObject::invokeMethod(QCoreApplication::instance(), [&log] { log.push_back("event"); },
                                Qt::QueuedConnection);
      YieldToNextThread();
    }
  });
  thread->Run();
  for (int turn = 0; turn < 20 && thread->IsRunning(); ++turn) TurnEventLoop();
  // One more turn so that an event still queued when the thread ended also gets logged.
  TurnEventLoop();
  EXPECT_EQ(log, (std::vector<std::string>{"pass 1", "event", "pass 2", "event", "pass 3", "event"}));
}

TEST(Thread, RunsOneAtATimeAndCanRunAgainAfterItEnds) {
  auto thread = std::make_shared<Thread>();
  int runs = 0;
  thread->RunEvent.Bind([&](Thread&) {
    ++runs;
    YieldToNextThread();
  });
  thread->Run();
  // A second Run while the first is still running starts nothing, so runs stays 1.
  thread->Run();
  for (int turn = 0; turn < 20 && thread->IsRunning(); ++turn) TurnEventLoop();
  EXPECT_EQ(runs, 1);
  // Once the thread has ended, Run starts it again.
  thread->Run();
  for (int turn = 0; turn < 20 && thread->IsRunning(); ++turn) TurnEventLoop();
  EXPECT_EQ(runs, 2);
}

TEST(Thread, AnErrorInTheThreadIsAnUnhandledErrorAndEndsTheThread) {
  std::string unhandled;
  SetUnhandledErrorHandler([&](const std::exception& error) { unhandled = error.what(); });
  auto thread = std::make_shared<Thread>();
  thread->RunEvent.Bind([](Thread&) { throw NilObjectException(); });
  thread->Run();
  // This delivers the posted start, so the handler runs and throws before the checks.
  QCoreApplication::sendPostedEvents();
  // The handler is cleared so later tests do not write into this test's local string.
  SetUnhandledErrorHandler(nullptr);
  EXPECT_EQ(unhandled, "NilObjectException");
  EXPECT_FALSE(thread->IsRunning());
}

TEST(Thread, YieldOnTheMainStackAndRunWithoutAnOwnerDoNothing) {
  YieldToNextThread();
  Thread unowned;
  // A Thread not held by a shared_ptr does not start on Run.
  unowned.Run();
  EXPECT_FALSE(unowned.IsRunning());
}

// While a thread waits, the main stack goes on: it calls, returns and unwinds exceptions. None of
// that may touch the waiting thread's frames.
TEST(Thread, AWaitingThreadKeepsItsLocalsWhileTheMainStackCallsAndThrows) {
  auto thread = std::make_shared<Thread>();
  int sum = 0;
  thread->RunEvent.Bind([&](Thread&) { sum = HoldLocalsAcross(1000, [] { YieldToNextThread(); }); });
  thread->Run();
  TurnEventLoop();
  // The thread is now suspended inside HoldLocalsAcross with its cells holding 1000 to 1063.
  ASSERT_TRUE(thread->IsRunning());
  try {
    throw std::runtime_error("unwound on the main stack");
  } catch (const std::runtime_error&) {
  }
  // Enough calls that frames kept aside for locals come round again.
  int mismatches = 0;
  // Each call expects 64 * call + 2016; the many calls reuse main-stack memory where a misplaced
  // frame of the waiting thread would be overwritten.
  for (int call = 0; call < 65536; ++call) mismatches += HoldLocalsAcross(call, [] {}) != 64 * call + 2016;
  EXPECT_EQ(mismatches, 0);
  for (int turn = 0; turn < 20 && thread->IsRunning(); ++turn) TurnEventLoop();
  // 64 * 1000 + 2016 = 66016 only if the suspended cells survived everything the main stack did.
  EXPECT_EQ(sum, 64 * 1000 + 2016);
}

// An exception thrown and caught inside the thread's own code unwinds its own stack only.
TEST(Thread, AnExceptionCaughtInsideTheThreadLeavesItRunning) {
  auto thread = std::make_shared<Thread>();
  std::vector<int> sums;
  thread->RunEvent.Bind([&](Thread&) {
    for (int pass = 0; pass < 3; ++pass) {
      sums.push_back(HoldLocalsAcross(pass, [] {
        try {
          throw std::runtime_error("unwound inside the thread");
        } catch (const std::runtime_error&) {
        }
        YieldToNextThread();
      }));
    }
  });
  thread->Run();
  for (int turn = 0; turn < 20 && thread->IsRunning(); ++turn) {
    TurnEventLoop();
    // The main stack also fills and sums its own frames between turns, so the two stacks
    // interleave.
    HoldLocalsAcross(7, [] {});
  }
  // Passes 0, 1 and 2 give 64 * pass + 2016: 2016, 2080 and 2144.
  EXPECT_EQ(sums, (std::vector<int>{2016, 64 + 2016, 128 + 2016}));
}
