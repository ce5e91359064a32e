#include "components/PeriodicTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "components/PeriodicThread.h"
#include "framework/Clock.h"

PeriodicTimer::PeriodicTimer() = default;

PeriodicTimer::~PeriodicTimer() {
  // A running loop keeps its thread alive until its next pass; leave it nothing to reach.
  if (ItsPeriodicThread) {
    ItsPeriodicThread->StopThread();
    ItsPeriodicThread->SetOwner(nullptr);
  }
}

void PeriodicTimer::Event_Action() { TimingTest(); }

void PeriodicTimer::TimerStart(int32_t suspendCount) {
  if (ItsStatus != StatusStopped) return;
  ItsStatus = StatusChanging;
  PeriodicStart.Raise(*this);
  ItsSuspendCounter = suspendCount;
  LastTime = Microseconds();
  ForceSyncFlag = false;
  ActionCounter = 0;
  ItsInterval = std::max(ItsInterval, int32_t{1});
  ItsPeriod = ItsPeriod < 1 ? 1 : std::min(ItsPeriod, ItsInterval);
  SetPeriod(LowLoadMode ? ItsInterval : ItsPeriod);
  if (ItsThreadMode) {
    ItsPeriodicThread->Run();
    ItsStatus = StatusThreadDriven;
  } else {
    SetMode(ModeMultiple);
    ItsStatus = StatusTimerDriven;
  }
}

void PeriodicTimer::TimerStop() {
  if (ItsStatus != StatusTimerDriven && ItsStatus != StatusThreadDriven) return;
  ItsStatus = StatusChanging;
  if (ItsThreadMode) {
    ItsPeriodicThread->StopThread();
  } else {
    SetMode(ModeOff);
  }
  ItsLoadRate = 0;
  ItsLoadStatus = false;
  PeriodicStop.Raise(*this);
  ItsStatus = StatusStopped;
}

std::string PeriodicTimer::VersionInfo() const { return "2012-05-27,1"; }

void PeriodicTimer::Setup(int32_t period, int32_t interval) {
  if (ItsStatus != StatusStopped) return;
  ItsPeriod = period;
  ItsInterval = interval;
}

void PeriodicTimer::SetLowLoadMode(bool lowLoad) {
  if (ItsStatus != StatusStopped) return;
  LowLoadMode = lowLoad;
}

void PeriodicTimer::TimerSync() {
  if (ItsStatus > StatusStopped) ForceSyncFlag = true;
}

void PeriodicTimer::TimingTest() {
  ForceSyncFlag = false;
  ActionCounter += 1;
  const double now = Microseconds();
  // Intervals are turned into microseconds in 64 bits: five intervals would overflow 32 bits
  // from about seven minutes up, and any interval that Setup takes must keep a sound grid.
  if (LastTime < now) {
    const double due = LastTime + static_cast<double>(int64_t{ItsInterval} * 1000);
    if (!(due < now)) return;
    Fire();
    const double t2 = Microseconds();
    MeasureLoad(now, t2);
    ItsLoadStatus = due + static_cast<double>(int64_t{ItsInterval} * 5000) < t2;
    if (ItsLoadStatus) ForceSyncFlag = true;
    LastTime = ForceSyncFlag ? t2 : due;
    ActionCounter = 0;
  } else {
    // The clock stood still or went back: count polls instead of reading the grid.
    if (!(ItsInterval < int64_t{Period()} * ActionCounter)) return;
    Fire();
    MeasureLoad(now, Microseconds());
    LastTime = ForceSyncFlag ? Microseconds() : now;
    ActionCounter = 0;
  }
}

void PeriodicTimer::ExternalTrigger() {
  if (ItsStatus == StatusThreadDriven) TimingTest();
}

void PeriodicTimer::SetThreadMode(bool threadMode) {
  if (ItsStatus != StatusStopped) return;
  ItsThreadMode = threadMode;
  if (threadMode) {
    ItsPeriodicThread = std::make_shared<PeriodicThread>();
    ItsPeriodicThread->SetPriority(10);
    ItsPeriodicThread->SetOwner(this);
  } else {
    ItsPeriodicThread = nullptr;
  }
}

int32_t PeriodicTimer::RefStatus() const { return ItsStatus; }

bool PeriodicTimer::RefThreadMode() const { return ItsThreadMode; }

void PeriodicTimer::Fire() {
  if (ItsSuspendCounter > 0) {
    ItsSuspendCounter -= 1;
    return;
  }
  PeriodicAction.Raise(*this, ItsLoadStatus ? -ItsLoadRate : ItsLoadRate);
}

void PeriodicTimer::MeasureLoad(double now, double t2) {
  // Percent of the interval from the poll's reading to the end of the action, held within
  // Int32 so that a clock that leaps forward mid-action cannot overflow it (fmax also turns
  // the 0/0 of a poll before any start into 0).
  const double rate = std::floor(std::fmax((t2 - now) / 10 / ItsInterval, 0.0));
  ItsLoadRate = static_cast<int32_t>(std::min(rate, double{std::numeric_limits<int32_t>::max()}));
}
