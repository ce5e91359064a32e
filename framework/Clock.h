#pragma once
// The microsecond clock, monotonic, with a seam so tests can fix time.
#include <functional>

double Microseconds();

// Replaces the clock; an empty function restores the real one.
void SetMicrosecondsSource(std::function<double()> source);
