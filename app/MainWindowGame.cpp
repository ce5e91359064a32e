// The main window's game coordination: finishing the board, the tick, the buttons, the keys,
// the step count and the two records.
#include <cstdio>
#include <string>

#include "app/Appl.h"
#include "app/Assets.h"
#include "app/MainWindow.h"
#include "board/GameField.h"
#include "components/CounterDisplay.h"
#include "components/PictureButton.h"
#include "framework/Canvas.h"
#include "framework/Input.h"
#include "framework/NilObjectException.h"
#include "framework/Text.h"

namespace {
constexpr Color kCounterBack = RGB(204, 204, 204);

// A counter of the window's range, 0 to 9999, showing value.
std::shared_ptr<CounterDisplay> NewCounter(Canvas& canvas, int32_t value) {
  // Every counter draws its digits from DigitPict on the given canvas over the grey back. Its
  // range covers the 9999 that stands for no count.
  auto counter = std::make_shared<CounterDisplay>(canvas, DigitPict(), "C", kCounterBack);
  counter->SetRange(0, 9999);
  counter->SetValue(value);
  return counter;
}

// A number stored in the preference data; digits read as their decimal value.
int32_t PrefsNumber(int32_t position, int32_t length) {
  // Val reads the slice as a number. With the data 199990, position 2 length 4 gives 9999 and
  // position 6 length 1 gives 0.
  return static_cast<int32_t>(Val(Deref(App().ItsPrefs).GetPartData(position, length)));
}

// value as decimal digits, zero-padded to width.
std::string Digits(int32_t value, int width) {
  char text[16];
  // The padding width comes from the argument: 37 with width 4 gives 0037, and a value with more
  // digits prints them all.
  std::snprintf(text, sizeof text, "%0*d", width, static_cast<int>(value));
  return text;
}
}  // namespace

void MainWindow::TheGameField_Created(GameField& sender) {
  // The defaults for the record and the colour are applied only here, after the application's own
  // default at open. PrefsNumber below then reads them when the saved data had none.
  sender.CreateOffscreen(8, true);
  Deref(App().ItsPrefs).DefaultData("199990");
  sender.SetCellColor(PrefsNumber(6, 1));
  ItsStepCount = NewCounter(StepCountCanvas(), 9999);
  ItsShortRecord = NewCounter(ShortRecordCanvas(), 9999);
  // The step count and short record start at 9999 with counting off, so no attempt runs until
  // Start or Retry.
  ItsLongRecord = NewCounter(LongRecordCanvas(), PrefsNumber(2, 4));
  IsCounterActive = false;
}

void MainWindow::TheGameField_StatusUpdate(GameField&) {
  // Retry needs the board to be idle and a retry to be possible. While the board is busy, all
  // three buttons are off.
  if (TheGameField().IsOperationAvail()) {
    StartButton().ButtonEnable();
    ResetButton().ButtonEnable();
    if (TheGameField().IsRetryAvail()) {
      RetryButton().ButtonEnable();
    } else {
      RetryButton().ButtonDisable();
    }
  } else {
    StartButton().ButtonDisable();
    ResetButton().ButtonDisable();
    RetryButton().ButtonDisable();
  }
}

void MainWindow::TheGameField_StepCount(GameField&) {
  // Steps made while counting is off, such as after a completion or a Reset, leave the count
  // unchanged.
  if (IsCounterActive) Deref(ItsStepCount).Increase1();
}

void MainWindow::TheGameField_CellCompleted(GameField&) {
  // Counting stops first, so later steps cannot raise the finished count. The long record is
  // written to positions 2 to 5 as four digits only when TestLow reports a new low.
  IsCounterActive = false;
  const int32_t n = Deref(ItsStepCount).GetValue();
  Deref(ItsShortRecord).TestLow(n);
  if (Deref(ItsLongRecord).TestLow(n)) Deref(App().ItsPrefs).SetPartData(Digits(n, 4), 2);
}

void MainWindow::GameHeltz_PeriodicAction(PeriodicTimer&, int32_t) {
  // The board steps, the window redraws at once, then the sounds queued during the step play, so
  // each tick's picture is on screen before its sounds.
  TheGameField().GameStep();
  UpdateNow();
  Deref(App().ItsSoundPlayer).PlayQueue();
}

namespace {
void SetUpButton(PictureButton& button, std::shared_ptr<Picture> pushed, std::shared_ptr<Picture> disabled) {
  button.SetPictureOnPushed(std::move(pushed));
  button.SetPictureOnDisabled(std::move(disabled));
  // Without its mask file a button stays live over its whole area instead of stopping the game.
  if (auto mask = BtnPictM()) button.SetMask(mask);
  button.SetCursor(ButtonCursor());
  // Buttons begin disabled; the board's StatusUpdate enables them when it is idle.
  button.ButtonDisable();
}
}  // namespace

void MainWindow::StartButton_SetUp(PictureButton& sender) {
  SetUpButton(sender, StartBtnPictR(), StartBtnPictD());
}
void MainWindow::RetryButton_SetUp(PictureButton& sender) {
  SetUpButton(sender, RetryBtnPictR(), RetryBtnPictD());
}
void MainWindow::ResetButton_SetUp(PictureButton& sender) {
  SetUpButton(sender, ResetBtnPictR(), ResetBtnPictD());
}

void MainWindow::StartButton_Action(PictureButton&) { ActionStart(); }
void MainWindow::RetryButton_Action(PictureButton&) { ActionRetry(); }
void MainWindow::ResetButton_Action(PictureButton&) { ActionReset(); }

// A paint before the board's Created has made the counters shows the plain canvas.
void MainWindow::StepCountCanvas_Paint(Canvas&, Graphics&) {
  if (ItsStepCount) ItsStepCount->Refresh();
}
void MainWindow::ShortRecordCanvas_Paint(Canvas&, Graphics&) {
  if (ItsShortRecord) ItsShortRecord->Refresh();
}
void MainWindow::LongRecordCanvas_Paint(Canvas&, Graphics&) {
  if (ItsLongRecord) ItsLongRecord->Refresh();
}

void MainWindow::ActionStart() {
  if (!TheGameField().IsOperationAvail()) return;
  // Start also clears the short record. Retry keeps it, and Reset sets both counters to 9999 with
  // counting off.
  Deref(ItsStepCount).SetValue(0);
  Deref(ItsShortRecord).SetValue(9999);
  IsCounterActive = true;
  TheGameField().GameFlush();
}

void MainWindow::ActionRetry() {
  if (!TheGameField().IsOperationAvail()) return;
  Deref(ItsStepCount).SetValue(0);
  IsCounterActive = true;
  TheGameField().GameRetry();
}

void MainWindow::ActionReset() {
  if (!TheGameField().IsOperationAvail()) return;
  Deref(ItsStepCount).SetValue(9999);
  Deref(ItsShortRecord).SetValue(9999);
  IsCounterActive = false;
  TheGameField().GameReset();
}

bool MainWindow::Event_KeyDown(const std::string& key) {
  if (key == "R" || key == "r") {
    ActionRetry();
  } else {
    TheGameField().KeyCommand(key, IsControlKeyDown());
  }
  return false;
}

void MainWindow::Event_Open() {
  // The timer is configured and started here rather than at construction, so ticks begin only once
  // the window is open.
  GameHeltz().Setup(20, 100);
  GameHeltz().TimerStart(0);
}
