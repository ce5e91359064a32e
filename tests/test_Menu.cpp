// The menu bar's table and the enabling rule of the menu update.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include "TestWindow.h"
#include "app/Menu.h"
#include "framework/Application.h"

namespace {
int CountItems(const MenuItem& item) {
  int count = 0;
  for (const auto& child : item.Children()) count += 1 + CountItems(*child);
  return count;
}

std::string Squares(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "■";
  return s;
}
}  // namespace

TEST(Menu, OneSharedBarWithTheWholeTable) {
  auto menu = Menu::Instance();
  EXPECT_EQ(Menu::Instance(), menu);
  EXPECT_EQ(CountItems(*menu), 34);
  EXPECT_EQ(menu->Count(), 4);
  EXPECT_EQ(menu->Find("UntitledMenu8"), nullptr);

  struct Case {
    const char* name;
    int index;
    std::string text;
    const char* shortcut;
    bool autoEnable;
  };
  const Case cases[] = {
      {"UntitledMenu6", -1, "ファイル", "", true},
      {"FileClose", -1, "閉じる", "Cmd+W", false},
      {"UntitledMenu7", -1, "-", "", true},
      {"FileQuit", -1, "終了", "Cmd+Q", true},
      {"UntitledMenu4", -1, "編集", "", true},
      {"EditUndo", -1, "取り消し", "Cmd+Z", false},
      {"EditClear", -1, "消去", "", false},
      {"UntitledMenu1", -1, "ゲーム", "", true},
      {"GameMenuStart", -1, "開始", "Cmd+T", false},
      {"GameMenuRetry", -1, "再挑戦", "Cmd+R", false},
      {"GameMenuReset", -1, "揃える", "", false},
      {"GameMenuColorG", -1, "盤の色", "", true},
      {"GameMenuColor", 0, "\uFF11\uFF08標準\uFF09", "", false},
      {"GameMenuColor", 1, "\uFF12", "", false},
      {"GameMenuSound", -1, "効果音", "", true},
      {"GameMenuSoundVol", 0, Squares(9), "", false},
      {"GameMenuSoundVol", 8, Squares(1), "", false},
      {"GameMenuSoundVol", 9, "消音", "", false},
      {"UntitledMenu0", -1, "help", "", true},
      {"AppleAbout", -1, "Zorvaneについて...", "", true},
      {"HelpApp", -1, "Zorvaneの説明...", "", true},
  };
  for (const Case& c : cases) {
    auto item = menu->Find(c.name, c.index);
    ASSERT_NE(item, nullptr) << c.name << " " << c.index;
    EXPECT_EQ(item->Text, c.text) << c.name;
    EXPECT_EQ(item->KeyboardShortcut, c.shortcut) << c.name;
    EXPECT_EQ(item->AutoEnable, c.autoEnable) << c.name;
  }
  EXPECT_EQ(menu->Find("FileQuit")->ItemKind(), MenuItem::Kind::Quit);
  EXPECT_EQ(menu->Find("AppleAbout")->ItemKind(), MenuItem::Kind::About);
  EXPECT_EQ(menu->Child("UntitledMenu1")->Child("GameMenuSound")->Count(), 10);
}

namespace {
class MenuApp : public Application {
 public:
  std::function<void()> enable;

 protected:
  void Event_EnableMenuItems() override {
    if (enable) enable();
  }
};
}  // namespace

TEST(MenuUpdate, EveryItemStartsDisabledThenHandlersAndAutoEnable) {
  auto menu = Menu::Instance();
  MenuApp app;
  app.Register();
  app.SetMenuBar(menu);
  app.AddMenuHandler("AppleAbout", [](int32_t) { return true; });
  app.AddMenuHandler("HelpApp", [](int32_t) { return true; });
  app.AddMenuHandler("EditUndo", [](int32_t) { return true; });  // no AutoEnable: stays off
  app.enable = [&] {
    menu->Find("GameMenuSoundVol", 2)->Checked = true;  // marked, not enabled
    menu->Find("GameMenuSoundVol", 3)->Enabled = true;
  };
  for (const auto& item : {menu->Find("GameMenuStart"), menu->Find("EditCut")}) item->Enabled = true;

  app.UpdateMenus();
  const std::pair<const char*, bool> expected[] = {
      {"UntitledMenu1", true}, {"GameMenuColorG", true}, {"UntitledMenu3", true}, {"FileQuit", true},
      {"AppleAbout", true},    {"HelpApp", true},        {"EditUndo", false},     {"GameMenuStart", false},
      {"EditCut", false},      {"FileClose", false},
  };
  for (auto [name, enabled] : expected) EXPECT_EQ(menu->Find(name)->Enabled, enabled) << name;
  EXPECT_FALSE(menu->Find("GameMenuSoundVol", 2)->Enabled);
  EXPECT_TRUE(menu->Find("GameMenuSoundVol", 3)->Enabled);
  app.enable = nullptr;
  app.UpdateMenus();
  EXPECT_FALSE(menu->Find("GameMenuSoundVol", 3)->Enabled) << "nothing carries over between updates";
}

