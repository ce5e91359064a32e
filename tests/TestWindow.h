#pragma once
// A window for tests: the test says which controls it holds; Show() opens them.
#include <functional>

#include "framework/Window.h"

class TestWindow : public Window {
 public:
  explicit TestWindow(std::function<void(TestWindow&)> create, int width = 264, int height = 200)
      : create_(std::move(create)), width_(width), height_(height) {}

  template <typename T, typename... Args>
  T* Add(std::string name, Args&&... args) {
    return AddControl<T>(std::move(name), std::forward<Args>(args)...);
  }

 protected:
  void Layout() override { SetSize(width_, height_); }
  void CreateControls() override { create_(*this); }

 private:
  std::function<void(TestWindow&)> create_;
  int width_;
  int height_;
};
