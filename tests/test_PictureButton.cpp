// The picture button driven through real widget events on the offscreen platform: which picture
// shows, how many repaints each change asks for, the Action event and the hover cursor.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "TestWindow.h"
#include "components/PictureButton.h"
#include "framework/Input.h"
#include "framework/MouseCursor.h"
#include "framework/NilObjectException.h"

namespace {
// The button sits at (20, 20) in window coordinates and is 50 x 20; Do adds kLeft and kTop to
// control coordinates, so the live point (25, 10) becomes pointer position (45, 30).
constexpr int32_t kLeft = 20;
constexpr int32_t kTop = 20;
constexpr int32_t kWidth = 50;
constexpr int32_t kHeight = 20;
// Each state picture is a different solid colour, so Look can tell from one pixel which picture
// the button shows.
constexpr Color kEnabled = RGB(200, 0, 0);
constexpr Color kPushed = RGB(0, 200, 0);
constexpr Color kDisabled = RGB(0, 0, 200);

// A live point, a dead point inside the control (live area: x 10-39, y 4-15), a point outside.
constexpr int32_t kLiveX = 25, kLiveY = 10;
// kDeadX 45 lies inside the 50-wide control but right of the live area's last column 39; kOutX 60
// lies past the control's width.
constexpr int32_t kDeadX = 45, kDeadY = 10;
constexpr int32_t kOutX = 60, kOutY = 10;

// The mask source: a dark rectangle on a light ground. It is not black and white itself, so the
// hover test (exactly black) finds the live area only through the one-bit copy.
std::shared_ptr<Picture> MaskSource() {
  auto mask = SolidPicture(kWidth, kHeight, RGB(230, 230, 200));
  mask->Graphics()->ForeColor = RGB(30, 30, 90);
  // FillRect(10, 4, 30, 12) covers x 10 to 10 + 30 - 1 = 39 and y 4 to 4 + 12 - 1 = 15, the live
  // area named above.
  mask->Graphics()->FillRect(10, 4, 30, 12);
  return mask;
}

std::shared_ptr<MouseCursor> TestCursor() {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::black);
  QBuffer png;
  png.open(QIODevice::WriteOnly);
  image.save(&png, "PNG");
  return MouseCursor::FromPNG(png.data().toStdString(), 0, 0);
}

// Counts the repaints the button asks for and the releases the framework delivers to it.
class ProbeButton : public PictureButton {
 public:
  using PictureButton::PictureButton;
  int32_t Repaints = 0;
  int32_t Releases = 0;
  void Refresh(bool eraseBackground) override {
    ++Repaints;
    PictureButton::Refresh(eraseBackground);
  }
  void Event_MouseUp(int32_t x, int32_t y) override {
    ++Releases;
    PictureButton::Event_MouseUp(x, y);
  }
};

// Move, Press, Drag and Release carry control coordinates in Step; the other operations ignore x
// and y.
enum class Op { Move, Press, Drag, Release, Enable, Disable, ForgetCursor, HoldButtonElsewhere };
struct Step {
  Op op;
  int32_t x = 0;
  int32_t y = 0;
};

// A window with one button at (20, 20), 50 x 20, its layout picture the enabled one. The owner's
// SetUp handler is `setUp`; the owner logs the button's events.
class ButtonHost {
 public:
  using SetUpHandler = std::function<void(ButtonHost&, PictureButton&)>;

  // What the game's window does in SetUp: pictures, mask, cursor, then enable.
  static void StandardSetUp(ButtonHost& host, PictureButton& b) {
    // Enabling comes last, after the pictures, mask and cursor are in place; the cursor tests' own
    // handler keeps the same order.
    b.SetPictureOnPushed(SolidPicture(kWidth, kHeight, kPushed));
    b.SetPictureOnDisabled(SolidPicture(kWidth, kHeight, kDisabled));
    b.SetMask(MaskSource());
    b.SetCursor(host.cursor);
    b.ButtonEnable();
  }

