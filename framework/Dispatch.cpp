#include "framework/Dispatch.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace {
std::function<void(const std::exception&)>& Handler() {
  static std::function<void(const std::exception&)> handler;
  return handler;
}

void Unhandled(const std::exception& error) {
  if (Handler()) {
    Handler()(error);
    return;
  }
  // The sound and timer threads still run: static destructors and atexit handlers would tear
  // down what they use under them, so the process ends at once, its buffered output written out.
  std::fprintf(stderr, "zorvane: unhandled error: %s\n", error.what());
  std::fflush(nullptr);
  std::_Exit(1);
}
}  // namespace

namespace framework_internal {
void Dispatch(const std::function<void()>& deliver) {
  try {
    deliver();
  } catch (const std::exception& error) {
    Unhandled(error);
  }
}
}  // namespace framework_internal

void SetUnhandledErrorHandler(std::function<void(const std::exception&)> handler) {
  Handler() = std::move(handler);
}
