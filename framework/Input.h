#pragma once
// Input state that the game reads outside its event arguments, each with a seam for tests.
#include <cstdint>
#include <functional>

// True while a control key is held (Ctrl on Linux).
bool IsControlKeyDown();
void SetControlKeySource(std::function<bool()> source);

// True while the mouse press being delivered is a contextual (secondary) click.
bool IsContextualClick();
void SetContextualClickSource(std::function<bool()> source);

// True while a mouse button is held.
bool IsMouseDown();
void SetMouseDownSource(std::function<bool()> source);

namespace framework_internal {
// Set by the canvas while it delivers a press, so IsContextualClick answers for that press.
void SetCurrentPressContextual(bool contextual);
}

// The pointer position in the coordinates of the window's content area.
struct PointerPosition {
  int32_t X = 0;
  int32_t Y = 0;
};
// Replaces where Canvas::MouseX/MouseY read the pointer; an empty function restores the real one.
void SetPointerPositionSource(std::function<PointerPosition()> source);
namespace framework_internal {
const std::function<PointerPosition()>& PointerPositionSource();
}
