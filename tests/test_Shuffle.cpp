// Dealing a game and returning to its start.
#include "BoardFixture.h"
#include "framework/Random.h"

#include <random>

namespace {
class Shuffle : public BoardTest {
 protected:
  // Clears the source, so a lambda capturing a test's locals never outlives that test.
  void TearDown() override {
    SetRndSource(nullptr);
    BoardTest::TearDown();
  }
};
}  // namespace

TEST_F(Shuffle, RandomSourceAtZeroOnlyTurnsTheCentre) {
  // At 0.0 every draw makes the same choice. Only the centre is expected to change: its first slot
  // empty (-1), its second slot 4, its third value 2.
  SetRndSource([] { return 0.0; });
  field->CellFlush();
  EXPECT_EQ(field->ItsCellArrey[4], (std::array<int32_t, 3>{-1, 4, 2}));
  for (int i = 0; i < 9; ++i) {
    if (i == 4) continue;
    // Every other cell keeps its start: both slots hold its index, and the third value is 2 for
    // odd indices and 0 for even ones.
    EXPECT_EQ(field->ItsCellArrey[i], (std::array<int32_t, 3>{i, i, (i % 2) * 2}));
  }
}

TEST_F(Shuffle, DealsArePlayableAndNeverSlideStraightBack) {
  std::mt19937 generator(12345);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  // Watch every move of the deal through the random source: record the board before each draw.
  for (int deal = 0; deal < 30; ++deal) {
    std::vector<std::array<std::array<int32_t, 3>, 9>> boards;
    // The board is recorded before each draw. 1002 boards are 1001 draws plus the final board
    // pushed after CellFlush.
    SetRndSource([&] {
      boards.push_back(field->ItsCellArrey);
      return uniform(generator);
    });
    // Set before the deal; afterwards it must be -1.
    field->ItsCellMove = 3;
    field->CellFlush();
    boards.push_back(field->ItsCellArrey);
    ASSERT_EQ(boards.size(), 1002u);

    int empty = 0;
    std::array<int, 9> count{};
    for (auto& cell : field->ItsCellArrey) {
      for (int slot = 0; slot < 2; ++slot) {
        if (cell[slot] < 0) {
          ++empty;
        } else {
          ++count[cell[slot]];
        }
      }
      EXPECT_TRUE(cell[2] == 0 || cell[2] == 2);
    }
    // Of 18 slots, one is empty and 17 are filled: each index twice except 4 once, 8 × 2 + 1 = 17.
    EXPECT_EQ(empty, 1);
    for (int c = 0; c < 9; ++c) EXPECT_EQ(count[c], c == 4 ? 1 : 2) << c;
    EXPECT_EQ(field->ItsCellMove, -1);
    // No move undoes the one before it (a semicircle carried straight back).
    for (size_t i = 2; i < boards.size(); ++i) EXPECT_NE(boards[i], boards[i - 2]) << "move " << i - 1;
  }
}

TEST_F(Shuffle, SaveMovesRestore) {
  SetRndSource([] { return 0.37; });
  field->CellFlush();
  field->CellSave();
  const auto dealt = field->ItsCellArrey;
  const auto target = field->ItsTarget;
  EXPECT_EQ(field->SavedCellArrey, dealt);

  // The board is reset and the move counter changed, so Restore must bring back both the dealt
  // board and the target and set the counter to -1.
  field->CellReset();
  field->ItsCellMove = 2;
  field->CellRestore();
  EXPECT_EQ(field->ItsCellArrey, dealt);
  EXPECT_EQ(field->ItsTarget, target);
  EXPECT_EQ(field->ItsCellMove, -1);
}
