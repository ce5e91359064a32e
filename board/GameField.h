#pragma once
// The puzzle board control: a 3 x 3 board of cells with two semicircle slots each. It turns
// presses and digit keys into move requests, animates moves and commands one frame per tick
// (GameStep), draws into its off-screen picture and reports to its owner by events.
#include <array>
#include <cstdint>
#include <string>

#include "board/OffscreenCanvas.h"
#include "framework/Event.h"

class GameField : public OffscreenCanvas {
 public:
  GameField(class Window& window, std::string name);

  // Phases of the step machine.
  static constexpr int32_t PhaseStartup = 0;
  static constexpr int32_t PhaseIdle = 1;
  static constexpr int32_t PhaseRotate = 2;
  static constexpr int32_t PhaseSlide = 3;
  static constexpr int32_t PhaseCommand = 4;
  // Commands.
  static constexpr int32_t CommandNone = -1;
  static constexpr int32_t CommandFlush = 0;
  static constexpr int32_t CommandRetry = 1;
  static constexpr int32_t CommandReset = 2;

  Event<void(GameField&)> StatusUpdate;
  Event<void(GameField&)> StepCount;
  Event<void(GameField&)> CellCompleted;

  bool Event_MouseDown(int32_t x, int32_t y) override;
  virtual void GameStep();
  virtual void GameFlush();
  virtual void GameReset();
  virtual void GameRetry();
  virtual bool IsRetryAvail() const;
  virtual bool IsOperationAvail() const;
  virtual void KeyCommand(const std::string& key, bool control);
  virtual void SetCellColor(int32_t index);
  virtual int32_t RefCellColor() const;

 protected:
  using CellArray = std::array<std::array<int32_t, 3>, 9>;

  virtual void CellReset();
  virtual void MouseClick(int32_t cell, bool left);
  virtual void CellUpdate();
  virtual void CellFlush();
  virtual void CellInit();
  virtual void CellSave();
  virtual void CellRestore();
  void PaintOffscreen() override;
  void Initialize() override;

 private:
  void RequestCommand(int32_t command);

 protected:

  CellArray ItsCellArrey{};
  std::array<int32_t, 3> ItsTarget{-1, -1, -1};
  int32_t GamePhase = 0;
  int32_t GameAction = 0;
  int32_t SubPhase = 0;
  int32_t ItsCellMove = -1;
  bool IsGameCompleted = true;
  int32_t MsgWait = 0;
  CellArray SavedCellArrey{};
  bool SavedDataAvail = false;
  int32_t GameCommand = -1;
  int32_t CellColorIndex = 0;
};
