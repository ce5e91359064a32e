#pragma once
// The game's main window: the board, the 100 ms tick that drives it, the Start, Retry and Reset
// buttons and the three counters (steps of this attempt, short record, long record). It keeps
// the records, stores the long record and the board colour in the preference data, answers the
// Game menu while in front, and closing it by hand closes every other window.
#include <cstdint>
#include <memory>
#include <string>

#include "app/MainWindowGameHeltz.h"
#include "framework/Window.h"

class AppleMenuItem;
class Canvas;
class CounterDisplay;
class GameField;
class Graphics;
class MenuItem;
class PictureButton;
class QuitMenuItem;

class MainWindow : public Window {
 public:
  MainWindow() = default;

  // The main window that is open (or made and not yet opened), else a new one, kept until the
  // next one replaces it or Release drops it.
  static MainWindow& Instance();
  // Drops the window that Instance made; the framework must still be up.
  static void Release();

  // Steps of the current attempt; 9999 stands for no count. The counters exist from the board's
  // Created on.
  std::shared_ptr<CounterDisplay> ItsStepCount;
  // Fewest steps since the last Start or Reset; 9999 stands for none.
  std::shared_ptr<CounterDisplay> ItsShortRecord;
  // Fewest steps ever, kept at positions 2 to 5 of the preference data.
  std::shared_ptr<CounterDisplay> ItsLongRecord;
  // Steps are counted only while true.
  bool IsCounterActive = false;

  // Construction.
  void Layout() override;
  void CreateControls() override;
  void CreateControls0();

  // Controls; the nil-object error before the window is built.
  GameField& TheGameField() const;
  PeriodicTimer& GameHeltz() const;
  PictureButton& StartButton() const;
  PictureButton& RetryButton() const;
  PictureButton& ResetButton() const;
  Canvas& StepCountCanvas() const;
  Canvas& ShortRecordCanvas() const;
  Canvas& LongRecordCanvas() const;

  // Control events.
  void TheGameField_CellCompleted(GameField& sender);
  void TheGameField_StepCount(GameField& sender);
  void TheGameField_StatusUpdate(GameField& sender);
  void TheGameField_Created(GameField& sender);
  void GameHeltz_PeriodicAction(PeriodicTimer& sender, int32_t loadRate);
  void StartButton_SetUp(PictureButton& sender);
  void StartButton_Action(PictureButton& sender);
  void RetryButton_Action(PictureButton& sender);
  void RetryButton_SetUp(PictureButton& sender);
  void ResetButton_Action(PictureButton& sender);
  void ResetButton_SetUp(PictureButton& sender);
  void StepCountCanvas_Paint(Canvas& sender, Graphics& g);
  void ShortRecordCanvas_Paint(Canvas& sender, Graphics& g);
  void LongRecordCanvas_Paint(Canvas& sender, Graphics& g);

  // Items of the window's menu bar by name (and index); nullptr when the bar has none.
  std::shared_ptr<MenuItem> UntitledMenu0() const;
  std::shared_ptr<MenuItem> HelpApp() const;
  std::shared_ptr<AppleMenuItem> AppleAbout() const;
  std::shared_ptr<MenuItem> UntitledMenu1() const;
  std::shared_ptr<MenuItem> GameMenuSound() const;
  std::shared_ptr<MenuItem> GameMenuSoundVol(int32_t index) const;
  std::shared_ptr<MenuItem> UntitledMenu2() const;
  std::shared_ptr<MenuItem> GameMenuColorG() const;
  std::shared_ptr<MenuItem> GameMenuColor(int32_t index) const;
  std::shared_ptr<MenuItem> UntitledMenu3() const;
  std::shared_ptr<MenuItem> GameMenuReset() const;
  std::shared_ptr<MenuItem> GameMenuRetry() const;
  std::shared_ptr<MenuItem> GameMenuStart() const;
  std::shared_ptr<MenuItem> UntitledMenu4() const;
  std::shared_ptr<MenuItem> EditClear() const;
  std::shared_ptr<MenuItem> EditPaste() const;
  std::shared_ptr<MenuItem> EditCopy() const;
  std::shared_ptr<MenuItem> EditCut() const;
  std::shared_ptr<MenuItem> UntitledMenu5() const;
  std::shared_ptr<MenuItem> EditUndo() const;
  std::shared_ptr<MenuItem> UntitledMenu6() const;
  std::shared_ptr<QuitMenuItem> FileQuit() const;
  std::shared_ptr<MenuItem> UntitledMenu7() const;
  std::shared_ptr<MenuItem> FileClose() const;

  // Window hook and events.
  void AddMenuHandlers() override;
  // "R" or "r" retries; any other key goes to the board with the control key's state. Never
  // reports a key as handled.
  bool Event_KeyDown(const std::string& key) override;
  void Event_EnableMenuItems() override;
  void Event_Open() override;
  // Closing by hand closes every other window too; always lets the window close.
  bool Event_CancelClose(bool appQuitting) override;

  // Menu handlers; each reports the command as handled.
  bool GameMenuStart_Action();
  bool GameMenuReset_Action();
  bool GameMenuRetry_Action();
  bool GameMenuColor_Action(int32_t index);

  // Commands. Each acts only while the board is idle: the board drops a command that comes
  // during a move or command, and the counters must not start an attempt that never began.
  void ActionStart();
  void ActionRetry();
  void ActionReset();

 private:
  std::unique_ptr<MainWindowGameHeltz> gameHeltz_;
};
