// The main window as it opens: its accessor, its settings and controls, and the counters, colour
// and preference data that start-up leaves.
#include <QWidget>

#include "MainWindowFixture.h"
#include "TestWindow.h"
#include "app/Assets.h"
#include "framework/NilObjectException.h"

// Before Open, the window exists but has no controls. Its accessors throw NilObjectException,
// while ItsStepCount is simply a null pointer.
TEST_F(MainWindowTest, InstanceIsTheOneMainWindowUntilItCloses) {
  MainWindow& made = MainWindow::Instance();
  EXPECT_EQ(&MainWindow::Instance(), &made) << "made but not yet opened";
  EXPECT_THROW(made.TheGameField(), NilObjectException) << "no controls before it is built";
  EXPECT_THROW(made.GameHeltz(), NilObjectException);
  EXPECT_EQ(made.ItsStepCount, nullptr);
  Open();
  EXPECT_EQ(window, &made);
  EXPECT_EQ(&MainWindow::Instance(), &made);
  window->Close();
  EXPECT_FALSE(made.IsOpen());
  // After Close, Instance makes a new window, so a reference taken earlier no longer names the
  // current main window.
  EXPECT_NE(&MainWindow::Instance(), &made) << "a closed main window is replaced by a new one";
}

TEST_F(MainWindowTest, SettingsAndControls) {
  Open();
  EXPECT_EQ(window->Title(), "Zorvane");
  EXPECT_EQ(window->Width(), 264);
  EXPECT_EQ(window->Height(), 200);
  const QWidget* content = window->ContentWidget();
  EXPECT_EQ(content->minimumSize(), content->maximumSize()) << "fixed size";
  const auto flags = window->TopWidget()->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(window->Backdrop(), BackPict());
  EXPECT_EQ(window->MenuBar(), Menu::Instance()) << "the bar that the application shows too";

  // Expected geometry of each named control. The 192-pixel board at 4,4 spans 4 + 192 + 4 = 200,
  // the window's height. The buttons sit 25 pixels apart in a column at 205, and the three
  // counters sit 30 pixels apart.
  const struct {
    const char* name;
    int32_t left, top, width, height;
  } controls[] = {
      {"TheGameField", 4, 4, 192, 192},       {"StartButton", 205, 15, 50, 20},
      {"RetryButton", 205, 40, 50, 20},       {"ResetButton", 205, 65, 50, 20},
      {"StepCountCanvas", 210, 110, 40, 11},  {"ShortRecordCanvas", 210, 140, 40, 11},
      {"LongRecordCanvas", 210, 170, 40, 11},
  };
  for (const auto& c : controls) {
    const Control* control = window->FindControl(c.name);
    ASSERT_NE(control, nullptr) << c.name;
    EXPECT_EQ(control->Left(), c.left) << c.name;
    EXPECT_EQ(control->Top(), c.top) << c.name;
    EXPECT_EQ(control->Width(), c.width) << c.name;
    EXPECT_EQ(control->Height(), c.height) << c.name;
    EXPECT_EQ(control->Widget()->focusPolicy(), Qt::NoFocus) << c.name << ": keys must reach the window";
  }
  EXPECT_EQ(&window->TheGameField(), window->FindControl("TheGameField"));
  EXPECT_EQ(&window->StepCountCanvas(), window->FindControl("StepCountCanvas"));

  // dynamic_cast to a reference throws std::bad_cast if the timer has another type, which fails
  // the test.
  auto& timer = dynamic_cast<MainWindowGameHeltz&>(window->GameHeltz());
  EXPECT_EQ(&timer.Window(), window);
  EXPECT_EQ(timer.RefStatus(), PeriodicTimer::StatusTimerDriven) << "the window's Open starts the tick";
  EXPECT_EQ(timer.Period(), 20);
  EXPECT_EQ(timer.Mode(), Timer::ModeMultiple);
}

TEST_F(MainWindowTest, MenuItemGettersFindTheSharedBarsItems) {
  Open();
  EXPECT_EQ(window->GameMenuStart()->Text, "開始");
  EXPECT_EQ(window->GameMenuRetry()->KeyboardShortcut, "Cmd+R");
  EXPECT_EQ(window->GameMenuReset()->Text, "揃える");
  EXPECT_EQ(window->GameMenuColor(1)->Text, "２");
  EXPECT_EQ(window->GameMenuSoundVol(9)->Text, "消音");
  EXPECT_NE(window->AppleAbout(), nullptr) << "typed as the about item";
  EXPECT_NE(window->FileQuit(), nullptr) << "typed as the quit item";
  // Index 2 is past the colour items, so the getter returns null instead of throwing.
  EXPECT_EQ(window->GameMenuColor(2), nullptr);
}

TEST_F(MainWindowTest, FirstRun) {
  Open();
  // With no stored data, the preference data defaults to "199990" and all three counters start at
  // 9999.
  EXPECT_EQ(Data(), "199990");
  EXPECT_EQ(Steps(), 9999);
  EXPECT_EQ(ShortRecord(), 9999);
  EXPECT_EQ(LongRecord(), 9999);
  EXPECT_FALSE(window->IsCounterActive);
  EXPECT_EQ(Board().RefCellColor(), 0);
  EXPECT_EQ(Buttons(), "---");
  // Buttons() lists Start, Retry and Reset in that order, with '+' for enabled and '-' for
  // disabled. All three stay disabled through the first two ticks of start-up.
  Tick(2);
  EXPECT_EQ(Buttons(), "---");
  EXPECT_EQ(RecordedSounds().PlayedNames(), std::vector<std::string>{"SilenceSnd.wav"})
      << "the keep-alive sound: nothing played for over half a second";
  Tick();
  EXPECT_EQ(Buttons(), "+-+") << "Start and Reset on the third tick; nothing saved to retry";
  EXPECT_EQ(RecordedSounds().PlayedNames().back(), "MoveSnd1.wav") << "the tick plays what its frame queued";
  // Closing the application writes the preference file, which holds two more leading characters
  // than the data.
  app.Event_Close();
  EXPECT_EQ(ReadBytes(config.Path() / kPrefsFile), "00199990");
}

TEST_F(MainWindowTest, StoredDataAtStart) {
  const struct {
    const char* stored;
    int32_t longRecord;
    int32_t colour;
    const char* data;
  } cases[] = {
      {"A00421", 42, 1, "A00421"},
      {"A99997", 9999, 0, "A99997"},  // an unknown colour keeps the first set, and the 7 stays
      {"C", 9999, 0, "C99990"},
      {"B12x40", 12, 0, "B12x40"},  // the number with which the text begins
      {"B-0050", 0, 0, "B-0050"},   // clamped into the counter's range
      {"A00571xyz", 57, 1, "A00571xyz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Open(c.stored);
    EXPECT_EQ(LongRecord(), c.longRecord);
    EXPECT_EQ(Board().RefCellColor(), c.colour);
    EXPECT_EQ(Data(), c.data);
    EXPECT_EQ(Steps(), 9999);
    // Closing between cases makes the next Open build a fresh window from that case's stored text.
    window->Close();
  }
}
