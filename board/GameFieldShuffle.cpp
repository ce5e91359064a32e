// Dealing a new game and keeping the layout it started from.
#include <cmath>

#include "board/GameField.h"
#include "framework/Random.h"
#include "framework/Thread.h"

void GameField::CellFlush() {
  CellReset();
  int32_t last = -1;
  for (int32_t move = 0; move < 1001; ++move) {
    // Candidates: 0 a right turn, 1 and 2 a slide from either side. After a slide only the
    // same side may slide again, so no semicircle is carried straight back.
    std::array<int32_t, 3> candidates{};
    int32_t count = 0;
    for (int32_t k = 0; k <= 2; ++k) {
      if ((k == 0 || last == 0 || k == last) && ItsTarget[k] >= 0) candidates[count++] = k;
    }
    const auto r = static_cast<int32_t>(std::floor(Rnd() * 600));
    const int32_t choice = candidates[r % count];
    const int32_t t = ItsTarget[0];
    if (choice == 0) {
      ItsCellArrey[t][2] = (ItsCellArrey[t][2] + 2) % 8;
    } else {
      const int32_t s = ItsTarget[choice];
      const int32_t slot = ItsCellArrey[t][0] < 0 ? 0 : 1;
      ItsCellArrey[t][slot] = ItsCellArrey[s][slot];
      ItsCellArrey[s][slot] = -1;
    }
    CellUpdate();
    last = choice;
    YieldToNextThread();
  }
}

void GameField::CellSave() { SavedCellArrey = ItsCellArrey; }

void GameField::CellRestore() {
  ItsCellArrey = SavedCellArrey;
  ItsCellMove = -1;
  CellUpdate();
}
