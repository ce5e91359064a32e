#pragma once
// The framework's start-up and event loop.
#include <memory>

class EventLoop {
 public:
  // Initialises the framework with the process arguments.
  EventLoop(int& argc, char** argv);
  ~EventLoop();
  // Runs until the application quits; returns its exit status.
  int Run();

 private:
  struct Data;
  std::unique_ptr<Data> data_;
};
