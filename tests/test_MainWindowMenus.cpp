// The main window's Game menu as the menu update leaves it, the colour choice, and closing.
#include "MainWindowFixture.h"
#include "TestWindow.h"

namespace {
class MainWindowMenus : public MainWindowTest {
 protected:
  // The Game menu after a menu update: per item "+" enabled or "-" disabled, "*" when checked;
  // Start, Retry, Reset, the colour submenu, colour 0, colour 1.
  std::string GameMenu() {
    app.UpdateMenus();
    std::string shown;
    for (const auto& item : {window->GameMenuStart(), window->GameMenuRetry(), window->GameMenuReset(),
                             window->GameMenuColorG(), window->GameMenuColor(0), window->GameMenuColor(1)}) {
      shown += std::string(item->Enabled ? "+" : "-") + (item->Checked ? "*" : "") + " ";
    }
    return shown;
  }
  bool Choose(const std::shared_ptr<MenuItem>& item) {
    app.UpdateMenus();
    return app.RunMenuCommand(*item);
  }
};

// A second window, such as the Help window.
class OtherWindow : public Window {
 protected:
  void Layout() override { SetSize(100, 100); }
};
}  // namespace

TEST_F(MainWindowMenus, EnablingFollowsTheBoard) {
  Open();
  EXPECT_EQ(GameMenu(), "+ - + + -* + ") << "before the start-up ends";
  Tick(3);
  EXPECT_EQ(GameMenu(), "+ - + + -* + ");
  EXPECT_FALSE(window->EditUndo()->Enabled);
  EXPECT_FALSE(window->FileClose()->Enabled) << "the Help window's command";

  EXPECT_TRUE(Choose(window->GameMenuStart()));
  Tick();
  EXPECT_EQ(GameMenu(), "+ - + + -* + ") << "Start and Reset stay enabled while the board is busy";
  Tick();
  EXPECT_EQ(GameMenu(), "+ + + + -* + ") << "a dealt game can be retried";
  EXPECT_TRUE(Choose(window->GameMenuRetry()));
  Settle();
  EXPECT_EQ(Steps(), 0);
  EXPECT_TRUE(Choose(window->GameMenuReset()));
  Settle();
  EXPECT_EQ(GameMenu(), "+ - + + -* + ");
  EXPECT_EQ(Steps(), 9999);
}

TEST_F(MainWindowMenus, ColourChoiceIsShownAndStored) {
  Open();
  Tick(3);
  EXPECT_FALSE(Choose(window->GameMenuColor(0))) << "the set in use cannot be chosen again";
  EXPECT_TRUE(Choose(window->GameMenuColor(1)));
  EXPECT_EQ(Board().RefCellColor(), 1);
  EXPECT_EQ(Data(), "199991");
  EXPECT_EQ(GameMenu(), "+ - + + + -* ");
  app.Quit();
  EXPECT_FALSE(window->IsOpen());
  EXPECT_EQ(ReadBytes(config.Path() / kPrefsFile), "00199991");
}

TEST_F(MainWindowMenus, ColourHandlerStoresTheBoardsColourAfterTheChoice) {
  const struct {
    const char* stored;
    int32_t chosen;
    const char* data;
  } cases[] = {
      {"A99997", 0, "A99990"},  // the unknown 7 stays until a colour is chosen
      {"A99990", 1, "A99991"},
      {"A99991", 5, "A99991"},  // the board refuses other indexes and keeps its set
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Open(c.stored);
    EXPECT_TRUE(window->GameMenuColor_Action(c.chosen));
    EXPECT_EQ(Data(), c.data);
    window->Close();
  }
}

TEST_F(MainWindowMenus, ClosingByHandClosesTheOtherWindows) {
  Open();
  OtherWindow help;
  help.Show();
  OtherWindow another;
  another.Show();
  window->Close();
  EXPECT_FALSE(window->IsOpen());
  EXPECT_FALSE(help.IsOpen());
  EXPECT_FALSE(another.IsOpen());
  EXPECT_TRUE(Window::OpenWindows().empty());
}

TEST_F(MainWindowMenus, QuittingLeavesTheOtherWindowsToTheApplication) {
  Open();
  OtherWindow help;
  help.Show();
  EXPECT_FALSE(window->Event_CancelClose(true));
  EXPECT_TRUE(help.IsOpen()) << "the close handler did nothing of its own";
  EXPECT_TRUE(window->IsOpen());
  app.Quit();
  EXPECT_FALSE(help.IsOpen());
  EXPECT_FALSE(window->IsOpen());
}
