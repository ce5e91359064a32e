#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "framework/NilObjectException.h"
#include "framework/Dispatch.h"
#include "framework/Thread.h"

namespace {
void TurnEventLoop() { QCoreApplication::processEvents(); }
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
  const std::uintptr_t distance = mainStack > stackAddress ? mainStack - stackAddress : stackAddress - mainStack;
  EXPECT_GT(distance, 1024u * 1024u) << "the code ran on the main stack";
}

TEST(Thread, YieldLetsTheEventLoopRunBeforeTheNextPass) {
  auto thread = std::make_shared<Thread>();
  std::vector<std::string> log;
  thread->RunEvent.Bind([&](Thread&) {
    for (int pass = 1; pass <= 3; ++pass) {
      log.push_back("pass " + std::to_string(pass));
      QMetaObject::invokeMethod(QCoreApplication::instance(), [&log] { log.push_back("event"); },
                                Qt::QueuedConnection);
      YieldToNextThread();
    }
  });
  thread->Run();
  for (int turn = 0; turn < 20 && thread->IsRunning(); ++turn) TurnEventLoop();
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
  thread->Run();
  for (int turn = 0; turn < 20 && thread->IsRunning(); ++turn) TurnEventLoop();
  EXPECT_EQ(runs, 1);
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
  QCoreApplication::sendPostedEvents();
  SetUnhandledErrorHandler(nullptr);
  EXPECT_EQ(unhandled, "NilObjectException");
  EXPECT_FALSE(thread->IsRunning());
}

TEST(Thread, YieldOnTheMainStackAndRunWithoutAnOwnerDoNothing) {
  YieldToNextThread();
  Thread unowned;
  unowned.Run();
  EXPECT_FALSE(unowned.IsRunning());
}
