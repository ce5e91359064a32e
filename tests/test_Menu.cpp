// The menu bar's table and the enabling rule of the menu update.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

#include "TestWindow.h"
#include "app/Menu.h"
#include "framework/Application.h"

namespace {
// Counts every descendant but not the item itself, since each child adds 1 plus its own subtree;
// on the bar this gives 34, one per table row.
int CountItems(const MenuItem& item) {
  int count = 0;
  for (const auto& child : item.Children()) count += 1 + CountItems(*child);
  return count;
}

// Appends the whole glyph literal n times, so the result holds n glyphs, not n bytes; the volume
// rows use 9 down to 1, so index 0 is the longest.
std::string Squares(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "■";
  return s;
}

// One row of the bar in build order, which is also the order on screen.
struct Row {
  // Compared with the name Walk passes down, so a nested row names its holder's Name.
  const char* parent;  // "bar" for a menu on the bar
  int position;        // among the parent's items, from 0
  const char* name;
  // Compared with KindOf's result, which calls a command with children "menu" and gives separators
  // ("-" text) "item".
  const char* kind;  // "menu" (title or submenu holder), "item", "quit", "about"
  std::string text;
  const char* shortcut;
  // After an update, the items with true here are enabled even with no enabling code; a handler
  // alone does not enable an item, as EditUndo shows.
  bool autoEnable;
  // Items in a family share one Name and are told apart by this value through Find(name, index).
  int index;  // -1: not a family member
};

// Built once on first call; rows follow Walk's depth-first order, so a holder's row comes right
// before its children's rows.
const std::vector<Row>& Table() {
  static const std::vector<Row> rows = {
      {"bar", 0, "UntitledMenu6", "menu", "ファイル", "", true, -1},
      {"UntitledMenu6", 0, "FileClose", "item", "閉じる", "Cmd+W", false, -1},
      {"UntitledMenu6", 1, "UntitledMenu7", "item", "-", "", true, -1},
      {"UntitledMenu6", 2, "FileQuit", "quit", "終了", "Cmd+Q", true, -1},
      {"bar", 1, "UntitledMenu4", "menu", "編集", "", true, -1},
      {"UntitledMenu4", 0, "EditUndo", "item", "取り消し", "Cmd+Z", false, -1},
      {"UntitledMenu4", 1, "UntitledMenu5", "item", "-", "", true, -1},
      {"UntitledMenu4", 2, "EditCut", "item", "カット", "Cmd+X", false, -1},
      {"UntitledMenu4", 3, "EditCopy", "item", "コピー", "Cmd+C", false, -1},
      {"UntitledMenu4", 4, "EditPaste", "item", "ペースト", "Cmd+V", false, -1},
      {"UntitledMenu4", 5, "EditClear", "item", "消去", "", false, -1},
      {"bar", 2, "UntitledMenu1", "menu", "ゲーム", "", true, -1},
      {"UntitledMenu1", 0, "GameMenuStart", "item", "開始", "Cmd+T", false, -1},
      {"UntitledMenu1", 1, "GameMenuRetry", "item", "再挑戦", "Cmd+R", false, -1},
      {"UntitledMenu1", 2, "GameMenuReset", "item", "揃える", "", false, -1},
      {"UntitledMenu1", 3, "UntitledMenu3", "item", "-", "", true, -1},
      {"UntitledMenu1", 4, "GameMenuColorG", "menu", "盤の色", "", true, -1},
      {"GameMenuColorG", 0, "GameMenuColor", "item", "\uFF11\uFF08標準\uFF09", "", false, 0},
      {"GameMenuColorG", 1, "GameMenuColor", "item", "\uFF12", "", false, 1},
      {"UntitledMenu1", 5, "UntitledMenu2", "item", "-", "", true, -1},
      {"UntitledMenu1", 6, "GameMenuSound", "menu", "効果音", "", true, -1},
      {"GameMenuSound", 0, "GameMenuSoundVol", "item", Squares(9), "", false, 0},
      {"GameMenuSound", 1, "GameMenuSoundVol", "item", Squares(8), "", false, 1},
      {"GameMenuSound", 2, "GameMenuSoundVol", "item", Squares(7), "", false, 2},
      {"GameMenuSound", 3, "GameMenuSoundVol", "item", Squares(6), "", false, 3},
      {"GameMenuSound", 4, "GameMenuSoundVol", "item", Squares(5), "", false, 4},
      {"GameMenuSound", 5, "GameMenuSoundVol", "item", Squares(4), "", false, 5},
      {"GameMenuSound", 6, "GameMenuSoundVol", "item", Squares(3), "", false, 6},
      {"GameMenuSound", 7, "GameMenuSoundVol", "item", Squares(2), "", false, 7},
      {"GameMenuSound", 8, "GameMenuSoundVol", "item", Squares(1), "", false, 8},
      {"GameMenuSound", 9, "GameMenuSoundVol", "item", "消音", "", false, 9},
      {"bar", 3, "UntitledMenu0", "menu", "help", "", true, -1},
      {"UntitledMenu0", 0, "AppleAbout", "about", "Zorvaneについて...", "", true, -1},
      {"UntitledMenu0", 1, "HelpApp", "item", "Zorvaneの説明...", "", true, -1},
  };
  return rows;
}

// Only Command items are split, by whether they hold children, so GameMenuColorG reports "menu"
// and a leaf reports "item"; "?" is reached only for a kind outside these three.
const char* KindOf(const MenuItem& item) {
  switch (item.ItemKind()) {
    case MenuItem::Kind::Quit:
      return "quit";
    case MenuItem::Kind::About:
      return "about";
    case MenuItem::Kind::Command:
      return item.Count() > 0 ? "menu" : "item";
  }
  return "?";
}

// The bar's items in build order, each with its parent's name and its position there.
void Walk(const MenuItem& parent, const std::string& parentName,
          std::vector<std::tuple<std::string, int, const MenuItem*>>& out) {
  // Pushes each item before recursing into it, giving the pre-order that the table's rows follow.
  for (int position = 0; position < parent.Count(); ++position) {
    const MenuItem& item = *parent.Children()[position];
    out.emplace_back(parentName, position, &item);
    Walk(item, item.Name, out);
  }
}
}  // namespace

