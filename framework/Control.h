#pragma once
// A control placed on a window: a name, a position in the window and a size.
#include <cstdint>
#include <string>

class QWidget;
class Window;

class Control {
 public:
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  class Window& Window() const { return window_; }

  int32_t Left() const;
  int32_t Top() const;
  int32_t Width() const;
  int32_t Height() const;
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);

  // Framework use.
  QWidget* Widget() const { return widget_; }

 protected:
  Control(class Window& window, std::string name);
  // Framework use: the widget that shows this control, made by the subclass's constructor.
  void SetWidget(QWidget* widget);

 private:
  friend class Window;
  // Raised once when the window opens, in creation order.
  virtual void OpenControl() = 0;

  class Window& window_;
  std::string name_;
  QWidget* widget_ = nullptr;
};