  // Opens the window with the pointer away from the button; repaints are counted from then on.
  explicit ButtonHost(SetUpHandler setUp = StandardSetUp)
      : window_(120, 60, [this, setUp](TestWindow& w) {
          button = w.AddControl<ProbeButton>("Button");
          button->SetBounds(kLeft, kTop, kWidth, kHeight);
          // The layout picture is the enabled colour; the first test shows Backdrop reads null
          // once the window is open, its picture taken for every state.
          button->Backdrop = SolidPicture(kWidth, kHeight, kEnabled);
          // SetUp is logged before the handler runs, which is why each host's log starts with
          // SetUp and tests clear it before their own steps.
          button->SetUp.Bind([this, setUp](PictureButton& b) {
            log += "SetUp ";
            setUp(*this, b);
          });
          button->Action.Bind([this](PictureButton& b) {
            log += "Action ";
            lookAtAction = Look();
            enabledAtAction = b.RefButtonEnable();
            repaintsAtAction = button->Repaints;
          });
          button->MouseIn.Bind([this](PictureButton&) { log += "In "; });
          button->MouseOut.Bind([this](PictureButton&) { log += "Out "; });
        }) {
    // The pointer position the framework asks for is pointer_, in window coordinates, kept in step
    // with each simulated move, press and release.
    SetPointerPositionSource([this] { return pointer_; });
    window_.ShowExposed();
    // Control point (-15, -15) is window point (5, 5), on the window but off the button, so a
    // later move onto the button enters it.
    Do({Op::Move, -15, -15});  // park the pointer on the window, off the button
    // Look is called and its answer dropped before Repaints is reset, so the counts the tests
    // check start after the opening and this first read.
    static_cast<void>(Look());
    button->Repaints = 0;
  }

  ~ButtonHost() {
    // Both sources capture this; clearing them when the host goes keeps a later test from reaching
    // a destroyed host or inheriting a held button.
    SetPointerPositionSource({});
    SetMouseDownSource({});
  }

  // The state picture on screen, told by its colour.
  std::string Look() const {
    const Color c = ColorAt(Screen(*button), kLiveX, kLiveY);
    if (c == kEnabled) return "enabled";
    if (c == kPushed) return "pushed";
    if (c == kDisabled) return "disabled";
    return "other";
  }

  bool CursorInstalled() const {
    // Both must hold: the button keeps the host's cursor, and the widget carries Qt's WA_SetCursor
    // attribute, which Qt sets when a cursor is put on the widget and clears when it is unset.
    return button->MouseCursor() == cursor && button->Widget()->testAttribute(Qt::WA_SetCursor);
  }

  // Positions are in control coordinates. Moves with no button held go through the platform,
  // entering and leaving included; while a button is held the events go to the control, as the
  // platform sends them to the control that took the press.
  void Do(const Step& step) {
    const QPoint at(step.x, step.y);
    QWidget* widget = button->Widget();
    switch (step.op) {
      case Op::Move:
      case Op::Drag:
        // Move and Drag send the same event; whether it acts as a drag depends only on a button
        // being held, by an earlier Press or by HoldButtonElsewhere.
        pointer_ = {kLeft + step.x, kTop + step.y};
        QTest::mouseMove(widget, at);
        break;
      case Op::Press:
        pointer_ = {kLeft + step.x, kTop + step.y};
        QTest::mousePress(widget, Qt::LeftButton, {}, at);
        break;
      case Op::Release:
        pointer_ = {kLeft + step.x, kTop + step.y};
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
        break;
      case Op::Enable:
        button->ButtonEnable();
        break;
      case Op::Disable:
        button->ButtonDisable();
        break;
      case Op::ForgetCursor:
        button->SetCursor(nullptr);
        break;
      case Op::HoldButtonElsewhere:
        // From here until the destructor the mouse-down source always reports a held button,
        // though no press reached the control.
        SetMouseDownSource([] { return true; });
        break;
    }
  }
  void Do(const std::vector<Step>& steps) {
    for (const Step& step : steps) Do(step);
  }

  std::shared_ptr<MouseCursor> cursor = TestCursor();
  ProbeButton* button = nullptr;
  std::string log;
  std::string lookAtAction;
  bool enabledAtAction = true;
  int32_t repaintsAtAction = -1;

