#pragma once
// The main window's tick timer: a periodic timer that belongs to one window. All timing is the
// periodic timer's; this class only ties the timer to its owner.
#include "components/PeriodicTimer.h"

class Window;

class MainWindowGameHeltz : public PeriodicTimer {
 public:
  explicit MainWindowGameHeltz(class Window& owner) : owner_(owner) {}

  // The window that owns the timer.
  class Window& Window() const {
    return owner_;
  }

 private:
  class Window& owner_;
};
