// An error that escapes an event handler ends the process with its message and status 1, at once:
// the game's sound and timer threads still run then, so nothing may be torn down under them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

#include "framework/Timer.h"

namespace {

using namespace std::chrono_literals;

// Memory that a worker thread keeps writing to, as the sound engine's mixer does. Destroying it
// while the worker runs is the fault; here it is made certain: the destructor aborts then.
struct SharedWithWorker {
  std::atomic<bool> workerRunning = false;
  std::vector<float> mix = std::vector<float>(4096);
  ~SharedWithWorker() {
    if (!workerRunning) return;
    std::fputs("destroyed under a running thread\n", stderr);
    std::abort();
  }
};

// A static shared with a running thread, and output still in a stdio buffer, when a timer's
// Action handler throws; the event loop runs until the error ends the process.
void ThrowFromATimerWhileAThreadRuns() {
  static SharedWithWorker shared;
  shared.workerRunning = true;
  std::thread([] {
    for (float level = 0;; level += 1) {
      for (float& sample : shared.mix) sample = level;
      std::this_thread::sleep_for(1ms);
    }
  }).detach();

  // Standard output, fully buffered, goes where the test reads standard error.
  std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
  ::dup2(STDERR_FILENO, STDOUT_FILENO);
  std::fputs("written before the error\n", stdout);

  Timer timer;
  timer.SetPeriod(1);
  timer.Action.Bind([](Timer&) { throw std::runtime_error("the tick went wrong"); });
  timer.SetMode(Timer::ModeMultiple);
  QEventLoop loop;
  QTimer::singleShot(60s, &loop, &QEventLoop::quit);  // bounds a run whose error never ends it
  loop.exec();
}

}  // namespace

TEST(UnhandledError, EndsTheProcessWithStatus1AndItsMessageWithoutTearingDownUnderLiveThreads) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ThrowFromATimerWhileAThreadRuns(), ::testing::ExitedWithCode(1),
              ::testing::AllOf(::testing::HasSubstr("zorvane: unhandled error: the tick went wrong\n"),
                               ::testing::HasSubstr("written before the error\n")));
}
