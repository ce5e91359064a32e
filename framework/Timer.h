#pragma once
// The framework's timer: raises Action on the main thread once per Period (ms) while
// Mode is 2 (repeating). Any other mode keeps it off.
#include <cstdint>
#include <memory>

#include "framework/Event.h"

class Timer {
 public:
  static constexpr int32_t ModeOff = 0;
  static constexpr int32_t ModeMultiple = 2;

  Timer();
  virtual ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  int32_t Period() const;
  // A period below 1 ms runs as 1 ms; a running timer restarts its period.
  void SetPeriod(int32_t milliseconds);
  int32_t Mode() const;
  void SetMode(int32_t mode);

  Event<void(Timer&)> Action;

 protected:
  // The timer's own handling of each period; by default it offers Action to the owner.
  virtual void Event_Action();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int32_t period_ = 1000;
  int32_t mode_ = ModeOff;
};
