#pragma once
// The framework's cooperative thread. Its code runs on a stack of its own but always on
// the main OS thread: Run schedules it, the event loop resumes it, and every call to
// YieldToNextThread hands control back so the event loop gets a turn before the next pass.
// No two pieces of code ever run at once, so nothing needs a lock.
//
// A thread is a reference object: own it through std::shared_ptr. While it runs the
// event loop keeps it alive; Run on a thread that no shared_ptr owns does nothing.
#include <cstdint>
#include <memory>

#include "framework/Event.h"

class Thread : public std::enable_shared_from_this<Thread> {
 public:
  Thread();
  virtual ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Starts the thread; its Event_Run begins at the next turn of the event loop. A thread
  // object runs one pass of its code at a time: Run while it still runs does nothing.
  virtual void Run();
  // True from Run until its code has returned.
  bool IsRunning() const;

  // Kept for the owner's bookkeeping: every running thread gets one resumption per turn
  // of the event loop, whatever its priority.
  int32_t Priority() const;
  void SetPriority(int32_t priority);

  // Raised on the thread when it starts (the thread's Run event).
  Event<void(Thread&)> RunEvent;

 protected:
  // The thread's own code; by default it offers RunEvent to the owner.
  virtual void Event_Run();

 private:
  struct Context;
  static void Entry();
  static void Resume(const std::shared_ptr<Thread>& thread);
  static void ScheduleResume(std::shared_ptr<Thread> thread);
  friend void YieldToNextThread();

  std::unique_ptr<Context> context_;
  int32_t priority_ = 5;
};

// The background-task call: inside a thread, gives the event loop (and so every other
// thread) a turn and returns at the thread's next resumption. On the main stack it does
// nothing, so a loop there never re-enters the event loop.
void YieldToNextThread();