 private:
  PointerPosition pointer_{0, 0};
  // window_ is declared last, so cursor, log and pointer_ are all initialized before its
  // constructor receives the set-up lambda that uses them.
  TestWindow window_;
};
}  // namespace

// With a SetUp that sets nothing, the layout picture serves for enabled, pushed and disabled
// alike, and a release on the live area still acts though the button was disabled during the
// press.
TEST(PictureButton, OpenTakesTheLayoutBackdropForEveryState) {
  ButtonHost host([](ButtonHost&, PictureButton&) {});
  EXPECT_EQ(host.log, "SetUp ");
  EXPECT_EQ(host.button->Backdrop, nullptr);
  EXPECT_TRUE(host.button->RefButtonEnable());
  EXPECT_EQ(host.Look(), "enabled");
  host.Do({Op::Press, kLiveX, kLiveY});
  EXPECT_EQ(host.Look(), "enabled");  // the pushed picture is the layout picture too
  host.Do({Op::Disable});
  EXPECT_EQ(host.Look(), "enabled");  // and so is the disabled one
  host.Do({Op::Release, kLiveX, kLiveY});
  EXPECT_EQ(host.log, "SetUp Action ");
}

// Repaints are cumulative per script: in the drag script the press makes 1, leaving the live area
// 2, coming back 3, going outside 4, and moves that cross no live-area edge add none.
TEST(PictureButton, PressDragAndReleaseWithOneRepaintPerChange) {
  struct Expect {
    Step step;
    const char* look;
    int32_t repaints;
  };
  struct Script {
    const char* name;
    std::vector<Expect> steps;
    const char* events;
    // How many releases reached Event_MouseUp: 0 where the disabled button refused the press,
    // otherwise 1, even for a release outside the control.
    int32_t releasesDelivered;
  };
  const Script scripts[] = {
      {"click",
       {{{Op::Press, kLiveX, kLiveY}, "pushed", 1}, {{Op::Release, kLiveX, kLiveY}, "enabled", 2}},
       "Action In ",  // the release's cursor update finds the pointer on the live area
       1},
      {"drag off the live area and back, release outside",
       {{{Op::Press, kLiveX, kLiveY}, "pushed", 1},
        {{Op::Drag, kLiveX + 1, kLiveY}, "pushed", 1},
        {{Op::Drag, kDeadX, kDeadY}, "enabled", 2},
        {{Op::Drag, kDeadX, kDeadY + 1}, "enabled", 2},
        {{Op::Drag, kLiveX, kLiveY}, "pushed", 3},
        {{Op::Drag, kOutX, kOutY}, "enabled", 4},
        {{Op::Drag, kLiveX, -3}, "enabled", 4},
        {{Op::Release, kOutX, kOutY}, "enabled", 4}},
       "",
       1},
      {"release on a dead point",
       {{{Op::Press, kLiveX, kLiveY}, "pushed", 1},
        {{Op::Drag, kDeadX, kDeadY}, "enabled", 2},
        {{Op::Release, kDeadX, kDeadY}, "enabled", 2}},
       "",
       1},
      {"a press off the live area is taken and does nothing",
       {{{Op::Press, kDeadX, kDeadY}, "enabled", 0},
        {{Op::Drag, kLiveX, kLiveY}, "enabled", 0},
        {{Op::Release, kLiveX, kLiveY}, "enabled", 0}},
       "In ",
       1},
      {"a disabled button refuses the press",
       {{{Op::Disable}, "disabled", 1},
        {{Op::Press, kLiveX, kLiveY}, "disabled", 1},
        {{Op::Enable}, "enabled", 2},
        {{Op::Drag, kLiveX + 1, kLiveY}, "enabled", 2},
        {{Op::Release, kLiveX, kLiveY}, "enabled", 2}},
       "In ",  // from ButtonEnable, with the pointer on the live area
       0},
      {"disabled during a press: drags still count, the release still acts",
       {{{Op::Press, kLiveX, kLiveY}, "pushed", 1},
        {{Op::Disable}, "disabled", 2},
        {{Op::Drag, kOutX, kOutY}, "disabled", 3},
        {{Op::Drag, kLiveX, kLiveY}, "disabled", 4},
        {{Op::Release, kLiveX, kLiveY}, "disabled", 5}},
       "Action ",
       1},
      {"enable and disable repaint even without a change",
       {{{Op::Enable}, "enabled", 1},
        {{Op::Enable}, "enabled", 2},
        {{Op::Disable}, "disabled", 3},
        {{Op::Disable}, "disabled", 4}},
       "",
       0},
  };
  // Each script gets a fresh host, and the log is cleared of the opening's SetUp so only the
  // script's own events are compared.
  for (const Script& script : scripts) {
    SCOPED_TRACE(script.name);
    ButtonHost host;
    host.log.clear();
    for (size_t i = 0; i < script.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      host.Do(script.steps[i].step);
      EXPECT_EQ(host.button->Repaints, script.steps[i].repaints);
      EXPECT_EQ(host.Look(), script.steps[i].look);
    }
    EXPECT_EQ(host.log, script.events);
    EXPECT_EQ(host.button->Releases, script.releasesDelivered);
  }
}

