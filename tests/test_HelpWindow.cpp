// The Help window on a real offscreen window with the game's menu bar: its settings, tabs, texts
// and their font, the File menu's Close command, the one window that the accessor hands out, and
// where it opens beside the main window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontInfo>
#include <QMainWindow>
#include <QPointer>
#include <QRawFont>
#include <QTest>
#include <regex>
#include <sstream>

#include "MainWindowFixture.h"
#include "TestWindow.h"
#include "app/HelpTexts.h"
#include "app/HelpWindow.h"
#include "app/Menu.h"
#include "app/MenuLookups.h"
#include "framework/Application.h"
#include "framework/NilObjectException.h"

namespace {
// Captions expected on the seven tabs, in tab order. Index i here pairs with HelpTexts[i] and with
// the i-th text area, and several tests use these captions as trace labels.
const char* const kTitles[] = {"目的", "操作", "解説", "履歴", "使用条件", "感謝", "大感謝"};
// A single full-width space, three bytes in UTF-8, used as the paragraph indent that the text
// tests look for.
const std::string kIdeographicSpace = "　";

// Splits a help text at carriage returns, which are the texts' only line ending. std::getline
// drops each '\r', and a final '\r' adds no empty last entry. For example, "a\r\rb\r" gives "a",
// "", "b". An empty text gives no lines, so callers that use front() or back() rely on the text
// being non-empty.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::stringstream stream{std::string(text)};
  for (std::string line; std::getline(stream, line, '\r');) lines.push_back(line);
  return lines;
}

// rfind starting at position 0 can only match at index 0, so this is a prefix test. An empty
// prefix always matches.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// An application that shows the game's menu bar and has no handlers of its own.
class HelpTest : public testing::Test {
 protected:
  // Each test gets a fresh Application that shows the shared Menu::Instance() bar. Lookups such as
  // FileClose() go through the registered application, and the MenuLookups test shows that they
  // throw when there is none.
  HelpTest() {
    app_.SetMenuBar(Menu::Instance());
    app_.Register();
  }

  // Shows the single help window and waits until the offscreen platform exposes it, so later
  // visibility and font checks see a mapped widget. The wait's result is discarded, so a window
  // that never appears does not fail here.
  HelpWindow& ShowHelp() {
    HelpWindow& help = HelpWindow::Instance();
    help.Show();
    static_cast<void>(QTest::qWaitForWindowExposed(help.TopWidget()));
    return help;
  }

  // Returns the seven text areas in tab order, so areas[i] lines up with kTitles[i] and
  // HelpTexts[i]. Entries may be null, which the tab test asserts against before using them.
  std::vector<TextArea*> Areas(const HelpWindow& help) const {
    return {help.EditField1(), help.EditField2(), help.EditField3(), help.EditField4(),
            help.EditField5(), help.EditField6(), help.EditField7()};
  }

  // Lets the event loop free the windows that have closed.
  static void RunEventLoop() { QCoreApplication::sendPostedEvents(); }

  // UpdateMenus runs first so that the shared File Close item's Enabled reflects the window now in
  // front rather than the state at the last update.
  bool FileCloseEnabled() {
    app_.UpdateMenus();
    return FileClose()->Enabled;
  }

  // Closes every window still open, then flushes posted events so that deferred deletions happen
  // inside this test. The next test's ShowHelp then gets a freshly built window.
  void TearDown() override {
    for (Window* window : Window::OpenWindows()) window->Close();
    RunEventLoop();
  }

  Application app_;
};
}  // namespace

