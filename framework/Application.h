#pragma once
// The application object: one per program, registered with the framework.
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

  // The application's resource file, or nullptr when it is missing (tried again at each call
  // until it opens).
  std::shared_ptr<class ResourceFork> ResourceFork();

 private:
  std::shared_ptr<class ResourceFork> resourceFork_;
};
