// Tick accuracy probe: runs the real periodic timer as the main window sets it up
// (poll every 20 ms, act every 100 ms) and reports how well the actions keep to the grid.
//
//   bench_PeriodicTimer [--seconds N] [--thread] [--low-load]
//
// Lateness of action k is its clock reading minus (start + k x interval); the cumulative
// drift is the lateness of the last action, which stays below one poll period while the
// grid holds.
#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "components/PeriodicTimer.h"
#include "framework/Clock.h"

namespace {

constexpr int32_t kPeriodMs = 20;
constexpr int32_t kIntervalMs = 100;

// Reads the grid anchor that TimerStart took.
class ProbeTimer : public PeriodicTimer {
 public:
  double Anchor() const { return LastTime; }
};

double Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  const size_t index = static_cast<size_t>(p / 100 * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(index, sorted.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int seconds = 60;
  bool threadMode = false;
  bool lowLoad = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) {
      seconds = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--thread")) {
      threadMode = true;
    } else if (!std::strcmp(argv[i], "--low-load")) {
      lowLoad = true;
    } else {
      std::fprintf(stderr, "usage: %s [--seconds N] [--thread] [--low-load]\n", argv[0]);
      return 2;
    }
  }

  ProbeTimer timer;
  std::vector<double> readings;
  int overloads = 0;
  readings.reserve(static_cast<size_t>(seconds) * 1000 / kIntervalMs + 16);
  timer.PeriodicAction.Bind([&](PeriodicTimer&, int32_t loadRate) {
    readings.push_back(Microseconds());
    if (loadRate < 0) ++overloads;
  });
  timer.Setup(kPeriodMs, kIntervalMs);
  timer.SetLowLoadMode(lowLoad);
  timer.SetThreadMode(threadMode);
  timer.TimerStart(0);
  const double start = timer.Anchor();
  double stop = start;
  QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &app, [&] {
    timer.TimerStop();
    stop = Microseconds();
    app.quit();
  });
  app.exec();

  std::vector<double> lateMs;
  for (size_t k = 0; k < readings.size(); ++k) {
    lateMs.push_back((readings[k] - (start + static_cast<double>(k + 1) * kIntervalMs * 1000)) / 1000);
  }
  const double drift = lateMs.empty() ? 0 : lateMs.back();
  std::vector<double> sorted = lateMs;
  std::sort(sorted.begin(), sorted.end());

  std::printf("mode: %s%s, period %d ms, interval %d ms, %d s\n", threadMode ? "thread" : "timer",
              lowLoad ? " (low load)" : "", kPeriodMs, kIntervalMs, seconds);
  std::printf("actions: %zu (grid points passed: %d)\n", readings.size(),
              static_cast<int>((stop - start) / (kIntervalMs * 1000)));
  std::printf("cumulative drift: %.3f ms after the last action\n", drift);
  std::printf("overload re-anchors: %d\n", overloads);
  std::printf("lateness (ms): min %.3f  p50 %.3f  p90 %.3f  p99 %.3f  max %.3f\n", Percentile(sorted, 0),
              Percentile(sorted, 50), Percentile(sorted, 90), Percentile(sorted, 99),
              sorted.empty() ? 0 : sorted.back());
  // Histogram of lateness; the first bucket also holds any early action (there should be none).
  const double edges[] = {0, 1, 2, 5, 10, 20, 50, 100, 1e300};
  for (size_t b = 0; b + 1 < std::size(edges); ++b) {
    const auto count = std::count_if(sorted.begin(), sorted.end(), [&](double v) {
      return (b == 0 || v >= edges[b]) && v < edges[b + 1];
    });
    if (b + 2 < std::size(edges)) {
      std::printf("  %4.0f to %4.0f ms: %ld\n", edges[b], edges[b + 1], static_cast<long>(count));
    } else {
      std::printf("  %4.0f ms or more: %ld\n", edges[b], static_cast<long>(count));
    }
  }
  return 0;
}