// A fixed 400 x 370 window: equal minimum and maximum sizes rule out resizing. A non-null menu
// widget shows that the application's bar is attached. The top widget is cast to QMainWindow
// without a check.
TEST_F(HelpTest, FixedWindowWithCloseAndMinimiseButtonsUnderTheApplicationsMenuBar) {
  HelpWindow& help = ShowHelp();
  EXPECT_EQ(help.Title(), "Zorvaneの説明");
  EXPECT_EQ(help.Width(), 400);
  EXPECT_EQ(help.Height(), 370);
  QWidget* top = help.TopWidget();
  EXPECT_EQ(top->minimumSize(), top->maximumSize());
  EXPECT_NE(static_cast<QMainWindow*>(top)->menuWidget(), nullptr);
  const Qt::WindowFlags flags = top->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

// The panel starts one pixel down and is one pixel shorter than the window (370 - 1 = 369), so it
// fills the rest of the client area.
TEST_F(HelpTest, SevenTabsEachShowingItsOwnTextAreaOnTheFirstTabAtOpening) {
  HelpWindow& help = ShowHelp();
  TabPanel* panel = help.TabPanel1();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Left(), 0);
  EXPECT_EQ(panel->Top(), 1);
  EXPECT_EQ(panel->Width(), 400);
  EXPECT_EQ(panel->Height(), 369);
  ASSERT_EQ(panel->PanelCount(), 7);
  for (int32_t tab = 0; tab < 7; ++tab) EXPECT_EQ(panel->Caption(tab), kTitles[tab]);
  EXPECT_EQ(panel->Value(), 0);

  const auto areas = Areas(help);
  // Makes each tab current in turn and checks all 7 x 7 pairs: only the area belonging to the
  // current tab is visible.
  for (int32_t current = 0; current < 7; ++current) {
    panel->SetValue(current);
    for (int32_t tab = 0; tab < 7; ++tab) {
      SCOPED_TRACE(testing::Message() << "tab " << current << ", area " << tab);
      ASSERT_NE(areas[tab], nullptr);
      EXPECT_EQ(areas[tab]->Widget()->isVisible(), tab == current);
    }
  }
  for (int32_t tab = 0; tab < 7; ++tab) {
    SCOPED_TRACE(tab);
    TextArea& area = *areas[tab];
    // Every area has the same rectangle. Across the 400-pixel panel, 6 + 388 + 6 = 400.
    // Vertically, 23 + 342 = 365, which leaves 4 pixels at the bottom of the 369-pixel panel.
    EXPECT_EQ(QRect(area.Left(), area.Top(), area.Width(), area.Height()), QRect(6, 23, 388, 342));
    EXPECT_EQ(area.Text(), HelpTexts[tab]);
    // Only the seventh area is editable.
    EXPECT_EQ(area.ReadOnly(), tab != 6);
  }
}

TEST_F(HelpTest, EveryTextIsDrawnInOneFamilyThatHoldsEachOfItsCharacters) {
  HelpWindow& help = ShowHelp();
  // The tab captions use the same family as the text areas but at 9 pixels, while the areas use
  // 12.
  const QFont tabs = help.TabPanel1()->Widget()->font();
  EXPECT_EQ(tabs.family(), "IPAGothic");
  EXPECT_EQ(tabs.pixelSize(), 9);
  const auto areas = Areas(help);
  for (int32_t tab = 0; tab < 7; ++tab) {
    SCOPED_TRACE(kTitles[tab]);
    const QFont font = areas[tab]->Widget()->font();
    EXPECT_EQ(font.family(), "IPAGothic");
    // QFontInfo reports the family that was actually resolved, so this fails when the family is
    // missing and another is substituted, even though the requested family still matches.
    EXPECT_EQ(QFontInfo(font).family(), "IPAGothic");
    EXPECT_EQ(font.pixelSize(), 12);
    // Digits, names and versions come from the same family as the Japanese around them.
    const QRawFont drawn = QRawFont::fromFont(font);
    // Decodes the UTF-8 text to code points. Those below U+0020, such as the '\r' line ends, are
    // skipped because they are not drawn as glyphs.
    for (const char32_t c : QString::fromUtf8(HelpTexts[tab].data(), HelpTexts[tab].size()).toUcs4()) {
      if (c >= U' ') {
        EXPECT_TRUE(drawn.supportsCharacter(c)) << "U+" << std::hex << static_cast<uint32_t>(c);
      }
    }
  }
}

// Makes each tab current and focuses its area before typing, so the key event reaches a visible,
// focused widget.
TEST_F(HelpTest, OnlyTheLastTabsTextTakesTheUsersTyping) {
  HelpWindow& help = ShowHelp();
  const auto areas = Areas(help);
  for (int32_t tab = 0; tab < 7; ++tab) {
    help.TabPanel1()->SetValue(tab);
    areas[tab]->Widget()->setFocus();
    QTest::keyClicks(areas[tab]->Widget(), "x");
  }
  // The six read-only areas keep their text byte for byte. The seventh changes, and because the
  // insertion point is not fixed, find accepts the 'x' at any position.
  for (int32_t tab = 0; tab < 6; ++tab) EXPECT_EQ(areas[tab]->Text(), HelpTexts[tab]);
  EXPECT_NE(areas[6]->Text(), HelpTexts[6]);
  EXPECT_NE(areas[6]->Text().find('x'), std::string::npos);
}

