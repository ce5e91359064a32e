#pragma once
// Input state that the game reads outside its event arguments, each with a seam for tests.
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
