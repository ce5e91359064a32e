#pragma once
// The application object: one per program, registered with the framework.
//
// Run order: the application's Open, then every window made before Run opens (its controls in
// creation order, then the window's own Open), then the event loop. Quitting (the Quit command,
// or the last window closing while AutoQuit is on) delivers Close before the loop returns.
#include <memory>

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
  // Delivers Close and ends the event loop (once).
  void Quit();

  // The application's resource file, or nullptr when it is missing (tried again at each call
  // until it opens).
  std::shared_ptr<class ResourceFork> ResourceFork();

 protected:
  virtual void Event_Open() {}
  virtual void Event_Close() {}

 private:
  std::shared_ptr<class ResourceFork> resourceFork_;
  bool quitting_ = false;
};
