// The board's per-tick costs: one frame of painting (with the real pictures), changed and
// unchanged, and one deal.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_Board
#include <benchmark/benchmark.h>

#include <QApplication>

#include "board/GameField.h"
#include "framework/Picture.h"
#include "framework/Random.h"
#include "framework/Resources.h"
#include "framework/Window.h"

namespace {
class BenchField : public GameField {
 public:
  using GameField::CellFlush;
  using GameField::CellReset;
  using GameField::GameField;
  using GameField::ItsCellMove;
  using GameField::ItsTarget;
  using GameField::MsgWait;
  using GameField::OffscreenPicture;
  using GameField::PaintOffscreen;
};

class BenchWindow : public Window {
 public:
  BenchField* field = nullptr;

 protected:
  void CreateControls() override {
    field = AddControl<BenchField>("TheGameField");
    field->SetBounds(0, 0, 192, 192);
    field->Created.Bind([](OffscreenCanvas& c) { c.CreateOffscreen(8, true); });
  }
};

BenchField& Board() {
  static BenchWindow* window = [] {
    SetApplicationBundleResourcesOverride(std::filesystem::path(ZORVANE_RESOURCES));
    auto* w = new BenchWindow();
    w->Show();
    return w;
  }();
  return *window->field;
}

// A frame of a move at its heaviest: 18 tiles, a semicircle in flight and the completion
// picture, each frame unlike the one before, its pixels carried out as a paint would need them.
void BM_PaintOffscreen(benchmark::State& state) {
  BenchField& field = Board();
  field.CellReset();
  if (field.ItsTarget[0] < 0) state.SkipWithError("no lone cell to slide into");
  int32_t frame = 0;
  for (auto _ : state) {
    field.ItsCellMove = 3 + (frame++ & 1);
    field.MsgWait = 2;
    field.PaintOffscreen();
    benchmark::DoNotOptimize(field.OffscreenPicture->Image());
  }
}
BENCHMARK(BM_PaintOffscreen);

// An idle frame: the same picture as the frame before.
void BM_PaintOffscreenUnchanged(benchmark::State& state) {
  BenchField& field = Board();
  field.CellReset();
  field.ItsCellMove = -1;
  field.MsgWait = 0;
  for (auto _ : state) {
    field.PaintOffscreen();
    benchmark::DoNotOptimize(field.OffscreenPicture->Image());
  }
}
BENCHMARK(BM_PaintOffscreenUnchanged);

void BM_CellFlush(benchmark::State& state) {
  BenchField& field = Board();
  for (auto _ : state) field.CellFlush();
}
BENCHMARK(BM_CellFlush);
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