TEST(HelpTexts, EveryLineEndsWithCRAndTheGameIsNamedInCornerBrackets) {
  for (size_t tab = 0; tab < HelpTexts.size(); ++tab) {
    SCOPED_TRACE(kTitles[tab]);
    const std::string_view text = HelpTexts[tab];
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\r');
    // With no '\n' anywhere, Lines(), which splits only on '\r', sees every line exactly as
    // written.
    EXPECT_EQ(text.find('\n'), std::string_view::npos);
    const std::string name = "Zorvane";
    // Visits each occurrence of the name in turn. The corner brackets are three bytes each in
    // UTF-8, hence the substr length of 3 on both sides.
    for (size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
      EXPECT_EQ(text.substr(at - 3, 3), "「");
      EXPECT_EQ(text.substr(at + name.size(), 3), "」");
    }
  }
}

TEST(HelpTexts, ParagraphsBeginWithAnIdeographicSpaceAndGroupsAreSeparatedByEmptyLines) {
  // Only these four texts follow the indented-paragraph layout. The history, thanks and special
  // thanks texts have their own tests below.
  for (size_t tab : {0, 1, 2, 4}) {
    SCOPED_TRACE(kTitles[tab]);
    const auto lines = Lines(HelpTexts[tab]);
    EXPECT_FALSE(lines.front().empty());
    EXPECT_FALSE(lines.back().empty());
    for (size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(lines[i]);
      if (lines[i].empty()) {
        // An empty line must follow a non-empty one, so two empty lines never appear together.
        // Because the first line is non-empty, i - 1 is always valid here.
        EXPECT_FALSE(lines[i - 1].empty());  // one empty line between groups
      } else {
        // Exactly one full-width space: a second one right after it fails the next check.
        EXPECT_TRUE(StartsWith(lines[i], kIdeographicSpace));
        EXPECT_FALSE(StartsWith(lines[i], kIdeographicSpace + kIdeographicSpace));
      }
    }
  }
}

TEST(HelpTexts, HistoryListsFiveReleasesNewestFirstWithIndentedChanges) {
  // Captures the date as year, month and day in groups 1 to 3. Group 4 is the three-part version
  // that follows the full-width space and a fixed character.
  const std::regex release(R"((\d{4})\.(\d{1,2})\.(\d{1,2})　版(\d+\.\d+\.\d+))");
  std::vector<std::string> versions;
  std::vector<std::string> dates;
  std::string changesOf101;
  for (const std::string& line : Lines(HelpTexts[3])) {
    std::smatch match;
    // regex_match needs the whole line to fit the pattern, so a release line with anything extra
    // is treated as a change line and must then be indented.
    if (std::regex_match(line, match, release)) {
      versions.push_back(match[4]);
      // The date text is everything before the first full-width space, for example "Y.M.D", and it
      // feeds the ordering check below.
      dates.push_back(line.substr(0, line.find("　")));
    } else if (!line.empty()) {
      SCOPED_TRACE(line);
      EXPECT_FALSE(versions.empty());  // every change belongs to a release
      EXPECT_TRUE(StartsWith(line, kIdeographicSpace));
      // Gathers all change lines under release 1.0.1, so the next checks can look for one phrase
      // anywhere among them.
      if (!versions.empty() && versions.back() == "1.0.1") changesOf101 += line;
    }
  }
  // Five releases in all, listed newest first: the first must be 10.0.0 and the last 1.0.0.
  ASSERT_EQ(versions.size(), 5u);
  EXPECT_EQ(versions.front(), "10.0.0");
  EXPECT_EQ(versions.back(), "1.0.0");
  EXPECT_NE(changesOf101.find("盤の色"), std::string::npos);
  // Newest first: the dates fall from line to line.
  auto key = [](const std::string& date) {
    // Builds a YYYYMMDD number so that dates compare numerically. For example, year 3, month 12,
    // day 5 gives 31205. Single-digit months still order correctly this way, where comparing the
    // strings would not. Parts that fail to parse stay 0.
    int year = 0, month = 0, day = 0;
    std::sscanf(date.c_str(), "%d.%d.%d", &year, &month, &day);
    return year * 10000 + month * 100 + day;
  };
  // The comparison is strict, so two releases with the same date fail.
  for (size_t i = 1; i < dates.size(); ++i) EXPECT_GT(key(dates[i - 1]), key(dates[i])) << dates[i];
}

