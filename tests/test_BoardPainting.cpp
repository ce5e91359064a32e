// Board painting: which tile of which sheet lands where, read back from the off-screen picture.
#include "BoardFixture.h"

namespace {
// A point well inside the tile drawn at cell position (x, y), away from its white corner pixel.
constexpr int kIn = 20;

class BoardPainting : public BoardTest {
 protected:
  void Empty() {
    for (auto& cell : field->ItsCellArrey) cell = {-1, -1, 0};
    field->ItsCellMove = -1;
    field->MsgWait = 0;
  }
};
}  // namespace

TEST_F(BoardPainting, BothSlotsAtEveryOrientation) {
  for (int o = 0; o < 8; ++o) {
    Empty();
    field->ItsCellArrey[0] = {3, -1, o};  // slot 0 only: column o
    field->ItsCellArrey[1] = {-1, 6, o};  // slot 1 only: column (o + 4) mod 8
    field->ItsCellArrey[2] = {2, 7, o};   // both: slot 1 drawn last, on top
    field->PaintOffscreen();
    EXPECT_EQ(At(kIn, kIn), TileColor(0, o, 3)) << o;
    EXPECT_EQ(At(64 + kIn, kIn), TileColor(0, (o + 4) % 8, 6)) << o;
    EXPECT_EQ(At(128 + kIn, kIn), TileColor(0, (o + 4) % 8, 7)) << o;
    EXPECT_EQ(At(64 + kIn, 64 + kIn), FieldColor(0)) << "empty cell shows the board";
    // White in the sheet is not drawn: the board shows through.
    EXPECT_EQ(At(0, 0), FieldColor(0)) << o;
  }
}

TEST_F(BoardPainting, SemicircleInFlightHalfWay) {
  struct Case {
    int orientation, action, emptySlot;
    int x, y;  // where the flying tile's top-left lands
    int column;
  };
  // Lone cell 4 at (64, 64).
  const Case cases[] = {
      {0, -1, 0, 32, 64, 0}, {0, +1, 0, 96, 64, 0}, {0, +1, 1, 96, 64, 4},
      {2, -1, 0, 64, 32, 2}, {2, +1, 1, 64, 96, 6}, {2, -1, 1, 64, 32, 6},
  };
  for (const Case& c : cases) {
    field->CellReset();
    field->ItsCellArrey[4] = {c.emptySlot == 0 ? -1 : 4, c.emptySlot == 1 ? -1 : 4, c.orientation};
    field->CellUpdate();
    field->ItsCellMove = 5;
    field->GameAction = c.action;
    field->PaintOffscreen();
    EXPECT_EQ(At(c.x + kIn, c.y + kIn), TileColor(0, c.column, 5))
        << "o " << c.orientation << " a " << c.action << " slot " << c.emptySlot;
    EXPECT_EQ(At(c.x + 63, c.y + 63), TileColor(0, c.column, 5));
  }
}

TEST_F(BoardPainting, CompletionPictureCountsDown) {
  field->CellReset();
  field->MsgWait = 15;
  for (int paint = 0; paint < 15; ++paint) {
    field->PaintOffscreen();
    EXPECT_EQ(At(64 + 10, 64 + 10), CompleteColor()) << paint;
  }
  EXPECT_EQ(field->MsgWait, 0);
  field->PaintOffscreen();
  EXPECT_NE(At(64 + 10, 64 + 10), CompleteColor());

  // A countdown cut short by an unsolved board resumes when it is next complete.
  field->MsgWait = 10;
  field->ItsCellArrey[0] = {1, 0, 0};
  field->CellUpdate();
  field->PaintOffscreen();
  EXPECT_EQ(field->MsgWait, 10);
  EXPECT_NE(At(64 + 10, 64 + 10), CompleteColor());
  field->CellReset();
  field->PaintOffscreen();
  EXPECT_EQ(field->MsgWait, 9);
}

TEST_F(BoardPainting, SecondColourSetAndFullLayout) {
  field->CellInit();  // the start-up's full layout: both grey halves in the centre
  field->SetCellColor(1);
  EXPECT_EQ(At(64 + kIn, 64 + kIn), TileColor(1, 4, 4)) << "slot 1 drawn last, column 4";
  EXPECT_EQ(At(kIn, kIn), TileColor(1, 4, 0));
  EXPECT_EQ(At(0, 0), FieldColor(1));
  field->SetCellColor(0);
  EXPECT_EQ(At(0, 0), FieldColor(0));
}
