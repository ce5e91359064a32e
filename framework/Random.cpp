/*
 * Rnd draws from the test source while one is set, otherwise from a lazily seeded Mersenne
 * Twister.
 */
#include "framework/Random.h"

#include <random>

namespace {
std::function<double()>& Source() {
  static std::function<double()> source;
  return source;
}
}  // namespace

double Rnd() {
  // An empty function falls through to the real generator.
  if (Source()) return Source()();
  static std::mt19937_64 generator{std::random_device{}()};
  static std::uniform_real_distribution<double> distribution(0.0, 1.0);
  return distribution(generator);
}

void SetRndSource(std::function<double()> source) { Source() = std::move(source); }
