// The step machine: one frame of the board per tick. Presses, keys and commands only set the
// phase; the layout changes, sounds are queued and events raised only here.
#include "app/Appl.h"
#include "app/Assets.h"
#include "board/GameField.h"
#include "framework/NilObjectException.h"

namespace {
void Queue(const std::shared_ptr<Sound>& sound, int32_t priority) {
  Deref(App().ItsSoundPlayer).PushQueue(sound, priority);
}
constexpr int32_t kMovePriority = 5;
constexpr int32_t kCompletePriority = 6;
// Paints that show the completion picture after a solve (1.5 s at one paint per tick).
constexpr int32_t kCompletionPaints = 15;
}  // namespace

void GameField::GameStep() {
  const int32_t t = ItsTarget[0];
  switch (GamePhase) {
    case PhaseStartup:
      if (SubPhase < 2) {
        ++SubPhase;
      } else {
        Queue(MoveSnd1(), kMovePriority);
        CellReset();
        CellSave();
        GamePhase = PhaseIdle;
        SubPhase = 0;
        StatusUpdate.Raise(*this);
      }
      break;

    case PhaseRotate:
      if (SubPhase < 2) {
        Queue(SubPhase == 0 ? MoveSnd2() : MoveSnd1(), kMovePriority);
        ItsCellArrey[t][2] = (ItsCellArrey[t][2] + 8 + GameAction) % 8;
        ++SubPhase;
      } else {
        CellUpdate();
        StepCount.Raise(*this);
        GamePhase = PhaseIdle;
        SubPhase = 0;
      }
      break;

    case PhaseSlide: {
      // The lone cell's empty slot; filled only by the second tick.
      const int32_t k = ItsCellArrey[t][0] < 0 ? 0 : 1;
      if (SubPhase == 0) {
        Queue(MoveSnd2(), kMovePriority);
        const int32_t s = GameAction < 0 ? ItsTarget[1] : ItsTarget[2];
        ItsCellMove = ItsCellArrey[s][k];
        ItsCellArrey[s][k] = -1;
        SubPhase = 1;
      } else if (SubPhase == 1) {
        Queue(MoveSnd1(), kMovePriority);
        ItsCellArrey[t][k] = ItsCellMove;
        ItsCellMove = -1;
        SubPhase = 2;
      } else if (SubPhase == 2) {
        CellUpdate();
        StepCount.Raise(*this);
        if (!IsGameCompleted) {
          GamePhase = PhaseIdle;
          SubPhase = 0;
        } else {
          SubPhase = 3;
        }
      } else {
        CellCompleted.Raise(*this);
        Queue(CompleteSnd(), kCompletePriority);
        MsgWait = kCompletionPaints;
        GamePhase = PhaseIdle;
        SubPhase = 0;
      }
      break;
    }

    case PhaseCommand:
      if (SubPhase == 0) {
        for (auto& cell : ItsCellArrey) cell = {-1, -1, 0};
        ItsCellMove = -1;
        CellUpdate();
        SubPhase = 1;
        StatusUpdate.Raise(*this);
      } else if (SubPhase == 1) {
        if (GameCommand == CommandFlush) {
          CellFlush();
          CellSave();
          SavedDataAvail = true;
        } else if (GameCommand == CommandRetry) {
          CellRestore();
        } else if (GameCommand == CommandReset) {
          CellReset();
          CellSave();
          SavedDataAvail = false;
        }
        Queue(MoveSnd1(), kMovePriority);
        GamePhase = PhaseIdle;
        SubPhase = 0;
        StatusUpdate.Raise(*this);
      }
      break;

    default:  // idle, or a phase that does not exist: nothing moves
      break;
  }
  PaintOffscreen();
  RefreshPicture(false);
}

// A command request acts only when the board is idle; otherwise it is dropped.
void GameField::GameFlush() { RequestCommand(CommandFlush); }
void GameField::GameRetry() { RequestCommand(CommandRetry); }
void GameField::GameReset() { RequestCommand(CommandReset); }

void GameField::RequestCommand(int32_t command) {
  if (GamePhase != PhaseIdle) return;
  GameCommand = command;
  GamePhase = PhaseCommand;
  SubPhase = 0;
}
