// The board's per-tick costs: one frame of painting (with the real pictures) and one deal.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_Board
#include <benchmark/benchmark.h>

#include <QApplication>

#include "board/GameField.h"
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
  using GameField::MsgWait;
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

// A frame at its heaviest: 18 tiles, a semicircle in flight and the completion picture.
void BM_PaintOffscreen(benchmark::State& state) {
  BenchField& field = Board();
  field.CellReset();
  for (auto _ : state) {
    field.ItsCellMove = 3;
    field.MsgWait = 2;
    field.PaintOffscreen();
  }
}
BENCHMARK(BM_PaintOffscreen);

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
