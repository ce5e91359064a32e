/*
 * Backs each Window with a Qt main window (Shell) whose central widget (Content) carries the
 * window's size, and routes keys, presses, activation and close requests into the window's virtual
 * handlers through Dispatch. Two file-level lists hold the state shared by all windows: the open
 * windows, front-most first, and the windows made but not yet built. Show's first call builds a
 * window and moves it from the second list to the first. Activation brings it to the front,
 * closing drops it from the open list, and destruction drops it from both. Every close path runs
 * through CloseRequested, which lets the window refuse, ends its modal loop and queues the
 * deletion of a framework-owned window.
 */
#include "framework/Window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "framework/Application.h"
#include "framework/Canvas.h"
#include "framework/Dispatch.h"
#include "framework/MenuBarView.h"
#include "framework/MenuItem.h"
#include "framework/Picture.h"

// The window's content area: paints the backdrop behind the controls and takes the presses
// that no control takes.
class Window::Content : public QWidget {
 public:
  explicit Content(Window& window) : window_(window) {}

 protected:
  // Without a backdrop nothing is painted here, so only the palette fill from SetHasBackColor
  // shows; a backdrop is drawn unscaled from the top-left corner.
  void paintEvent(QPaintEvent*) override {
    if (!window_.backdrop_) return;
    QPainter painter(this);
    painter.drawImage(0, 0, window_.backdrop_->ImageForDrawing());
  }

  // The result of Event_MouseDown is dropped, and the base class never sees the press.
  void mousePressEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    framework_internal::Dispatch([&] { window_.Event_MouseDown(at.x(), at.y()); });
  }

 private:
  Window& window_;
};

namespace {
// The text of a key as the program receives it: the typed characters, the classic control codes
// for the arrow keys (28 to 31), 16 for another key that types nothing; empty for a lone modifier.
// A digit key, on the main row or the keypad, gives its digit whatever the modifiers: with Ctrl
// held, X11 types control codes instead (Ctrl+5 types 29), and the board acts on the digit.
std::string KeyText(const QKeyEvent& event) {
  const int key = event.key();
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return std::string(1, static_cast<char>('0' + (key - Qt::Key_0)));
  const std::string typed = event.text().toStdString();
  if (!typed.empty()) return typed;
  // Reached only when the key typed no text, as for an arrow key or a lone modifier.
  switch (key) {
    case Qt::Key_Left:
      return "\x1C";
    case Qt::Key_Right:
      return "\x1D";
    case Qt::Key_Up:
      return "\x1E";
    case Qt::Key_Down:
      return "\x1F";
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_unknown:
      return "";
    default:
      return "\x10";
  }
}
}  // namespace

// The top-level widget: routes keys, menu shortcuts, activation and closing to the window.
class Window::Shell : public QMainWindow {
 public:
  explicit Shell(Window& window) : window_(window) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const auto modifiers = event->modifiers();
    const int key = event->key();
    // Ctrl with a letter but without Alt first goes to the shown menu bar as the upper-case
    // letter, e.g. Ctrl+S gives 'S'; when the menu bar runs an item the key stops here.
    if (modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier) && key >= Qt::Key_A &&
        key <= Qt::Key_Z) {
      if (const auto bar = window_.ShownMenuBar()) {
        if (framework_internal::RunMenuShortcut(*bar, static_cast<char>('A' + (key - Qt::Key_A)))) return;
      }
    }
    const std::string text = KeyText(*event);
    bool handled = false;
    // Keys with empty text, such as a lone Shift, never reach Event_KeyDown; a key the window
    // leaves unhandled goes on to QMainWindow for Qt's own handling.
    if (!text.empty()) framework_internal::Dispatch([&] { handled = window_.Event_KeyDown(text); });
    if (!handled) QMainWindow::keyPressEvent(event);
  }

  void changeEvent(QEvent* event) override {
    // Keeps the open list in step with the user: the window that becomes active moves to its
    // front.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) window_.BringToFront();
    QMainWindow::changeEvent(event);
  }

  void closeEvent(QCloseEvent* event) override {
    // Ignoring the event keeps the window shown when its handler refuses to close.
    if (window_.CloseRequested(false)) {
      event->accept();
    } else {
      event->ignore();
    }
  }

 private:
  Window& window_;
};

