/*
 * Wraps a Qt timer so that each timeout reaches Event_Action through the framework's Dispatch.
 * SetMode starts or stops it. SetPeriod only stores the period until the timer is active, and then
 * restarts it with the new period.
 */
#include "framework/Timer.h"

#include <QTimer>
#include <algorithm>

#include "framework/Dispatch.h"

struct Timer::Impl {
  explicit Impl(Timer& owner) {
    // Precise: the periodic tick measures its own lateness against a 100 ms grid.
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout,
                     [&owner] { framework_internal::Dispatch([&] { owner.Event_Action(); }); });
  }
  QTimer timer;
};

Timer::Timer() : impl_(std::make_unique<Impl>(*this)) {}

Timer::~Timer() = default;

int32_t Timer::Period() const { return period_; }

void Timer::SetPeriod(int32_t milliseconds) {
  period_ = milliseconds;
  if (impl_->timer.isActive()) impl_->timer.start(std::max(period_, 1));
}

int32_t Timer::Mode() const { return mode_; }

void Timer::SetMode(int32_t mode) {
  mode_ = mode;
  // Only ModeMultiple runs the timer, and any other mode stops it; setting ModeMultiple again on a
  // running timer leaves its current period undisturbed.
  if (mode_ != ModeMultiple) {
    impl_->timer.stop();
  } else if (!impl_->timer.isActive()) {
    impl_->timer.start(std::max(period_, 1));
  }
}

void Timer::Event_Action() { Action.Raise(*this); }