// By the time Action fires, the look is back to enabled and the release's repaint is already
// counted, 2 in all with the press's.
TEST(PictureButton, ActionComesAfterThePushedLookIsCleared) {
  ButtonHost host;
  host.Do({{Op::Press, kLiveX, kLiveY}, {Op::Release, kLiveX, kLiveY}});
  EXPECT_EQ(host.lookAtAction, "enabled");
  EXPECT_EQ(host.repaintsAtAction, 2);  // the release's repaint was asked for before
  EXPECT_TRUE(host.enabledAtAction);
}

// In self-disable mode one click logs In, then Action with the button already disabled, then Out
// as the cursor is withdrawn; a second click adds nothing, and only Enable brings the button back.
TEST(PictureButton, SelfDisableModeDisablesBeforeActionAndWithdrawsTheCursorAfter) {
  ButtonHost host;
  host.button->SetSelfDisable(true);
  host.log.clear();
  host.Do({{Op::Move, kLiveX, kLiveY}, {Op::Press, kLiveX, kLiveY}, {Op::Release, kLiveX, kLiveY}});
  EXPECT_EQ(host.log, "In Action Out ");
  EXPECT_FALSE(host.enabledAtAction);
  EXPECT_EQ(host.lookAtAction, "disabled");
  EXPECT_FALSE(host.CursorInstalled());

  host.Do({{Op::Press, kLiveX, kLiveY}, {Op::Release, kLiveX, kLiveY}});  // stays disabled
  EXPECT_EQ(host.log, "In Action Out ");
  host.Do({Op::Enable});
  EXPECT_TRUE(host.button->RefButtonEnable());
  EXPECT_EQ(host.Look(), "enabled");
}

