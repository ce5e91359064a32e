#include "framework/Application.h"

#include "framework/ResourceFork.h"
#include "framework/Resources.h"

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

std::shared_ptr<class ResourceFork> Application::ResourceFork() {
  if (!resourceFork_) {
    if (auto folder = GetApplicationBundleResources()) {
      resourceFork_ = ResourceFork::Open(*folder->Child(kResourceFileName));
    }
  }
  return resourceFork_;
}