namespace {
// Function-local statics, so each list exists at its first use, whatever order static objects are
// made in.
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

// setCentralWidget gives the shell ownership of Content, so content_ stays a plain pointer and is
// deleted along with the shell.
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

void Window::SetHasBackColor(bool has) { content_->setAutoFillBackground(has); }

void Window::SetBackColor(Color color) {
  QPalette palette = content_->palette();
  palette.setColor(QPalette::Window, QColor(color.Red, color.Green, color.Blue));
  content_->setPalette(palette);
}

void Window::SetResizeable(bool resizeable) {
  if (resizeable) {
    content_->setMinimumSize(0, 0);
    content_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    // Freezes the current content size; turning resizeable back on lifts both bounds.
    content_->setFixedSize(content_->size());
  }
  // The frame follows: a fixed window's minimum and maximum are its size, menu bar included.
  shell_->layout()->setSizeConstraint(resizeable ? QLayout::SetDefaultConstraint : QLayout::SetFixedSize);
}

void Window::SetTitleBarButtons(bool close, bool minimize, bool maximize) {
  // CustomizeWindowHint removes the platform's default buttons, so only the requested ones appear;
  // all three false leaves a title bar with no buttons.
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (close) flags |= Qt::WindowCloseButtonHint;
  if (minimize) flags |= Qt::WindowMinimizeButtonHint;
  if (maximize) flags |= Qt::WindowMaximizeButtonHint;
  shell_->setWindowFlags(flags);
}

void Window::SetPlacement(int32_t placement) { placement_ = placement; }

Window::Rect Window::FrameBounds() const {
  const QRect frame = shell_->frameGeometry();
  return {frame.x(), frame.y(), frame.width(), frame.height()};
}

void Window::MoveFrameTo(int32_t left, int32_t top) { shell_->move(left, top); }

Window::Rect Window::ScreenAvailableBounds() const {
  const QScreen* screen = shell_->screen();
  // A shell not yet on a screen falls back to the primary screen; with no screen at all the result
  // is all zeros.
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect();
  return {area.x(), area.y(), area.width(), area.height()};
}

void Window::SetMenuBar(std::shared_ptr<class MenuBar> bar) { menuBar_ = std::move(bar); }

void Window::SetMenuBarVisible(bool visible) { menuBarVisible_ = visible; }

// A hidden menu bar overrides both sources; otherwise the window's own bar, else the
// application's, else nullptr.
std::shared_ptr<class MenuBar> Window::ShownMenuBar() const {
  if (!menuBarVisible_) return nullptr;
  if (menuBar_) return menuBar_;
  Application* app = Application::Current();
  return app ? app->MenuBar() : nullptr;
}

void Window::BringToFront() {
  // A closed window is never put back in the open list; an open one is removed and reinserted at
  // index 0.
  if (!open_) return;
  Forget(Windows(), this);
  Windows().insert(Windows().begin(), this);
}

void Window::Place() {
  // Place runs before this window joins the open list, so front is the window that was in front
  // before it opened. Placement 1 with no other open window falls back to the main screen, as
  // placement 2 does.
  Window* front = Windows().empty() || Windows().front() == this ? nullptr : Windows().front();
  QRect area;
  if (placement_ == 1 && front) {
    area = front->shell_->frameGeometry();
  } else if (placement_ == 1 || placement_ == 2) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry();
  }
  // Centres the frame's size hint on the area: an area of 0,0 1920x1040 has centre 959,519, so a
  // 400x300 hint moves the top-left to 759,369. Placement 0 leaves the area invalid, and the
  // platform places the window.
  if (area.isValid()) {
    const QSize size = shell_->sizeHint();
    shell_->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
  }
}

