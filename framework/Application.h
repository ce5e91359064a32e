#pragma once
// The application object: one per program, registered with the framework.
//
// Run order: the application's Open, then every window made before Run opens (its controls in
// creation order, then the window's own Open), then the event loop. Quitting (the Quit command,
// or the last window closing while AutoQuit is on) delivers Close before the loop returns.
#include <memory>
#include <string>

#include "framework/MenuHandlers.h"

class MenuBar;
class MenuItem;
class QObject;
class ResourceFork;

class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The registered application object, or nullptr before one is registered.
  static Application* Current();
  // Makes this object the application; the last one registered wins.
  void Register();

  // Quit when the last window closes.
  bool AutoQuit = false;
  // The framework's busy cursor during long handlers; the Linux desktop shows none, so this
  // only records the wish.
  bool AutomaticBusyCursor = true;

  // Runs the application until it quits; returns the exit status.
  int Run();
  // Closes every window (each may refuse, which cancels the quit), then delivers Close and ends
  // the event loop.
  void Quit();

  // The application's menu bar, shared by the windows that show one.
  void SetMenuBar(std::shared_ptr<class MenuBar> bar) { menuBar_ = std::move(bar); }
  const std::shared_ptr<class MenuBar>& MenuBar() const { return menuBar_; }
  // Menu handlers of the application, by item name; they answer whichever window is in front.
  void AddMenuHandler(const std::string& name, MenuHandlers::Handler handler) { menuHandlers_.Add(name, std::move(handler)); }

  // The menu update: every item disabled, then the application's and the front window's
  // Event_EnableMenuItems, then the AutoEnable items that the framework serves or that have a
  // registered handler. Runs before a menu shows and before a shortcut is acted on.
  void UpdateMenus();
  // Carries out the command of a menu item if it is enabled: the front window's handler first,
  // then the application's; a quit item quits when no handler took it. True when handled.
  bool RunMenuCommand(const MenuItem& item);

  // The application's resource file, or nullptr when it is missing (tried again at each call
  // until it opens).
  std::shared_ptr<class ResourceFork> ResourceFork();

 protected:
  virtual void Event_Open() {}
  virtual void Event_Close() {}
  virtual void Event_EnableMenuItems() {}

 private:
  std::shared_ptr<class MenuBar> menuBar_;
  MenuHandlers menuHandlers_;
  std::shared_ptr<class ResourceFork> resourceFork_;
  bool quitting_ = false;
  // The context of this object's hooks on Qt's application, which outlives it: destroying it
  // with this object disconnects them.
  std::unique_ptr<QObject> qtHooks_;
};
