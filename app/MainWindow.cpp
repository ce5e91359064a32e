// The main window: its settings, its controls with their event bindings, the accessor and the
// getters of controls and menu items.
#include "app/MainWindow.h"

#include "app/Assets.h"
#include "app/Menu.h"
#include "board/GameField.h"
#include "components/PictureButton.h"
#include "framework/Canvas.h"
#include "framework/MenuItem.h"
#include "framework/NilObjectException.h"

namespace {
// Owns the window that Instance creates. As a function-local static it exists from first use, and
// Release or the next Instance call replaces what it holds.
std::unique_ptr<MainWindow>& Made() {
  static std::unique_ptr<MainWindow> window;
  return window;
}

// The window's control of that name, as its class.
template <typename T>
T& ControlNamed(const Window& window, const char* name) {
  // The cast fails both when no control has the name and when the control has another class.
  // Either way the caller gets the nil-object error instead of a null reference.
  auto* control = dynamic_cast<T*>(window.FindControl(name));
  if (!control) throw NilObjectException();
  return *control;
}

// The item of that name (and index) in the window's menu bar, or nullptr.
std::shared_ptr<MenuItem> ItemNamed(const Window& window, const char* name, int32_t index = -1) {
  // A window without a menu bar answers nullptr for every item, before Find is ever called.
  return window.MenuBar() ? window.MenuBar()->Find(name, index) : nullptr;
}

// Puts a control in its place; the settings that all controls share (no keyboard focus, no tab
// stop, no edge locks) are the framework's defaults.
template <typename T>
T* Placed(T* control, int32_t left, int32_t top, int32_t width, int32_t height) {
  control->SetBounds(left, top, width, height);
  return control;
}
}  // namespace

MainWindow& MainWindow::Instance() {
  // A MainWindow that Existing finds is returned even when Made holds another one. A new window is
  // made only when none exists, and assigning it destroys any window Made held before.
  if (MainWindow* existing = Existing<MainWindow>()) return *existing;
  Made() = std::make_unique<MainWindow>();
  return *Made();
}

// Destroys the window Made holds, if any; a reference taken from Instance dangles afterwards.
void MainWindow::Release() { Made() = nullptr; }

void MainWindow::Layout() {
  SetBackdrop(BackPict());
  // The menu bar comes from Menu::Instance, so the item getters below find their items only once
  // Layout has run.
  SetMenuBar(Menu::Instance());
  SetTitle("Zorvane");
  SetSize(264, 200);
  SetResizeable(false);
  SetTitleBarButtons(true, true, false);
  SetMenuBarVisible(true);
  SetHasBackColor(false);
  SetPlacement(2);
}

void MainWindow::CreateControls() { CreateControls0(); }

void MainWindow::CreateControls0() {
  // The board is the first control, 192 by 192 from 4,4. Its four events go to the MainWindow
  // handlers.
  auto* field = Placed(AddControl<GameField>("TheGameField"), 4, 4, 192, 192);
  field->CellCompleted.Bind([this](GameField& sender) { TheGameField_CellCompleted(sender); });
  field->StepCount.Bind([this](GameField& sender) { TheGameField_StepCount(sender); });
  field->StatusUpdate.Bind([this](GameField& sender) { TheGameField_StatusUpdate(sender); });
  // Created hands over the board as an OffscreenCanvas. The lambda therefore keeps the GameField
  // pointer itself and passes that to the handler, which needs GameField members.
  field->Created.Bind([this, field](OffscreenCanvas&) { TheGameField_Created(*field); });

  // The timer is made here but left off. Event_Open configures and starts it once the window
  // opens, so the board gets no steps before then.
  gameHeltz_ = std::make_unique<MainWindowGameHeltz>(*this);
  gameHeltz_->SetPeriod(20);
  gameHeltz_->SetMode(Timer::ModeOff);
  gameHeltz_->PeriodicAction.Bind(
      [this](PeriodicTimer& sender, int32_t loadRate) { GameHeltz_PeriodicAction(sender, loadRate); });

  // The three buttons stand in one column at x 205, 25 pixels apart, each 50 by 20, with its
  // normal picture as backdrop. Their SetUp handlers add the pushed and disabled pictures and
  // start each button disabled.
  auto* start = AddControl<PictureButton>("StartButton");
  start->Backdrop = StartBtnPictN();
  Placed(start, 205, 15, 50, 20);
  start->SetUp.Bind([this](PictureButton& sender) { StartButton_SetUp(sender); });
  start->Action.Bind([this](PictureButton& sender) { StartButton_Action(sender); });

  auto* retry = AddControl<PictureButton>("RetryButton");
  retry->Backdrop = RetryBtnPictN();
  Placed(retry, 205, 40, 50, 20);
  retry->Action.Bind([this](PictureButton& sender) { RetryButton_Action(sender); });
  retry->SetUp.Bind([this](PictureButton& sender) { RetryButton_SetUp(sender); });

  auto* reset = AddControl<PictureButton>("ResetButton");
  reset->Backdrop = ResetBtnPictN();
  Placed(reset, 205, 65, 50, 20);
  reset->Action.Bind([this](PictureButton& sender) { ResetButton_Action(sender); });
  reset->SetUp.Bind([this](PictureButton& sender) { ResetButton_SetUp(sender); });

  // The three counter canvases are 40 by 11 at x 210, 30 pixels apart. Painting each one hands the
  // work to its CounterDisplay.
  Placed(AddControl<Canvas>("StepCountCanvas"), 210, 110, 40, 11)
      ->Paint.Bind([this](Canvas& sender, Graphics& g) { StepCountCanvas_Paint(sender, g); });
  Placed(AddControl<Canvas>("ShortRecordCanvas"), 210, 140, 40, 11)
      ->Paint.Bind([this](Canvas& sender, Graphics& g) { ShortRecordCanvas_Paint(sender, g); });
  Placed(AddControl<Canvas>("LongRecordCanvas"), 210, 170, 40, 11)
      ->Paint.Bind([this](Canvas& sender, Graphics& g) { LongRecordCanvas_Paint(sender, g); });
}