TEST(HelpTexts, ThanksAndSpecialThanksSayWhatTheyMust) {
  const auto thanks = Lines(HelpTexts[5]);
  EXPECT_EQ(thanks.front(), "開発には以下の製品を使用しました。");
  for (const char* product : {"Qt 6", "GoogleTest", "CMake", "Debian GNU/Linux 12"}) {
    // std::find compares whole lines, so each product must stand alone on its own line.
    EXPECT_NE(std::find(thanks.begin(), thanks.end(), product), thanks.end()) << product;
  }
  const auto special = Lines(HelpTexts[6]);
  EXPECT_NE(std::find(special.begin(), special.end(), "盤の色変更"), special.end());
}

TEST_F(HelpTest, FileCloseServesTheHelpWindowOnlyWhileItIsInFront) {
  HelpWindow& help = ShowHelp();
  EXPECT_TRUE(FileCloseEnabled());

  // Opens another window in front; OpenWindows().front() is the window in front.
  TestWindow other([](TestWindow&) {});
  other.ShowExposed();
  ASSERT_EQ(Window::OpenWindows().front(), &other);
  EXPECT_FALSE(FileCloseEnabled());
  // With another window in front, running the Close command returns false and leaves the help
  // window open.
  EXPECT_FALSE(app_.RunMenuCommand(*FileClose()));
  EXPECT_TRUE(help.IsOpen());

  // Showing the already open help window brings it back to the front without making a new one.
  help.Show();
  ASSERT_EQ(Window::OpenWindows().front(), &help);
  EXPECT_TRUE(FileCloseEnabled());
  EXPECT_FALSE(help.FileClose_Action());  // closes, and answers False
  EXPECT_FALSE(help.IsOpen());
  EXPECT_FALSE(FileCloseEnabled());
}

TEST_F(HelpTest, CtrlWInTheTextClosesTheWindow) {
  HelpWindow& help = ShowHelp();
  QPointer<QWidget> top = help.TopWidget();
  // Ctrl+W sent to the first text area closes the window. The QPointer turns null only once the
  // posted deletion has run.
  QTest::keyClick(help.EditField1()->Widget(), Qt::Key_W, Qt::ControlModifier);
  EXPECT_FALSE(help.IsOpen());
  RunEventLoop();
  EXPECT_TRUE(top.isNull());
}

TEST_F(HelpTest, TheSameWindowWhileOpenAFreshOneOnTheFirstTabAfterClosing) {
  // While the window is open, a second ShowHelp returns the same object, restores it from
  // minimised and keeps the tab chosen.
  HelpWindow& help = ShowHelp();
  help.TabPanel1()->SetValue(3);
  // Edits the seventh text so that the fresh window can be seen to start from the original text.
  help.EditField7()->SetText("変えた\r");
  help.TopWidget()->setWindowState(Qt::WindowMinimized);
  EXPECT_EQ(&ShowHelp(), &help);
  EXPECT_FALSE(help.TopWidget()->isMinimized()) << "shown again, not left minimised";
  EXPECT_EQ(help.TabPanel1()->Value(), 3);

  QPointer<QWidget> top = help.TopWidget();
  // After closing and flushing the deletion, Instance builds a new window, back on the first tab
  // and with every text reset.
  help.Close();
  RunEventLoop();
  ASSERT_TRUE(top.isNull());
  HelpWindow& fresh = ShowHelp();
  EXPECT_TRUE(fresh.IsOpen());
  EXPECT_EQ(fresh.TabPanel1()->Value(), 0);
  EXPECT_EQ(fresh.EditField7()->Text(), HelpTexts[6]);
}

TEST(MenuLookups, FindItemsInTheApplicationsMenuBar) {
  // Both lookups throw NilObjectException: FileClose() with no registered application, and
  // GameMenuSoundVol() with no menu bar. Volume items exist for indexes 0 to 9, and index 10 gives
  // null rather than throwing.
  EXPECT_THROW(FileClose(), NilObjectException);  // no application
  Application app;
  app.Register();
  EXPECT_THROW(GameMenuSoundVol(0), NilObjectException);  // no menu bar
  app.SetMenuBar(Menu::Instance());
  EXPECT_EQ(FileClose()->Text, "閉じる");
  EXPECT_EQ(GameMenuSoundVol(0)->Text, "■■■■■■■■■");
  EXPECT_EQ(GameMenuSoundVol(8)->Text, "■");
  EXPECT_EQ(GameMenuSoundVol(9)->Text, "消音");
  EXPECT_EQ(GameMenuSoundVol(10), nullptr);
}

