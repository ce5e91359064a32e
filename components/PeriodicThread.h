#pragma once
// The optional polling drive of a PeriodicTimer: a cooperative thread that reads the clock
// on every pass and triggers its owner about once per millisecond.
#include <string>

#include "framework/Thread.h"

class PeriodicTimer;

class PeriodicThread : public Thread {
 public:
  // Clears the stop request before starting, so a StopThread that follows is never lost,
  // even one that comes before the loop has begun. On a loop that still runs (stopped but
  // not yet at its next pass) this cancels the stop and that loop carries on: one thread
  // object never runs two loops.
  void Run() override;
  // The polling loop.
  void Event_Run() override;
  virtual std::string VersionInfo() const;
  // The timer to trigger; it owns this thread, so the reference back is not owning.
  virtual void SetOwner(PeriodicTimer* owner);
  // The loop ends at the end of its current pass.
  virtual void StopThread();

 protected:
  PeriodicTimer* ItsOwner = nullptr;
  double ItsLastTime = 0;
  double ItsNextTime = 0;
  bool ItsEndFlag = false;
};
