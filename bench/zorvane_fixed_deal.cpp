// The game with a fixed random sequence, so that its deals repeat from run to run and two builds
// can be compared screenshot by screenshot (bench/screenshots.sh).
#include <cstdint>

#include "app/Startup.h"
#include "framework/Random.h"

int main(int argc, char** argv) {
  uint64_t state = 20120503;
  SetRndSource([state]() mutable {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  });
  return RunZorvane(argc, argv);
}