void Window::Build() {
  // built_ is set first, so a Show called from inside the hooks does not build the window a second
  // time.
  built_ = true;
  Forget(Unopened(), this);
  framework_internal::Dispatch([&] {
    Layout();
    CreateControls();
    AddMenuHandlers();
  });
  if (const auto bar = ShownMenuBar()) shell_->setMenuBar(framework_internal::MakeMenuBarView(bar));
  // The window fits its content and menu bar; left to itself, Qt makes a window at least 200 x 100.
  shell_->resize(shell_->sizeHint());
  for (auto& control : controls_) control->OpenControl();
  open_ = true;
  Place();
  // The window becomes front-most before Event_Open, so OpenWindows and Existing find it from
  // inside that handler.
  Windows().insert(Windows().begin(), this);
  framework_internal::Dispatch([&] { Event_Open(); });
}

void Window::Show() {
  if (!built_) Build();
  if (!open_) return;
  // Showing a minimised window brings it back.
  shell_->setWindowState(shell_->windowState() & ~Qt::WindowMinimized);
  shell_->show();
  shell_->raise();
  shell_->activateWindow();
  BringToFront();
}

void Window::ShowModal() {
  shell_->setWindowModality(Qt::ApplicationModal);
  Show();
  // A window closed during building, e.g. from Event_Open, never starts the loop.
  if (!open_) return;
  // The nested loop runs until CloseRequested quits it through modalLoop_. A framework-owned
  // window could not be freed while the loop ran, so freeing is retried here once it has returned.
  QEventLoop loop;
  modalLoop_ = &loop;
  loop.exec();
  modalLoop_ = nullptr;
  FreeLaterIfClosed();
}

bool Window::CloseRequested(bool appQuitting) {
  // A window that is already closed reports success without raising its handlers again, so
  // Event_Close runs at most once per opening.
  if (!open_) return true;
  bool refused = false;
  framework_internal::Dispatch([&] { refused = Event_CancelClose(appQuitting); });
  if (refused) return false;
  // open_ drops before Event_Close, so a Close called from inside that handler returns at once.
  open_ = false;
  Forget(Windows(), this);
  framework_internal::Dispatch([&] { Event_Close(); });
  if (modalLoop_) modalLoop_->quit();
  FreeLaterIfClosed();
  return true;
}

void Window::FreeLaterIfClosed() {
  // Frees only framework-owned windows, and only once. While this window's modal loop runs,
  // ShowModal frees it after the loop returns.
  if (!freeWhenClosed_ || open_ || modalLoop_) return;
  freeWhenClosed_ = false;
  // Queued, so the handler that closed the window and the widget event under it have returned.
  QMetaObject::invokeMethod(
      qApp, [this] { delete this; }, Qt::QueuedConnection);
}

bool Window::CloseForQuit() {
  if (!CloseRequested(true)) return false;
  // Hiding, unlike closing through Qt, sends no close event, so CloseRequested does not run a
  // second time.
  shell_->hide();
  return true;
}

void Window::Close() {
  // A shown window closes through Qt, whose closeEvent reaches CloseRequested; a hidden or unbuilt
  // window asks directly.
  if (shell_->isVisible()) {
    shell_->close();
  } else {
    CloseRequested(false);
  }
}

void Window::UpdateNow() {
  for (auto& control : controls_) {
    // Only controls that are Canvases are presented; any other control is left to Qt's own
    // repaint.
    if (auto* canvas = dynamic_cast<Canvas*>(control.get())) canvas->Present(true);
  }
}

Control* Window::FindControl(const std::string& name) const {
  for (const auto& control : controls_) {
    if (control->Name() == name) return control.get();
  }
  return nullptr;
}

// Returns copies, so callers may close or free windows while they walk the list.
std::vector<Window*> Window::OpenWindows() { return Windows(); }
std::vector<Window*> Window::UnopenedWindows() { return Unopened(); }

QWidget* Window::ContentWidget() const { return content_; }
QWidget* Window::TopWidget() const { return shell_.get(); }
