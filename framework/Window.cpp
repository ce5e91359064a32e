#include "framework/Window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "framework/Canvas.h"
#include "framework/Dispatch.h"
#include "framework/Picture.h"

// The window's content area: paints the backdrop behind the controls.
class Window::Content : public QWidget {
 public:
  explicit Content(Window& window) : window_(window) { setAutoFillBackground(true); }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!window_.backdrop_) return;
    QPainter painter(this);
    painter.drawImage(0, 0, window_.backdrop_->ImageForDrawing());
  }

 private:
  Window& window_;
};

// The top-level widget: routes keys and closing to the window.
class Window::Shell : public QMainWindow {
 public:
  explicit Shell(Window& window) : window_(window) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const std::string key = event->text().toStdString();
    bool handled = false;
    if (!key.empty()) framework_internal::Dispatch([&] { handled = window_.Event_KeyDown(key); });
    if (!handled) QMainWindow::keyPressEvent(event);
  }

  void closeEvent(QCloseEvent* event) override {
    if (window_.CloseRequested()) {
      event->accept();
    } else {
      event->ignore();
    }
  }

 private:
  Window& window_;
};

namespace {
std::vector<Window*>& Windows() {
  static std::vector<Window*> windows;
  return windows;
}
std::vector<Window*>& Unopened() {
  static std::vector<Window*> windows;
  return windows;
}
void Forget(std::vector<Window*>& windows, Window* window) {
  windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}
}  // namespace

Window::Window() : shell_(std::make_unique<Shell>(*this)) {
  content_ = new Content(*this);
  shell_->setCentralWidget(content_);
  Unopened().push_back(this);
}

Window::~Window() {
  Forget(Windows(), this);
  Forget(Unopened(), this);
  controls_.clear();
}

void Window::SetTitle(const std::string& title) {
  title_ = title;
  shell_->setWindowTitle(QString::fromStdString(title));
}

void Window::SetSize(int32_t width, int32_t height) { content_->setFixedSize(width, height); }
int32_t Window::Width() const { return content_->width(); }
int32_t Window::Height() const { return content_->height(); }

void Window::SetBackdrop(std::shared_ptr<Picture> backdrop) {
  backdrop_ = std::move(backdrop);
  content_->update();
}

void Window::SetBackColor(Color color) {
  QPalette palette = content_->palette();
  palette.setColor(QPalette::Window, QColor(color.Red, color.Green, color.Blue));
  content_->setPalette(palette);
}

void Window::Build() {
  built_ = true;
  Forget(Unopened(), this);
  framework_internal::Dispatch([&] {
    Layout();
    CreateControls();
    AddMenuHandlers();
  });
  for (auto& control : controls_) control->OpenControl();
  open_ = true;
  Windows().insert(Windows().begin(), this);
  framework_internal::Dispatch([&] { Event_Open(); });
}

void Window::Show() {
  if (!built_) Build();
  if (!open_) return;
  shell_->show();
  shell_->raise();
  shell_->activateWindow();
  Forget(Windows(), this);
  Windows().insert(Windows().begin(), this);
}

bool Window::CloseRequested() {
  if (!open_) return true;
  bool refused = false;
  framework_internal::Dispatch([&] { refused = Event_CancelClose(); });
  if (refused) return false;
  open_ = false;
  Forget(Windows(), this);
  framework_internal::Dispatch([&] { Event_Close(); });
  return true;
}

void Window::Close() {
  if (shell_->isVisible()) {
    shell_->close();
  } else {
    CloseRequested();
  }
}

void Window::UpdateNow() {
  for (auto& control : controls_) {
    auto* canvas = dynamic_cast<Canvas*>(control.get());
    if (canvas && canvas->RepaintPending()) canvas->Widget()->repaint();
  }
}

Control* Window::FindControl(const std::string& name) const {
  for (const auto& control : controls_) {
    if (control->Name() == name) return control.get();
  }
  return nullptr;
}

std::vector<Window*> Window::OpenWindows() { return Windows(); }
std::vector<Window*> Window::UnopenedWindows() { return Unopened(); }

QWidget* Window::ContentWidget() const { return content_; }
QWidget* Window::TopWidget() const { return shell_.get(); }
