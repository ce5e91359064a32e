#pragma once
// The program's one menu bar: File, Edit, Game (with the board colour and sound volume
// submenus) and help. It carries no behaviour: commands go by item name to the handlers that
// the application and the windows register.
#include <memory>

#include "framework/MenuItem.h"

class Menu : public MenuBar {
 public:
  Menu();

  // The shared instance, built at the first call; Release drops it at shut-down.
  static std::shared_ptr<Menu> Instance();
  static void Release();

  void Untitled1();  // File
  void Untitled2();  // Edit
  void Untitled3();  // Game
  void Untitled4();  // help
};
