// The board model, the move rules and the input mapping.
#include <gtest/gtest.h>

#include "TestWindow.h"
#include "board/GameField.h"
#include "framework/Input.h"
#include "framework/Resources.h"

namespace {
// Opens the board's protected state to the tests.
class Field : public GameField {
 public:
  using GameField::GameField;
  using GameField::CellInit;
  using GameField::CellReset;
  using GameField::CellUpdate;
  using GameField::GameAction;
  using GameField::GamePhase;
  using GameField::IsGameCompleted;
  using GameField::ItsCellArrey;
  using GameField::ItsTarget;
  using GameField::MouseClick;
  using GameField::SubPhase;
  using GameField::CellColorIndex;
  using GameField::SavedDataAvail;
  using GameField::GameCommand;
  using GameField::MsgWait;
  using GameField::ItsCellMove;
};

// Each test gets a 192 × 192 board whose 3 × 3 cells are 64 pixels square, as the press cases
// show: (63,63) is cell 0 and (191,191) cell 8.
class GameFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A resources folder that does not exist, so the board runs without any pictures.
    SetApplicationBundleResourcesOverride("/nonexistent");
    window = std::make_unique<TestWindow>([this](TestWindow& w) {
      field = w.Add<Field>("TheGameField");
      field->SetBounds(4, 4, 192, 192);
    });
    window->Show();
  }
  // These sources and the override are process-wide, so each is put back for the tests that
  // follow.
  void TearDown() override {
    SetControlKeySource(nullptr);
    SetContextualClickSource(nullptr);
    SetApplicationBundleResourcesOverride(std::nullopt);
  }
  // The solved layout, idle: where a freshly started game can be played.
  void SolvedAndIdle() {
    // Skips the start-up ticks: the solved layout with the phase forced to idle, so presses and
    // keys are taken at once.
    field->CellReset();
    field->GamePhase = GameField::PhaseIdle;
  }

  std::unique_ptr<TestWindow> window;
  Field* field = nullptr;
};

// ItsTarget holds the lone cell first, then up to two cells that can slide into it, −1 for a
// missing one.
std::array<int32_t, 3> Target(const Field& f) { return f.ItsTarget; }
}  // namespace

// Before start-up ends, cell i holds {i, i, orientation}, the orientation being 0 on even cells
// and 2 on odd ones (the edges); no lone cell exists.
TEST_F(GameFieldTest, InitializeGivesTheFullLayoutInStartup) {
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(field->ItsCellArrey[i], (std::array<int32_t, 3>{i, i, (i % 2) * 2})) << "cell " << i;
  }
  EXPECT_TRUE(field->IsGameCompleted);
  EXPECT_EQ(Target(*field), (std::array<int32_t, 3>{-1, -1, -1}));
  EXPECT_EQ(field->GamePhase, GameField::PhaseStartup);
  EXPECT_EQ(field->GameCommand, GameField::CommandNone);
  EXPECT_FALSE(field->SavedDataAvail);
  EXPECT_FALSE(field->IsOperationAvail());
  EXPECT_FALSE(field->IsRetryAvail());
  EXPECT_EQ(field->RefCellColor(), 0);
  EXPECT_EQ(field->VersionInfo(), "2012-05-03,1");

  // Presses are dropped until the start-up has ended.
  field->MouseClick(4, false);
  EXPECT_EQ(field->GamePhase, GameField::PhaseStartup);
}

// CellReset empties slot 0 of the centre, making it the lone cell; with horizontal neighbours
// there it has no source.
TEST_F(GameFieldTest, NamedLayouts) {
  field->CellReset();
  EXPECT_EQ(field->ItsCellArrey[4], (std::array<int32_t, 3>{-1, 4, 0}));
  EXPECT_EQ(Target(*field), (std::array<int32_t, 3>{4, -1, -1}));
  EXPECT_TRUE(field->IsGameCompleted);

  // The empty board: solved, cell 8 is the lone cell with cell 7 as its only source.
  for (auto& cell : field->ItsCellArrey) cell = {-1, -1, 0};
  // With every slot empty the board still counts as solved, and the last cell is taken as the lone
  // cell.
  field->CellUpdate();
  EXPECT_TRUE(field->IsGameCompleted);
  EXPECT_EQ(Target(*field), (std::array<int32_t, 3>{8, 7, -1}));
}

