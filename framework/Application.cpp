#include "framework/Application.h"

#include <QApplication>

#include "framework/Dispatch.h"
#include "framework/ResourceFork.h"
#include "framework/Resources.h"
#include "framework/Window.h"

namespace {
Application* current = nullptr;
constexpr const char* kResourceFileName = "Zorvane.rsrc";
}  // namespace

Application::Application() = default;

Application::~Application() {
  if (current == this) current = nullptr;
}

Application* Application::Current() { return current; }

void Application::Register() { current = this; }

int Application::Run() {
  QApplication::setQuitOnLastWindowClosed(false);
  QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp, [this] {
    if (AutoQuit && Window::OpenWindows().empty()) Quit();
  });
  framework_internal::Dispatch([&] { Event_Open(); });
  for (Window* window : Window::UnopenedWindows()) window->Show();
  if (quitting_) return 0;
  return QApplication::exec();
}

void Application::Quit() {
  if (quitting_) return;
  quitting_ = true;
  framework_internal::Dispatch([&] { Event_Close(); });
  QCoreApplication::exit(0);
}

std::shared_ptr<class ResourceFork> Application::ResourceFork() {
  if (!resourceFork_) {
    if (auto folder = GetApplicationBundleResources()) {
      resourceFork_ = ResourceFork::Open(*folder->Child(kResourceFileName));
    }
  }
  return resourceFork_;
}
