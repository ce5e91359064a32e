#pragma once
// A real window on the offscreen platform that hosts the controls a test makes, and small
// picture helpers for such tests.
#include <QImage>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

#include "framework/Color.h"
#include "framework/Control.h"
#include "framework/Graphics.h"
#include "framework/Picture.h"
#include "framework/Window.h"

class TestWindow : public Window {
 public:
  // createControls runs as the window's CreateControls hook, when the window is first shown.
  TestWindow(int32_t width, int32_t height, std::function<void(TestWindow&)> createControls)
      : createControls_(std::move(createControls)) {
    SetSize(width, height);
  }
  explicit TestWindow(std::function<void(TestWindow&)> createControls)
      : TestWindow(264, 200, std::move(createControls)) {}

  using Window::AddControl;

  template <typename T, typename... Args>
  T* Add(std::string name, Args&&... args) {
    return AddControl<T>(std::move(name), std::forward<Args>(args)...);
  }

  // Builds, opens and shows the window, ready for pointer events.
  void ShowExposed() {
    Show();
    static_cast<void>(QTest::qWaitForWindowExposed(TopWidget()));
  }

 protected:
  void CreateControls() override { createControls_(*this); }

 private:
  std::function<void(TestWindow&)> createControls_;
};

// A picture filled with one colour.
inline std::shared_ptr<Picture> SolidPicture(int32_t width, int32_t height, Color color, int32_t depth = 32) {
  auto picture = Picture::Create(width, height, depth);
  picture->Graphics()->ForeColor = color;
  picture->Graphics()->FillRect(0, 0, width, height);
  return picture;
}

// What the control shows on screen, through a real paint of its widget.
inline QImage Screen(const Control& control) { return control.Widget()->grab().toImage(); }

inline Color ColorAt(const QImage& image, int x, int y) {
  const QColor c = image.pixelColor(x, y);
  return RGB(c.red(), c.green(), c.blue());
}
