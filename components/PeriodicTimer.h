#pragma once
// A tick on a fixed time grid. The base timer (or, in thread mode, the polling thread)
// only polls; each poll raises PeriodicAction at most once, when the next grid point has
// passed. The grid moves by exactly one interval per action, so late polls cause no drift;
// missed points are caught up one per poll, and after a heavy overload the grid is
// re-anchored instead. Each action's share of the interval is handed to the next one.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/Event.h"
#include "framework/Timer.h"

class PeriodicThread;

class PeriodicTimer : public Timer {
 public:
  static constexpr int32_t StatusStopped = 0;
  static constexpr int32_t StatusTimerDriven = 1;
  static constexpr int32_t StatusThreadDriven = 2;
  static constexpr int32_t StatusChanging = 9;

  PeriodicTimer();
  ~PeriodicTimer() override;

  // The base timer's poll.
  void Event_Action() override;
  // Starts the polls; the first suspendCount actions raise no event.
  virtual void TimerStart(int32_t suspendCount);
  virtual void TimerStop();
  virtual std::string VersionInfo() const;
  // Polling period and action interval in ms; clamped by TimerStart.
  virtual void Setup(int32_t period, int32_t interval);
  // Polls once per interval instead of once per period.
  virtual void SetLowLoadMode(bool lowLoad);
  // Inside a PeriodicAction handler: re-anchors the grid at the end of that action.
  virtual void TimerSync();

 protected:
  // One poll.
  virtual void TimingTest();

 public:
  // The polling thread's poll.
  virtual void ExternalTrigger();
  virtual void SetThreadMode(bool threadMode);
  virtual int32_t RefStatus() const;
  virtual bool RefThreadMode() const;

  Event<void(PeriodicTimer&)> PeriodicStart;
  // loadRate: the previous action's share of the interval in percent, negative after an overload.
  Event<void(PeriodicTimer&, int32_t loadRate)> PeriodicAction;
  Event<void(PeriodicTimer&)> PeriodicStop;

 protected:
  int32_t ItsInterval = 0;
  double LastTime = 0;
  int32_t ActionCounter = 0;
  int32_t ItsPeriod = 0;
  bool LowLoadMode = false;
  int32_t ItsLoadRate = 0;
  bool ItsLoadStatus = false;
  bool ForceSyncFlag = false;
  std::shared_ptr<PeriodicThread> ItsPeriodicThread;
  bool ItsThreadMode = false;
  int32_t ItsStatus = StatusStopped;
  int32_t ItsSuspendCounter = 0;

 private:
  void Fire();
  void MeasureLoad(double now, double t2);
};