namespace {
// The Help window opened from a running main window that the test has moved on the screen.
class HelpBesideMainWindow : public MainWindowTest {
 protected:
  // Gap in pixels expected between the main window's frame and the help window's frame.
  static constexpr int32_t kGap = 8;

  void TearDown() override {
    // Closes every window except the fixture's main window and flushes deletions, so that
    // MainWindowTest::TearDown deals with the main window itself.
    for (Window* open : Window::OpenWindows()) {
      if (open != window) open->Close();
    }
    QCoreApplication::sendPostedEvents();
    MainWindowTest::TearDown();
  }

  // Moves the main window, then opens the Help window and returns its frame.
  Window::Rect HelpFrameWithMainAt(int32_t left, int32_t top) {
    // Moves the frame, so the positions compared below are frame positions, not content positions.
    window->MoveFrameTo(left, top);
    HelpWindow& help = HelpWindow::Instance();
    help.Show();
    static_cast<void>(QTest::qWaitForWindowExposed(help.TopWidget()));
    return help.FrameBounds();
  }
};
}  // namespace

TEST_F(HelpBesideMainWindow, OpensToTheRightWhereItFitsElseToTheLeftLevelWithTheMainWindow) {
  Open();
  const Window::Rect screen = window->ScreenAvailableBounds();
  const Window::Rect main = window->FrameBounds();
  // Needed so that the main window can stand flush against the screen's right edge without
  // crossing the left edge.
  ASSERT_GT(screen.Width, main.Width);

  const Window::Rect right = HelpFrameWithMainAt(screen.Left, screen.Top + 20);
  // With the main window at the left edge, the help window opens to its right: left = screen.Left
  // + main.Width + 8, with the same top.
  EXPECT_EQ(right.Left, screen.Left + main.Width + kGap);
  EXPECT_EQ(right.Top, screen.Top + 20);
  EXPECT_LE(right.Left + right.Width, screen.Left + screen.Width);
  // Closing and flushing makes the next HelpFrameWithMainAt place a fresh window. A window that
  // stays open keeps its place, as the last test here shows.
  HelpWindow::Instance().Close();
  QCoreApplication::sendPostedEvents();

  const int32_t atRightEdge = screen.Left + screen.Width - main.Width;
  const Window::Rect left = HelpFrameWithMainAt(atRightEdge, screen.Top + 30);
  // With the main window flush right, there is no room on its right, so the help window ends 8
  // pixels left of the main window.
  EXPECT_EQ(left.Left + left.Width + kGap, atRightEdge);
  EXPECT_EQ(left.Top, screen.Top + 30);
  EXPECT_GE(left.Left, screen.Left);
}

TEST_F(HelpBesideMainWindow, LowOnTheScreenItMovesUpToEndOnTheScreen) {
  Open();
  const Window::Rect screen = window->ScreenAvailableBounds();
  const Window::Rect main = window->FrameBounds();
  // Sets the main window's bottom on the screen's bottom. The help window is taller, so keeping
  // its top level would run off the screen; instead it rises until its bottom meets the screen's
  // bottom.
  const int32_t low = screen.Top + screen.Height - main.Height;
  const Window::Rect help = HelpFrameWithMainAt(screen.Left, low);
  EXPECT_EQ(help.Left, screen.Left + main.Width + kGap);
  ASSERT_GT(help.Height, main.Height);
  EXPECT_EQ(help.Top + help.Height, screen.Top + screen.Height);
}

