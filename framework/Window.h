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
#include "framework/MenuHandlers.h"

class MenuBar;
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
  // Paints BackColor behind the backdrop and controls when true; the platform's colour otherwise.
  void SetHasBackColor(bool has);
  void SetBackColor(Color color);
  // False fixes the window at its size.
  void SetResizeable(bool resizeable);
  void SetTitleBarButtons(bool close, bool minimize, bool maximize);
  // Where the window first opens: 1 over the front window, 2 centred on the main screen, else
  // where the platform puts it.
  void SetPlacement(int32_t placement);

  // A rectangle on the screen, in pixels.
  struct Rect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool operator==(const Rect&) const = default;
  };
  // Where the window lies on the screen: its whole frame, title bar and menu bar included. Until
  // the window first shows, the platform knows no title bar yet: the frame is then its menu bar
  // and content.
  Rect FrameBounds() const;
  // Moves the window so that the top-left corner of its frame lies at (left, top).
  void MoveFrameTo(int32_t left, int32_t top);
  // The part of the window's screen that windows may take: the screen less the desktop's panels.
  Rect ScreenAvailableBounds() const;
  // The menu bar this window shows above its content (the application's shared one), or nullptr.
  void SetMenuBar(std::shared_ptr<class MenuBar> bar);
  const std::shared_ptr<class MenuBar>& MenuBar() const { return menuBar_; }
  // Whether a menu bar shows above the content: the window's own, else the application's.
  void SetMenuBarVisible(bool visible);

  // Builds and opens the window at its first call, then shows it (restoring it when minimised)
  // and brings it to the front.
  void Show();
  // Shows the window and returns once it has closed; other windows take no input meanwhile.
  void ShowModal();
  void Close();
  bool IsOpen() const { return open_; }

  // Carries out the pending repaints of the window's controls at once.
  void UpdateNow();

  // The control of that name, or nullptr.
  Control* FindControl(const std::string& name) const;

  // Menu handlers of this window, by item name; they answer while the window is in front.
  void AddMenuHandler(const std::string& name, MenuHandlers::Handler handler) { menuHandlers_.Add(name, std::move(handler)); }
  const MenuHandlers& RegisteredMenuHandlers() const { return menuHandlers_; }
  // The menu update while this window is in front.
  virtual void Event_EnableMenuItems() {}

  // The windows that are open, front-most first.
  static std::vector<Window*> OpenWindows();
  // The windows made but never shown yet, in the order made (the application opens them at start).
  static std::vector<Window*> UnopenedWindows();

  // The implicit instance of a window class: the window of class T that is open or not shown
  // yet, else a new one that the framework owns. Such a window is freed from the event loop once
  // it has closed (a modal one only after ShowModal has returned), so nobody may keep it past
  // its closing; the next call then makes a fresh window.
  template <typename T>
  static T& ImplicitInstance() {
    if (T* existing = Existing<T>()) return *existing;
    auto* made = new T();
    made->freeWhenClosed_ = true;
    return *made;
  }

  // The window of class T that is open (front-most first) or not shown yet, or nullptr.
  template <typename T>
  static T* Existing() {
    for (const auto& windows : {OpenWindows(), UnopenedWindows()}) {
      for (Window* window : windows) {
        if (auto* found = dynamic_cast<T*>(window)) return found;
      }
    }
    return nullptr;
  }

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
  // A press on the window's content outside its controls; true when handled.
  virtual bool Event_MouseDown(int32_t, int32_t) { return false; }
  // Closing (appQuitting when the application is quitting): true refuses; Close runs when the
  // window does close.
  virtual bool Event_CancelClose(bool) { return false; }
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
  friend class Application;
  void Build();
  void Place();
  void BringToFront();
  std::shared_ptr<class MenuBar> ShownMenuBar() const;
  bool CloseRequested(bool appQuitting);
  // Closes the window as part of quitting; false when the window refused.
  bool CloseForQuit();
  // Deletes a window that the framework owns from the event loop, once it is closed and no
  // modal loop of its own is running.
  void FreeLaterIfClosed();

  std::unique_ptr<Shell> shell_;
  Content* content_ = nullptr;
  std::vector<std::unique_ptr<Control>> controls_;
  std::string title_;
  std::shared_ptr<Picture> backdrop_;
  std::shared_ptr<class MenuBar> menuBar_;
  MenuHandlers menuHandlers_;
  class QEventLoop* modalLoop_ = nullptr;
  int32_t placement_ = 0;
  bool menuBarVisible_ = true;
  bool built_ = false;
  bool open_ = false;
  bool freeWhenClosed_ = false;
};
