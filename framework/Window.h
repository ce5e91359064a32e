#pragma once
// A top-level window. Its content area has exactly the window's size (a menu bar, when there is
// one, sits above it); the Backdrop is painted behind the controls.
//
// Building follows the construction hooks in order when the window is first shown: Layout
// (settings, backdrop), CreateControls (controls in tab order), AddMenuHandlers; then every
// control opens in creation order, then the window's own Open.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/Color.h"
#include "framework/Control.h"

class Picture;
class QWidget;

class Window {
 public:
  Window();
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Settings.
  void SetTitle(const std::string& title);
  const std::string& Title() const { return title_; }
  void SetSize(int32_t width, int32_t height);
  int32_t Width() const;
  int32_t Height() const;
  void SetBackdrop(std::shared_ptr<Picture> backdrop);
  const std::shared_ptr<Picture>& Backdrop() const { return backdrop_; }
  void SetBackColor(Color color);

  // Builds and opens the window at its first call, then shows it and brings it to the front.
  void Show();
  void Close();
  bool IsOpen() const { return open_; }

  // Carries out the pending repaints of the window's controls at once.
  void UpdateNow();

  // The control of that name, or nullptr.
  Control* FindControl(const std::string& name) const;

  // The windows that are open, front-most first.
  static std::vector<Window*> OpenWindows();
  // The windows made but never shown yet, in the order made (the application opens them at start).
  static std::vector<Window*> UnopenedWindows();

  // Framework use.
  QWidget* ContentWidget() const;
  QWidget* TopWidget() const;

 protected:
  virtual void Layout() {}
  virtual void CreateControls() {}
  virtual void AddMenuHandlers() {}

  virtual void Event_Open() {}
  // A key pressed while the window is in front; true when handled.
  virtual bool Event_KeyDown(const std::string&) { return false; }
  // Closing: true refuses; Close runs when the window does close.
  virtual bool Event_CancelClose() { return false; }
  virtual void Event_Close() {}

  // Makes a control of type T owned by this window; controls open in the order made.
  template <typename T, typename... Args>
  T* AddControl(std::string name, Args&&... args) {
    auto control = std::make_unique<T>(*this, std::move(name), std::forward<Args>(args)...);
    T* raw = control.get();
    controls_.push_back(std::move(control));
    return raw;
  }

 private:
  class Shell;
  class Content;
  friend class Shell;
  void Build();
  bool CloseRequested();

  std::unique_ptr<Shell> shell_;
  Content* content_ = nullptr;
  std::vector<std::unique_ptr<Control>> controls_;
  std::string title_;
  std::shared_ptr<Picture> backdrop_;
  bool built_ = false;
  bool open_ = false;
};