// Each case builds its own host with a pushed picture, an optional mask and the cursor, then
// checks the logged In and Out events and whether the cursor is still installed.
TEST(PictureButton, CursorInstalledAndWithdrawnWithMouseInAndMouseOut) {
  struct Case {
    const char* name;
    bool withMask;
    std::vector<Step> steps;
    const char* events;
    bool installedAfter;
  };
  const Case cases[] = {
      {"onto the live area, about it, onto a dead point",
       true,
       {{Op::Move, kLiveX, kLiveY}, {Op::Move, kLiveX + 3, kLiveY + 2}, {Op::Move, kDeadX, kDeadY}},
       "In Out ",
       false},
      {"leaving with no button held keeps the cursor; coming back raises no second In",
       true,
       {{Op::Move, kLiveX, kLiveY}, {Op::Move, -5, kLiveY}, {Op::Move, kLiveX, kLiveY}},
       "In ",
       true},
      {"leaving, then coming back onto a dead point",
       true,
       {{Op::Move, kLiveX, kLiveY}, {Op::Move, -5, kLiveY}, {Op::Move, kDeadX, kDeadY}},
       "In Out ",
       false},
      {"moves while a button is held change nothing",
       true,
       {{Op::HoldButtonElsewhere}, {Op::Move, kLiveX, kLiveY}},
       "",
       false},
      {"dragging out of a tracked press withdraws it at once; the release brings it back",
       true,
       {{Op::Move, kLiveX, kLiveY},
        {Op::Press, kLiveX, kLiveY},
        {Op::Drag, kOutX, kOutY},
        {Op::Drag, kLiveX, kLiveY},
        {Op::Release, kLiveX, kLiveY}},
       "In Out Action In ",
       true},
      {"released outside, the cursor comes back with the pointer",
       true,
       {{Op::Move, kLiveX, kLiveY},
        {Op::Press, kLiveX, kLiveY},
        {Op::Drag, kOutX, kOutY},
        {Op::Release, kOutX, kOutY},
        {Op::Move, kLiveX + 1, kLiveY}},
       "In Out In ",
       true},
      {"a release on the live area updates the cursor",
       true,
       {{Op::Press, kDeadX, kDeadY}, {Op::Drag, kLiveX, kLiveY}, {Op::Release, kLiveX, kLiveY}},
       "In ",
       true},
      {"disable withdraws, enable installs",
       true,
       {{Op::Move, kLiveX, kLiveY}, {Op::Disable}, {Op::Move, kLiveX + 1, kLiveY}, {Op::Enable}},
       "In Out In ",
       true},
      {"without a cursor the hover test fails",
       true,
       {{Op::Move, kLiveX, kLiveY},
        {Op::ForgetCursor},
        {Op::Move, kLiveX + 1, kLiveY},
        {Op::Move, kLiveX + 2, kLiveY}},
       "In Out ",
       false},
      {"without a mask the pointer is not looked at", false, {{Op::Disable}, {Op::Enable}}, "Out In ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The handler captures the case by reference; it runs while the host is built, within this
    // iteration, so c is still alive when it is used.
    ButtonHost host([&](ButtonHost& h, PictureButton& b) {
      b.SetPictureOnPushed(SolidPicture(kWidth, kHeight, kPushed));
      if (c.withMask) b.SetMask(MaskSource());
      b.SetCursor(h.cursor);
      b.ButtonEnable();
    });
    host.log.clear();
    host.Do(c.steps);
    EXPECT_EQ(host.log, c.events);
    EXPECT_EQ(host.CursorInstalled(), c.installedAfter);
  }
}

// With the pushed picture set to nil, a press draws nothing new, so the enabled picture drawn last
// stays on screen.
TEST(PictureButton, NilStatePictureDrawsNothing) {
  ButtonHost host([](ButtonHost&, PictureButton& b) { b.SetPictureOnPushed(nullptr); });
  ASSERT_EQ(host.Look(), "enabled");
  host.Do({Op::Press, kLiveX, kLiveY});
  EXPECT_EQ(host.Look(), "enabled");  // what was drawn last stays
  host.Do({Op::Release, kLiveX, kLiveY});
}

// None of these setters asks for a repaint or raises an event, not even swapping the enabled
// picture or turning on self-disable.
TEST(PictureButton, SettersAskForNoRepaint) {
  ButtonHost host;
  host.button->SetPictureOnEnabled(SolidPicture(kWidth, kHeight, kDisabled));
  host.button->SetPictureOnPushed(nullptr);
  host.button->SetPictureOnDisabled(nullptr);
  host.button->SetMask(MaskSource());
  host.button->SetCursor(nullptr);
  host.button->SetSelfDisable(true);
  EXPECT_EQ(host.button->Repaints, 0);
  EXPECT_EQ(host.log, "SetUp ");
}

// After the failed SetMask the standard mask still applies: a click on the dead point gives no
// Action.
TEST(PictureButton, NilMaskRaisesTheNilObjectErrorAndKeepsTheOldMask) {
  ButtonHost host;
  EXPECT_THROW(host.button->SetMask(nullptr), NilObjectException);
  host.Do({{Op::Press, kDeadX, kDeadY}, {Op::Release, kDeadX, kDeadY}});
  EXPECT_EQ(host.log, "SetUp ");
}