GameField& MainWindow::TheGameField() const { return ControlNamed<GameField>(*this, "TheGameField"); }
// The timer is not a control, so it is checked through its own pointer. Before CreateControls0
// runs that pointer is null, and this raises the nil-object error.
PeriodicTimer& MainWindow::GameHeltz() const {
  if (!gameHeltz_) throw NilObjectException();
  return *gameHeltz_;
}
PictureButton& MainWindow::StartButton() const { return ControlNamed<PictureButton>(*this, "StartButton"); }
PictureButton& MainWindow::RetryButton() const { return ControlNamed<PictureButton>(*this, "RetryButton"); }
PictureButton& MainWindow::ResetButton() const { return ControlNamed<PictureButton>(*this, "ResetButton"); }
Canvas& MainWindow::StepCountCanvas() const { return ControlNamed<Canvas>(*this, "StepCountCanvas"); }
Canvas& MainWindow::ShortRecordCanvas() const { return ControlNamed<Canvas>(*this, "ShortRecordCanvas"); }
Canvas& MainWindow::LongRecordCanvas() const { return ControlNamed<Canvas>(*this, "LongRecordCanvas"); }

// Each getter looks up its item by name in the current menu bar; an item that is not there also
// gives nullptr.
std::shared_ptr<MenuItem> MainWindow::UntitledMenu0() const { return ItemNamed(*this, "UntitledMenu0"); }
std::shared_ptr<MenuItem> MainWindow::HelpApp() const { return ItemNamed(*this, "HelpApp"); }
// The cast also gives nullptr when the item found is not an AppleMenuItem.
std::shared_ptr<AppleMenuItem> MainWindow::AppleAbout() const {
  return std::dynamic_pointer_cast<AppleMenuItem>(ItemNamed(*this, "AppleAbout"));
}
std::shared_ptr<MenuItem> MainWindow::UntitledMenu1() const { return ItemNamed(*this, "UntitledMenu1"); }
std::shared_ptr<MenuItem> MainWindow::GameMenuSound() const { return ItemNamed(*this, "GameMenuSound"); }
// index picks one member of the group that shares the name; Find receives it as given.
std::shared_ptr<MenuItem> MainWindow::GameMenuSoundVol(int32_t index) const {
  return ItemNamed(*this, "GameMenuSoundVol", index);
}
std::shared_ptr<MenuItem> MainWindow::UntitledMenu2() const { return ItemNamed(*this, "UntitledMenu2"); }
std::shared_ptr<MenuItem> MainWindow::GameMenuColorG() const { return ItemNamed(*this, "GameMenuColorG"); }
std::shared_ptr<MenuItem> MainWindow::GameMenuColor(int32_t index) const {
  return ItemNamed(*this, "GameMenuColor", index);
}
std::shared_ptr<MenuItem> MainWindow::UntitledMenu3() const { return ItemNamed(*this, "UntitledMenu3"); }
std::shared_ptr<MenuItem> MainWindow::GameMenuReset() const { return ItemNamed(*this, "GameMenuReset"); }
std::shared_ptr<MenuItem> MainWindow::GameMenuRetry() const { return ItemNamed(*this, "GameMenuRetry"); }
std::shared_ptr<MenuItem> MainWindow::GameMenuStart() const { return ItemNamed(*this, "GameMenuStart"); }
std::shared_ptr<MenuItem> MainWindow::UntitledMenu4() const { return ItemNamed(*this, "UntitledMenu4"); }
std::shared_ptr<MenuItem> MainWindow::EditClear() const { return ItemNamed(*this, "EditClear"); }
std::shared_ptr<MenuItem> MainWindow::EditPaste() const { return ItemNamed(*this, "EditPaste"); }
std::shared_ptr<MenuItem> MainWindow::EditCopy() const { return ItemNamed(*this, "EditCopy"); }
std::shared_ptr<MenuItem> MainWindow::EditCut() const { return ItemNamed(*this, "EditCut"); }
std::shared_ptr<MenuItem> MainWindow::UntitledMenu5() const { return ItemNamed(*this, "UntitledMenu5"); }
std::shared_ptr<MenuItem> MainWindow::EditUndo() const { return ItemNamed(*this, "EditUndo"); }
std::shared_ptr<MenuItem> MainWindow::UntitledMenu6() const { return ItemNamed(*this, "UntitledMenu6"); }
// As with AppleAbout, an item found of another class comes back as nullptr.
std::shared_ptr<QuitMenuItem> MainWindow::FileQuit() const {
  return std::dynamic_pointer_cast<QuitMenuItem>(ItemNamed(*this, "FileQuit"));
}
std::shared_ptr<MenuItem> MainWindow::UntitledMenu7() const { return ItemNamed(*this, "UntitledMenu7"); }
std::shared_ptr<MenuItem> MainWindow::FileClose() const { return ItemNamed(*this, "FileClose"); }
