/*
 * Keeps the board in ItsCellArrey: each of the nine cells holds two slot values and an
 * orientation, and -1 marks an empty slot. CellUpdate must run after every change to the array. It
 * normalises orientations, recomputes completion and fills ItsTarget, which MouseClick compares
 * presses against. Input only sets GamePhase, GameAction and SubPhase; the stepping itself happens
 * in GameStep.
 */
#include "board/GameField.h"

#include <algorithm>
#include <cstdint>

#include "app/Assets.h"
#include "framework/Input.h"
#include "framework/Text.h"

GameField::GameField(class Window& window, std::string name) : OffscreenCanvas(window, std::move(name)) {}

// CellInit leaves a board with no empty slot, so there are no targets until a reset deals a gap.
void GameField::Initialize() {
  SetMouseCursor(PointCursor());
  CellColorIndex = 0;
  CellInit();
  GameCommand = CommandNone;
  SavedDataAvail = false;
  MsgWait = 0;
  GamePhase = PhaseStartup;
  SubPhase = 0;
}

bool GameField::Event_MouseDown(int32_t x, int32_t y) {
  // Cells are 64 pixels square. For example, x 130 and y 70 give row 1, column 2, which is cell 5.
  const int32_t cell = (y / 64) * 3 + (x / 64);
  // A contextual click turns left; failing that, so does a press with the control key held.
  const bool left = IsContextualClick() || IsControlKeyDown();
  MouseClick(cell, left);
  return false;
}

void GameField::KeyCommand(const std::string& key, bool control) {
  // Clamped first: a long run of digits would not fit an Int32.
  const auto n = static_cast<int32_t>(std::clamp(Val(key), double{INT32_MIN}, double{INT32_MAX}));
  if (n < 1 || n > 9) return;
  // Digits follow a numeric keypad: 7 8 9 on the top row, 1 2 3 on the bottom one.
  MouseClick((2 - (n - 1) / 3) * 3 + (n - 1) % 3, control);
}

void GameField::MouseClick(int32_t cell, bool left) {
  // Presses count only while the board is idle and inside the nine cells.
  if (GamePhase != PhaseIdle || cell < 0 || cell > 8) return;
  // Pressing the gap cell rotates it, in the direction that left chooses. Pressing its first or
  // second neighbour slides that way, with an action of -1 or +1.
  if (cell == ItsTarget[0]) {
    GameAction = left ? -1 : 1;
    GamePhase = PhaseRotate;
  } else if (cell == ItsTarget[1]) {
    GameAction = -1;
    GamePhase = PhaseSlide;
  } else if (cell == ItsTarget[2]) {
    GameAction = 1;
    GamePhase = PhaseSlide;
  } else {
    return;
  }
  // SubPhase restarts at 0, so every move animates from its first frame.
  SubPhase = 0;
}

void GameField::CellInit() {
  // Even cells start with orientation 0 and odd cells with orientation 2.
  for (int32_t i = 0; i < 9; ++i) ItsCellArrey[i] = {i, i, (i % 2) * 2};
  ItsCellMove = -1;
  CellUpdate();
}

void GameField::CellReset() {
  for (int32_t i = 0; i < 9; ++i) ItsCellArrey[i] = {i, i, (i % 2) * 2};
  // Emptying slot 0 of the centre cell makes cell 4 the target.
  ItsCellArrey[4][0] = -1;
  ItsCellMove = -1;
  CellUpdate();
}

void GameField::CellUpdate() {
  ItsTarget = {-1, -1, -1};
  // The board counts as complete when every filled slot holds its own cell's index.
  IsGameCompleted = true;
  for (int32_t i = 0; i < 9; ++i) {
    auto& cell = ItsCellArrey[i];
    if (cell[0] >= 0 && cell[0] != i) IsGameCompleted = false;
    if (cell[1] >= 0 && cell[1] != i) IsGameCompleted = false;
    // Slot 1 is drawn turned 180 degrees from slot 0, so swapping them undoes half a turn.
    if (cell[2] > 3) {
      std::swap(cell[0], cell[1]);
      cell[2] -= 4;
    }
    if (cell[0] < 0) ItsTarget[0] = i;
    if (cell[1] < 0) ItsTarget[0] = i;
  }
  const int32_t t = ItsTarget[0];
  if (t < 0) return;
  const int32_t column = t % 3, row = t / 3, o = ItsCellArrey[t][2];
  // Only even orientations have sliding neighbours. With orientation 0 they are left and right, so
  // t = 4 gives 3 and 5; with orientation 2 they are above and below.
  if (o % 2 == 0) {
    if (o % 4 == 0) {
      if (column >= 1) ItsTarget[1] = t - 1;
      if (column <= 1) ItsTarget[2] = t + 1;
    } else {
      if (row >= 1) ItsTarget[1] = t - 3;
      if (row <= 1) ItsTarget[2] = t + 3;
    }
  }
  for (int32_t side = 1; side <= 2; ++side) {
    // A neighbour stays a target only if its orientation matches the gap's.
    if (ItsTarget[side] >= 0 && ItsCellArrey[ItsTarget[side]][2] != o) ItsTarget[side] = -1;
  }
}

bool GameField::IsOperationAvail() const { return GamePhase == PhaseIdle; }

bool GameField::IsRetryAvail() const { return SavedDataAvail; }

void GameField::SetCellColor(int32_t index) {
  // Any other index is ignored; a valid one repaints at once.
  if (index != 0 && index != 1) return;
  CellColorIndex = index;
  PaintOffscreen();
}

int32_t GameField::RefCellColor() const { return CellColorIndex; }
