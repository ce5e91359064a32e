#include "components/PeriodicThread.h"

#include "components/PeriodicTimer.h"
#include "framework/Clock.h"
#include "framework/NilObjectException.h"

void PeriodicThread::Run() {
  ItsEndFlag = false;
  Thread::Run();
}

void PeriodicThread::Event_Run() {
  if (!ItsOwner) return;
  ItsLastTime = Microseconds();
  ItsNextTime = ItsLastTime + 15000;  // the first trigger waits 15 ms
  while (!ItsEndFlag) {
    const double t = Microseconds();
    // Spacing runs from the reading that started the previous trigger; a clock that went
    // back triggers at once and re-bases on the new reading.
    if (ItsNextTime < t || t < ItsLastTime) {
      if (!ItsOwner) throw NilObjectException();
      ItsOwner->ExternalTrigger();
      ItsLastTime = t;
      ItsNextTime = t + 1000;
    }
    YieldToNextThread();
  }
}

std::string PeriodicThread::VersionInfo() const { return "2012-05-25,1"; }

void PeriodicThread::SetOwner(PeriodicTimer* owner) { ItsOwner = owner; }

void PeriodicThread::StopThread() { ItsEndFlag = true; }
