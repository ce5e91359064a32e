/*
 * Builds the program's single menu bar from item names, texts, flags and shortcuts. The
 * constructor calls Untitled1 to Untitled4 in turn, and each appends one title to the bar and then
 * fills it, finding the title again by name through Child. Shared keeps the instance in a
 * function-local static, so Instance builds it lazily and Release drops it. Items that share a
 * name, GameMenuColor and GameMenuSoundVol, are told apart by their Index, and that index is what
 * the registered handlers receive.
 */
#include "app/Menu.h"

#include <string>

namespace {
// Instance and Release both act on the same pointer through this reference, so whatever one sets
// the other sees.
std::shared_ptr<Menu>& Shared() {
  static std::shared_ptr<Menu> menu;
  return menu;
}

// A menu title on the bar.
void AddMenu(MenuItem& bar, const char* name, const char* text) {
  auto title = std::make_shared<MenuItem>();
  title->Name = name;
  title->AutoEnable = true;
  title->Text = text;
  title->KeyboardShortcut = "";
  bar.Append(title);
}

// A negative index leaves the item's own default Index alone. T lets callers build the
// QuitMenuItem and AppleMenuItem subclasses with the same setup.
template <typename T = MenuItem>
std::shared_ptr<T> MakeItem(const char* name, bool autoEnable, const char* text, int32_t index = -1) {
  auto item = std::make_shared<T>();
  item->Name = name;
  item->AutoEnable = autoEnable;
  if (index >= 0) item->Index = index;
  item->Text = text;
  return item;
}

// A command item with its shortcut ("" for none).
template <typename T = MenuItem>
void AddCommand(MenuItem& parent, const char* name, bool autoEnable, const char* text, const char* shortcut,
                int32_t index = -1) {
  auto item = MakeItem<T>(name, autoEnable, text, index);
  item->KeyboardShortcut = shortcut;
  parent.Append(item);
}

// Separators and submenu holders keep the default (no) shortcut.
void AddPlain(MenuItem& parent, const char* name, const char* text) { parent.Append(MakeItem(name, true, text)); }
}  // namespace

// The order of these calls sets the order of the titles on the bar.
Menu::Menu() {
  Untitled1();
  Untitled2();
  Untitled3();
  Untitled4();
}

std::shared_ptr<Menu> Menu::Instance() {
  // After a Release, the next call here builds a fresh bar.
  if (!Shared()) Shared() = std::make_shared<Menu>();
  return Shared();
}

void Menu::Release() { Shared() = nullptr; }

void Menu::Untitled1() {
  AddMenu(*this, "UntitledMenu6", "ファイル");
  // Child can find the title only because AddMenu has already appended it, so each title must be
  // added before its items.
  AddCommand(*Child("UntitledMenu6"), "FileClose", false, "閉じる", "Cmd+W");
  AddPlain(*Child("UntitledMenu6"), "UntitledMenu7", "-");
  AddCommand<QuitMenuItem>(*Child("UntitledMenu6"), "FileQuit", true, "終了", "Cmd+Q");
}

void Menu::Untitled2() {
  AddMenu(*this, "UntitledMenu4", "編集");
  AddCommand(*Child("UntitledMenu4"), "EditUndo", false, "取り消し", "Cmd+Z");
  AddPlain(*Child("UntitledMenu4"), "UntitledMenu5", "-");
  AddCommand(*Child("UntitledMenu4"), "EditCut", false, "カット", "Cmd+X");
  AddCommand(*Child("UntitledMenu4"), "EditCopy", false, "コピー", "Cmd+C");
  AddCommand(*Child("UntitledMenu4"), "EditPaste", false, "ペースト", "Cmd+V");
  AddCommand(*Child("UntitledMenu4"), "EditClear", false, "消去", "");
}

void Menu::Untitled3() {
  AddMenu(*this, "UntitledMenu1", "ゲーム");
  // The colour and sound holders are appended to this title first; their items are then appended
  // by looking the holders up by name.
  MenuItem& game = *Child("UntitledMenu1");
  AddCommand(game, "GameMenuStart", false, "開始", "Cmd+T");
  AddCommand(game, "GameMenuRetry", false, "再挑戦", "Cmd+R");
  AddCommand(game, "GameMenuReset", false, "揃える", "");
  AddPlain(game, "UntitledMenu3", "-");
  AddPlain(game, "GameMenuColorG", "盤の色");
  // Both colour items are named GameMenuColor, with indexes 0 and 1, which are the values
  // SetCellColor accepts.
  AddCommand(*Child("UntitledMenu1")->Child("GameMenuColorG"), "GameMenuColor", false, "１（標準）", "", 0);
  AddCommand(*Child("UntitledMenu1")->Child("GameMenuColorG"), "GameMenuColor", false, "２", "", 1);
  AddPlain(game, "UntitledMenu2", "-");
  AddPlain(game, "GameMenuSound", "効果音");
  // Nine volume levels, loudest (nine squares) first, then mute.
  for (int32_t index = 0; index <= 8; ++index) {
    std::string squares;
    // The square count is 9 - index: index 0 gives nine squares and index 8 gives one.
    for (int32_t n = 9 - index; n > 0; --n) squares += "■";
    AddCommand(*Child("UntitledMenu1")->Child("GameMenuSound"), "GameMenuSoundVol", false, squares.c_str(), "",
               index);
  }
  // Index 9 follows the eight steps as mute, so the volume item indexes run 0 to 9.
  AddCommand(*Child("UntitledMenu1")->Child("GameMenuSound"), "GameMenuSoundVol", false, "消音", "", 9);
}

void Menu::Untitled4() {
  AddMenu(*this, "UntitledMenu0", "help");
  AddCommand<AppleMenuItem>(*Child("UntitledMenu0"), "AppleAbout", true, "Zorvaneについて...", "");
  AddCommand(*Child("UntitledMenu0"), "HelpApp", true, "Zorvaneの説明...", "");
}
