/*
 * Runs the program's single registered application object. Run hooks the last window closing,
 * delivers Open, shows the windows made before Run and enters Qt's event loop. Quit asks every
 * open window to close, and any refusal cancels it. Menu handling first disables every item, lets
 * the application and front window enable theirs, then enables AutoEnable items that are served or
 * handled. Commands go to the front window before the application.
 */
#include "framework/Application.h"

#include <QApplication>

#include "framework/Dispatch.h"
#include "framework/MenuItem.h"
#include "framework/ResourceFork.h"
#include "framework/Resources.h"
#include "framework/Window.h"

namespace {
Application* current = nullptr;
constexpr const char* kResourceFileName = "Zorvane.rsrc";
}  // namespace

Application::Application() = default;

Application::~Application() {
  // Clearing only when this object is the registered one leaves a later registration intact.
  if (current == this) current = nullptr;
}

Application* Application::Current() { return current; }

void Application::Register() { current = this; }

int Application::Run() {
  // Qt's own quit is switched off so that the hook below quits only under AutoQuit, and always
  // through Quit.
  QApplication::setQuitOnLastWindowClosed(false);
  qtHooks_ = std::make_unique<QObject>();  // a hook from an earlier Run goes with its old context
  QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qtHooks_.get(), [this] {
    if (AutoQuit && Window::OpenWindows().empty()) Quit();
  });
  framework_internal::Dispatch([&] { Event_Open(); });
  for (Window* window : Window::UnopenedWindows()) window->Show();
  // Quit may already have run during Open. Since QCoreApplication::exit does nothing when the loop
  // is not yet running, returning here keeps the program from entering a loop nobody ends.
  if (quitting_) return 0;
  return QApplication::exec();
}

void Application::Quit() {
  // The flag stops re-entry, for example when a window closing for the quit fires the
  // lastWindowClosed hook.
  if (quitting_) return;
  quitting_ = true;
  for (Window* window : Window::OpenWindows()) {
    if (!window->CloseForQuit()) {
      // The flag is reset on a refusal so that a later quit can start again.
      quitting_ = false;
      return;
    }
  }
  framework_internal::Dispatch([&] { Event_Close(); });
  QCoreApplication::exit(0);
}

namespace {
void DisableAll(MenuItem& item) {
  item.Enabled = false;
  for (const auto& child : item.Children()) DisableAll(*child);
}

void EnableAutomatic(MenuItem& item, const MenuHandlers& app, const Window* front) {
  const bool served = item.Count() > 0 || item.IsSeparator() || item.ItemKind() == MenuItem::Kind::Quit;
  const bool handled = app.Has(item.Name) || (front && front->RegisteredMenuHandlers().Has(item.Name));
  if (item.AutoEnable && (served || handled)) item.Enabled = true;
  for (const auto& child : item.Children()) EnableAutomatic(*child, app, front);
}

Window* FrontWindow() {
  const auto windows = Window::OpenWindows();
  return windows.empty() ? nullptr : windows.front();
}
}  // namespace

void Application::UpdateMenus() {
  if (!menuBar_) return;
  DisableAll(*menuBar_);
  framework_internal::Dispatch([&] { Event_EnableMenuItems(); });
  Window* front = FrontWindow();
  if (front) framework_internal::Dispatch([&] { front->Event_EnableMenuItems(); });
  // The front window is looked up again, so any window change made by the enable handlers is
  // reflected.
  EnableAutomatic(*menuBar_, menuHandlers_, FrontWindow());
}

bool Application::RunMenuCommand(const MenuItem& item) {
  if (!item.Enabled) return false;
  bool handled = false;
  framework_internal::Dispatch([&] {
    if (Window* front = FrontWindow()) handled = front->RegisteredMenuHandlers().Run(item.Name, item.Index);
    if (!handled) handled = menuHandlers_.Run(item.Name, item.Index);
  });
  // A quit item that no handler claimed falls back to Quit.
  if (!handled && item.ItemKind() == MenuItem::Kind::Quit) {
    Quit();
    handled = true;
  }
  return handled;
}

std::shared_ptr<class ResourceFork> Application::ResourceFork() {
  if (!resourceFork_) {
    if (auto folder = GetApplicationBundleResources()) {
      resourceFork_ = ResourceFork::Open(*folder->Child(kResourceFileName));
    }
  }
  return resourceFork_;
}
