#pragma once
// The boundary at which the framework delivers an event to the program: an error that escapes
// the program's handler is an unhandled error: reported on stderr, and the process ends at once
// with status 1, running no static destructors or atexit handlers under its other threads.
#include <exception>
#include <functional>

namespace framework_internal {
void Dispatch(const std::function<void()>& deliver);
}

// Test seam: replaces what happens to an unhandled error; an empty function restores the default.
void SetUnhandledErrorHandler(std::function<void(const std::exception&)> handler);