// Instance hands back the same bar on every call; Find gives nullptr for a name not in the bar.
TEST(Menu, OneSharedBarWithTheWholeTable) {
  auto menu = Menu::Instance();
  EXPECT_EQ(Menu::Instance(), menu);
  EXPECT_EQ(CountItems(*menu), 34);
  EXPECT_EQ(menu->Count(), 4);
  EXPECT_EQ(menu->Find("UntitledMenu8"), nullptr);

  std::vector<std::tuple<std::string, int, const MenuItem*>> items;
  Walk(*menu, "bar", items);
  // ASSERT, not EXPECT, so Table()[i] below stays in range.
  ASSERT_EQ(items.size(), Table().size());
  for (size_t i = 0; i < items.size(); ++i) {
    const Row& row = Table()[i];
    const auto& [parent, position, item] = items[i];
    SCOPED_TRACE("row " + std::to_string(i + 1) + " " + row.name);
    EXPECT_EQ(parent, row.parent);
    EXPECT_EQ(position, row.position);
    EXPECT_EQ(item->Name, row.name);
    EXPECT_STREQ(KindOf(*item), row.kind);
    EXPECT_EQ(item->Text, row.text);
    EXPECT_EQ(item->KeyboardShortcut, row.shortcut);
    EXPECT_EQ(item->AutoEnable, row.autoEnable);
    EXPECT_EQ(item->Index, row.index);
    // The lookups by name (and index) that the handlers use find this very item.
    EXPECT_EQ(menu->Find(row.name, row.index).get(), item);
  }
}

namespace {
// Lets each test set what the update's enabling step does; with no function set, that step does
// nothing.
class MenuApp : public Application {
 public:
  std::function<void()> enable;

 protected:
  void Event_EnableMenuItems() override {
    if (enable) enable();
  }
};
}  // namespace

// The update first clears what came before it: GameMenuStart and EditCut, enabled by hand below,
// end disabled.
TEST(MenuUpdate, EveryItemStartsDisabledThenHandlersAndAutoEnable) {
  auto menu = Menu::Instance();
  MenuApp app;
  app.Register();
  app.SetMenuBar(menu);
  app.AddMenuHandler("AppleAbout", [](int32_t) { return true; });
  app.AddMenuHandler("HelpApp", [](int32_t) { return true; });
  app.AddMenuHandler("EditUndo", [](int32_t) { return true; });  // no AutoEnable: stays off
  app.enable = [&] {
    // Checked does not enable, so index 2 stays disabled while index 3 stays enabled.
    menu->Find("GameMenuSoundVol", 2)->Checked = true;  // marked, not enabled
    menu->Find("GameMenuSoundVol", 3)->Enabled = true;
  };
  for (const auto& item : {menu->Find("GameMenuStart"), menu->Find("EditCut")}) item->Enabled = true;

  // Leaves enabled only the AutoEnable items and what the hook enabled; FileClose has neither and
  // stays off.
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
  // With the hook cleared, index 3 is disabled again.
  app.UpdateMenus();
  EXPECT_FALSE(menu->Find("GameMenuSoundVol", 3)->Enabled) << "nothing carries over between updates";
}

// The front window's handler runs first; when it returns false, the application's handler runs. A
// family handler gets the item's Index, here 4.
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
  // Only index 4 is enabled, so index 5 below returns false and calls no handler at all.
  app.enable = [&] { menu->Find("GameMenuSoundVol", 4)->Enabled = true; };
  app.UpdateMenus();

  EXPECT_TRUE(app.RunMenuCommand(*menu->Find("GameMenuSoundVol", 4)));
  EXPECT_FALSE(app.RunMenuCommand(*menu->Find("GameMenuSoundVol", 5))) << "disabled items do nothing";
  EXPECT_TRUE(app.RunMenuCommand(*menu->Find("HelpApp")));
  EXPECT_EQ(calls, (std::vector<std::string>{"app 4", "window HelpApp (not handled)", "app HelpApp"}));
}

// Ctrl+T reaches GameMenuStart (table shortcut "Cmd+T") only while the update enables it. The
// handler always returns true, since ++starts is at least 1.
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

  // The window has no bar of its own, so the application's bar is looked up under its top widget:
  // 4 titles, the third being the Game menu.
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
  // Opening the menu runs an update, so the Enabled flag reflects startAllowed at that moment.
  bar->setActiveAction(game);
  ASSERT_TRUE(game->menu()->isVisible());
  QTest::keyClick(game->menu(), Qt::Key_Escape);
  ASSERT_FALSE(game->menu()->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), bar);

  startAllowed = false;
  QTest::keyClick(bar, Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(starts, 0) << "disabled since the menu showed";
  startAllowed = true;
  // The click still starts: the shortcut follows a fresh update with startAllowed true, not this
  // stale flag.
  menu->Find("GameMenuStart")->Enabled = false;  // as an update with another window in front leaves it
  QTest::keyClick(bar, Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(starts, 1);
}