TEST_F(HelpBesideMainWindow, WithNoRoomOnEitherSideItLiesAgainstTheScreenEdgeOfTheRoomierSide) {
  Open();
  const Window::Rect screen = window->ScreenAvailableBounds();
  const Window::Rect main = window->FrameBounds();
  // The main window is centred and then shifted: -30 leaves more room on the right, +30 more room
  // on the left.
  const int32_t centred = screen.Left + (screen.Width - main.Width) / 2;
  const int32_t screenRight = screen.Left + screen.Width;
  struct Case {
    const char* name;
    int32_t shift;  // of the main window from the centre of the screen
    bool roomierRight;
  };
  for (const Case& c : {Case{"roomier right", -30, true}, Case{"roomier left", 30, false}}) {
    SCOPED_TRACE(c.name);
    const int32_t mainLeft = centred + c.shift;
    const Window::Rect help = HelpFrameWithMainAt(mainLeft, screen.Top + 40);
    // The offscreen screen is too narrow for both windows side by side.
    ASSERT_GT(mainLeft + main.Width + kGap + help.Width, screenRight);
    ASSERT_LT(mainLeft - kGap - help.Width, screen.Left);
    if (c.roomierRight) {
      // With no room on either side, the help window lies against the screen edge on the roomier
      // side, keeping the main window's top.
      EXPECT_EQ(help.Left + help.Width, screenRight);
    } else {
      EXPECT_EQ(help.Left, screen.Left);
    }
    EXPECT_EQ(help.Top, screen.Top + 40);
    HelpWindow::Instance().Close();
    QCoreApplication::sendPostedEvents();
  }
}

TEST_F(HelpBesideMainWindow, ShownAgainItKeepsThePlaceTheUserGaveIt) {
  Open();
  const Window::Rect screen = window->ScreenAvailableBounds();
  HelpFrameWithMainAt(screen.Left, screen.Top);
  HelpWindow& help = HelpWindow::Instance();
  // Moves the help window as a user would. Bringing the main window forward and showing help again
  // must not place it beside the main window anew.
  help.MoveFrameTo(screen.Left + 5, screen.Top + 7);
  window->Show();
  help.Show();
  EXPECT_EQ(help.FrameBounds().Left, screen.Left + 5);
  EXPECT_EQ(help.FrameBounds().Top, screen.Top + 7);
}

// Found by GoogleTest next to Window::Rect, so that a failure shows the frame.
static void PrintTo(const Window::Rect& frame, std::ostream* os) {
  *os << "(" << frame.Left << ", " << frame.Top << ") " << frame.Width << " x " << frame.Height;
}

// The same placement worked out for a second screen right of and below the desktop's corner,
// and for windows larger than the screen, which the offscreen platform cannot show.
TEST(HelpPlaceBeside, StaysOnAScreenAwayFromTheDesktopsCornerAndShowsTheTopLeftOfAnOversizedWindow) {
  // The screen does not start at the desktop origin, so placement must use the screen's own left
  // and top rather than zero.
  const Window::Rect screen{1280, 24, 1024, 744};  // right edge 2304, bottom 768
  struct Case {
    const char* name;
    Window::Rect main;
    int32_t width, height;
    int32_t left, top;
  };
  // Traced cases. The main window at 1300 ends at 1566, and 1566 + 8 = 1574 fits on the right. At
  // 2000 the right side would reach 2274 + 402 > 2304, so the window goes left: 2000 - 8 - 402 =
  // 1590. At 1659, both sides leave 379, and the tie goes right: 2304 - 402 = 1902. At 1680, the
  // left side has 400 against 358 on the right, so left = 1280. In the low case, 600 + 420 > 768
  // gives top = 768 - 420 = 348. Sizes over 1024 wide or 744 tall pin the window to 1280 or 24.
  const Case cases[] = {
      {"room on the right", {1300, 100, 266, 240}, 402, 420, 1574, 100},
      {"room on the left only", {2000, 100, 266, 240}, 402, 420, 1590, 100},
      {"no room, the same on both sides: right", {1659, 100, 266, 240}, 402, 420, 1902, 100},
      {"no room, roomier left", {1680, 100, 266, 240}, 402, 420, 1280, 100},
      {"low on the screen", {1300, 600, 266, 140}, 402, 420, 1574, 348},
      {"wider than the screen, roomier right", {1500, 100, 266, 240}, 1100, 420, 1280, 100},
      {"wider than the screen, roomier left", {2000, 100, 266, 240}, 1100, 420, 1280, 100},
      {"taller than the screen", {1300, 100, 266, 240}, 402, 800, 1574, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // PlaceBeside takes the main window's frame, the screen and the help window's size. The whole
    // rectangle is compared, so the size must come back unchanged.
    EXPECT_EQ(HelpWindow::PlaceBeside(c.main, screen, c.width, c.height),
              (Window::Rect{c.left, c.top, c.width, c.height}));
  }
}
