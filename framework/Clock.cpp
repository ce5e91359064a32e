/*
 * Microseconds returns the installed source's value when one is set; otherwise it returns
 * steady_clock's time since its epoch in whole microseconds.
 */
#include "framework/Clock.h"

#include <chrono>

namespace {
std::function<double()>& Source() {
  static std::function<double()> source;
  return source;
}
}  // namespace

double Microseconds() {
  if (Source()) return Source()();
  using namespace std::chrono;
  return static_cast<double>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetMicrosecondsSource(std::function<double()> source) { Source() = std::move(source); }