// Worked cases: orientation 4 with slot 0 empty, {−1, 4, 4}, swaps the slots and drops by 4 to {4,
// −1, 0}; 6 becomes {4, −1, 2}; 7 becomes 3. An odd orientation leaves no sources.
TEST_F(GameFieldTest, CellUpdateFindsSourcesAndNormalisesOrientations) {
  struct Case {
    const char* what;
    int lone;
    int orientation;
    std::array<int32_t, 3> target;
    std::array<int32_t, 3> loneCellAfter;
  };
  // Every other cell keeps the solved layout's orientation (0 corners/centre, 2 edges).
  const Case cases[] = {
      {"centre turned right once: edges 1 and 7 slide", 4, 2, {4, 1, 7}, {-1, 4, 2}},
      {"centre turned twice: slots swap, no source", 4, 4, {4, -1, -1}, {4, -1, 0}},
      {"centre turned left twice: 6 becomes 2", 4, 6, {4, 1, 7}, {4, -1, 2}},
      {"odd orientation: no sources", 4, 1, {4, -1, -1}, {-1, 4, 1}},
      {"orientation 7 becomes 3", 4, 7, {4, -1, -1}, {4, -1, 3}},
      {"left column horizontal: no left source", 3, 0, {3, -1, 4}, {-1, 3, 0}},
      {"bottom row vertical: no lower source", 7, 2, {7, 4, -1}, {-1, 7, 2}},
      {"top left corner horizontal", 0, 0, {0, -1, -1}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    field->CellReset();
    field->ItsCellArrey[4] = {4, 4, 0};
    field->ItsCellArrey[c.lone] = {-1, c.lone, c.orientation};
    // Cells 3 and 7 need the centre filled and turned toward them to be sources.
    if (c.lone == 3) field->ItsCellArrey[4][2] = 0;  // centre horizontal: a source for cell 3
    if (c.lone == 7) field->ItsCellArrey[4][2] = 2;  // centre vertical: a source for cell 7
    field->CellUpdate();
    EXPECT_EQ(Target(*field), c.target) << c.what;
    EXPECT_EQ(field->ItsCellArrey[c.lone], c.loneCellAfter) << c.what;
  }
}

// Solved only checks that filled slots hold their own cell's number: orientation and empty slots
// do not count, while 3 inside cell 2 breaks it.
TEST_F(GameFieldTest, SolvedTestIgnoresOrientationSlotsAndEmptySlots) {
  field->CellReset();
  field->ItsCellArrey[0] = {0, 0, 2};
  field->ItsCellArrey[5] = {-1, 5, 0};
  field->ItsCellArrey[4] = {4, -1, 2};
  field->CellUpdate();
  EXPECT_TRUE(field->IsGameCompleted);

  field->ItsCellArrey[2] = {2, 3, 0};  // a semicircle in a foreign cell
  field->CellUpdate();
  EXPECT_FALSE(field->IsGameCompleted);
}

TEST_F(GameFieldTest, MoveRulesOnlyActWhenIdleOnTheLoneCellOrASource) {
  SolvedAndIdle();
  // Cells that are neither the lone cell nor a source, and out-of-range indices −1 and 9, leave
  // the board idle.
  for (int cell : {0, 1, 2, 3, 5, 6, 7, 8, -1, 9}) {
    field->MouseClick(cell, false);
    EXPECT_EQ(field->GamePhase, GameField::PhaseIdle) << "cell " << cell;
  }
  // Pressing the lone cell starts a rotation; the left flag turns it into GameAction −1.
  field->MouseClick(4, true);
  EXPECT_EQ(field->GamePhase, GameField::PhaseRotate);
  EXPECT_EQ(field->GameAction, -1);
  field->MouseClick(4, false);  // a second press while the move is under way is dropped
  EXPECT_EQ(field->GameAction, -1);

  SolvedAndIdle();
  field->ItsCellArrey[4][2] = 2;
  field->CellUpdate();
  // Cell 7 lies below the vertical centre, so sliding from it gives GameAction 1; cell 1 above
  // gives −1.
  field->MouseClick(7, true);  // the left flag matters only for a rotation
  EXPECT_EQ(field->GamePhase, GameField::PhaseSlide);
  EXPECT_EQ(field->GameAction, 1);
  SolvedAndIdle();
  field->ItsCellArrey[4][2] = 2;
  field->CellUpdate();
  field->MouseClick(1, false);
  EXPECT_EQ(field->GamePhase, GameField::PhaseSlide);
  EXPECT_EQ(field->GameAction, -1);
  EXPECT_EQ(field->SubPhase, 0);
}

// A press turns left when either the contextual-click source or the Ctrl source reports true.
TEST_F(GameFieldTest, PressesMapToCellsAndContextualOrControlTurnsLeft) {
  struct Case {
    int x, y;
    bool contextual, control;
    int phase;
    int action;
  };
  // Only the centre (the lone cell) reacts in the solved layout.
  const Case cases[] = {
      {63, 63, false, false, GameField::PhaseIdle, 0},   // cell 0
      {64, 0, false, false, GameField::PhaseIdle, 0},    // cell 1
      {191, 191, false, false, GameField::PhaseIdle, 0}, // cell 8
      {64, 64, false, false, GameField::PhaseRotate, 1}, // centre, right
      {127, 127, true, false, GameField::PhaseRotate, -1},
      {100, 100, false, true, GameField::PhaseRotate, -1},
  };
  for (const Case& c : cases) {
    SolvedAndIdle();
    field->GameAction = 0;
    SetContextualClickSource([&] { return c.contextual; });
    SetControlKeySource([&] { return c.control; });
    // Event_MouseDown reports false in every case, whether or not the board reacted.
    EXPECT_FALSE(field->Event_MouseDown(c.x, c.y));
    EXPECT_EQ(field->GamePhase, c.phase) << c.x << "," << c.y;
    EXPECT_EQ(field->GameAction, c.action) << c.x << "," << c.y;
  }
}

// Digits follow the numeric keypad: 7 is the top-left cell and 3 the bottom-right.
TEST_F(GameFieldTest, DigitKeysFollowTheKeypad) {
  // Put the lone cell on each cell in turn and see which key reaches it.
  struct Case {
    const char* key;
    int cell;
  };
  const Case cases[] = {{"7", 0}, {"8", 1}, {"9", 2}, {"4", 3}, {"5", 4},
                        {"6", 5}, {"1", 6}, {"2", 7}, {"3", 8}};
  for (const Case& c : cases) {
    SolvedAndIdle();
    field->ItsCellArrey[4] = {4, 4, 0};
    // The centre is filled first, so emptying slot 0 here makes this cell the only lone cell.
    field->ItsCellArrey[c.cell][0] = -1;
    field->CellUpdate();
    field->KeyCommand(c.key, true);
    EXPECT_EQ(field->GamePhase, GameField::PhaseRotate) << c.key;
    EXPECT_EQ(field->GameAction, -1) << c.key;
  }
  // Anything that is not one digit from 1 to 9 leaves the board idle.
  for (const char* key : {"0", "a", "R", "", "-5", " ", "10", "99999999999"}) {
    SolvedAndIdle();
    field->KeyCommand(key, false);
    EXPECT_EQ(field->GamePhase, GameField::PhaseIdle) << '"' << key << '"';
  }
}

// Values other than 0 and 1 are ignored, leaving the previous colour set in place.
TEST_F(GameFieldTest, ColourSetAcceptsOnlyZeroAndOne) {
  field->SetCellColor(1);
  EXPECT_EQ(field->RefCellColor(), 1);
  field->SetCellColor(2);
  field->SetCellColor(-1);
  EXPECT_EQ(field->RefCellColor(), 1);
  field->SetCellColor(0);
  EXPECT_EQ(field->RefCellColor(), 0);
}
