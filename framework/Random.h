#pragma once
// Random numbers in [0, 1) from one generator seeded at start, with a seam for tests.
#include <functional>

double Rnd();

// Replaces the random source; an empty function restores the real generator.
void SetRndSource(std::function<double()> source);
