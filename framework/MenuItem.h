#pragma once
// The menu model: one tree of items that the application and every window showing a menu bar
// share. Commands are routed by item Name (and Index for a family of items sharing a name) to
// the handlers that the application and the windows register.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MenuItem {
 public:
  // What the item does by itself, apart from registered handlers.
  enum class Kind { Command, Quit, About };

  explicit MenuItem(Kind kind = Kind::Command) : kind_(kind) {}
  virtual ~MenuItem() = default;
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  std::string Name;
  // What the user sees; "-" makes the item a separator.
  std::string Text;
  // "Cmd+" and one capital letter (Ctrl on Linux), or empty for none.
  std::string KeyboardShortcut;
  // Enabled at every menu update when the framework serves the item or a handler is registered.
  bool AutoEnable = true;
  // Member number inside a family sharing one Name; -1 when not set.
  int32_t Index = -1;
  bool Enabled = true;
  bool Checked = false;

  Kind ItemKind() const { return kind_; }
  bool IsSeparator() const { return Text == "-"; }

  void Append(std::shared_ptr<MenuItem> item);
  // The direct child of that name, or nullptr.
  std::shared_ptr<MenuItem> Child(const std::string& name) const;
  // The item of that name anywhere below this one (with that index unless index is -1), or nullptr.
  std::shared_ptr<MenuItem> Find(const std::string& name, int32_t index = -1) const;

  const std::vector<std::shared_ptr<MenuItem>>& Children() const { return children_; }
  int32_t Count() const { return static_cast<int32_t>(children_.size()); }

 private:
  Kind kind_;
  std::vector<std::shared_ptr<MenuItem>> children_;
};

// A menu item whose own action quits the application.
class QuitMenuItem : public MenuItem {
 public:
  QuitMenuItem() : MenuItem(Kind::Quit) {}
};

// A menu item for the About command.
class AppleMenuItem : public MenuItem {
 public:
  AppleMenuItem() : MenuItem(Kind::About) {}
};

// A menu item whose children are the menus of a bar.
class MenuBar : public MenuItem {};
