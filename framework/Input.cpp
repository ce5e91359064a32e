/*
 * Answers keyboard and mouse state from Qt unless a replacement function has been set, which then
 * answers instead; setting an empty function brings back the Qt query. Each replacement lives in a
 * function-local static, so it exists on first use regardless of static initialisation order.
 */
#include "framework/Input.h"

#include <QGuiApplication>

namespace {
std::function<bool()>& ControlSource() {
  static std::function<bool()> source;
  return source;
}
std::function<bool()>& ContextualSource() {
  static std::function<bool()> source;
  return source;
}
std::function<bool()>& MouseDownSource() {
  static std::function<bool()> source;
  return source;
}
bool currentPressContextual = false;
}  // namespace

bool IsControlKeyDown() {
  if (ControlSource()) return ControlSource()();
  // Asks the window system now, not the state of the last delivered event.
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}
void SetControlKeySource(std::function<bool()> source) { ControlSource() = std::move(source); }

bool IsContextualClick() {
  if (ContextualSource()) return ContextualSource()();
  // Without a source, the flag that the canvas sets for the press being delivered answers.
  return currentPressContextual;
}
void SetContextualClickSource(std::function<bool()> source) { ContextualSource() = std::move(source); }

bool IsMouseDown() {
  if (MouseDownSource()) return MouseDownSource()();
  return QGuiApplication::mouseButtons() != Qt::NoButton;
}
void SetMouseDownSource(std::function<bool()> source) { MouseDownSource() = std::move(source); }

namespace framework_internal {
void SetCurrentPressContextual(bool contextual) { currentPressContextual = contextual; }
}

namespace {
std::function<PointerPosition()>& PointerSource() {
  static std::function<PointerPosition()> source;
  return source;
}
}  // namespace

void SetPointerPositionSource(std::function<PointerPosition()> source) {
  PointerSource() = std::move(source);
}

namespace framework_internal {
const std::function<PointerPosition()>& PointerPositionSource() { return PointerSource(); }
}