TEST(MenuUpdate, CommandsGoToTheFrontWindowThenTheApplication) {
  auto menu = Menu::Instance();
  MenuApp app;
  app.Register();
  app.SetMenuBar(menu);
  std::vector<std::string> calls;
  app.AddMenuHandler("GameMenuSoundVol", [&](int32_t index) {
    calls.push_back("app " + std::to_string(index));
    return true;
  });
  app.AddMenuHandler("HelpApp", [&](int32_t) {
    calls.push_back("app HelpApp");
    return true;
  });
  TestWindow window([](TestWindow&) {});
  window.AddMenuHandler("HelpApp", [&](int32_t) {
    calls.push_back("window HelpApp (not handled)");
    return false;
  });
  window.Show();
  app.enable = [&] { menu->Find("GameMenuSoundVol", 4)->Enabled = true; };
  app.UpdateMenus();

  EXPECT_TRUE(app.RunMenuCommand(*menu->Find("GameMenuSoundVol", 4)));
  EXPECT_FALSE(app.RunMenuCommand(*menu->Find("GameMenuSoundVol", 5))) << "disabled items do nothing";
  EXPECT_TRUE(app.RunMenuCommand(*menu->Find("HelpApp")));
  EXPECT_EQ(calls, (std::vector<std::string>{"app 4", "window HelpApp (not handled)", "app HelpApp"}));
}

TEST(MenuUpdate, ShortcutsActOnlyOnItemsTheUpdateEnables) {
  auto menu = Menu::Instance();
  MenuApp app;
  app.Register();
  app.SetMenuBar(menu);
  int starts = 0;
  bool startAllowed = false;
  app.enable = [&] { menu->Find("GameMenuStart")->Enabled = startAllowed; };
  TestWindow window([](TestWindow&) {});
  window.AddMenuHandler("GameMenuStart", [&](int32_t) { return ++starts > 0; });
  window.ShowExposed();

  auto* bar = window.TopWidget()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr) << "a window without a bar of its own shows the application's";
  ASSERT_EQ(bar->actions().size(), 4);
  EXPECT_EQ(bar->actions()[2]->text(), QString("ゲーム"));

  QTest::keyClick(window.TopWidget(), Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(starts, 0);
  startAllowed = true;
  QTest::keyClick(window.TopWidget(), Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(starts, 1);
}

TEST(MenuUpdate, AShortcutTakenByTheBarAfterItsMenuClosedFollowsTheUpdateOfThatMoment) {
  auto menu = Menu::Instance();
  MenuApp app;
  app.Register();
  app.SetMenuBar(menu);
  int starts = 0;
  bool startAllowed = true;
  app.enable = [&] { menu->Find("GameMenuStart")->Enabled = startAllowed; };
  TestWindow window([](TestWindow&) {});
  window.AddMenuHandler("GameMenuStart", [&](int32_t) { return ++starts > 0; });
  window.ShowExposed();
  auto* bar = window.TopWidget()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);

  // The Game menu opens and closes by Escape: the bar keeps the keyboard, and Qt itself now takes
  // Ctrl+T for the menu's entry.
  QAction* game = bar->actions()[2];
  bar->setActiveAction(game);
  ASSERT_TRUE(game->menu()->isVisible());
  QTest::keyClick(game->menu(), Qt::Key_Escape);
  ASSERT_FALSE(game->menu()->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), bar);

  startAllowed = false;
  QTest::keyClick(bar, Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(starts, 0) << "disabled since the menu showed";
  startAllowed = true;
  menu->Find("GameMenuStart")->Enabled = false;  // as an update with another window in front leaves it
  QTest::keyClick(bar, Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(starts, 1);
}
