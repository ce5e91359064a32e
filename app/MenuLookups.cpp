/*
 * Each call looks up the current application and its menu bar afresh, so the result always
 * reflects the bar as it is at that moment.
 */
#include "app/MenuLookups.h"

#include "framework/Application.h"
#include "framework/NilObjectException.h"

namespace {
// An index of -1 is passed when the caller wants the item by name alone.
std::shared_ptr<MenuItem> FindInMenuBar(const std::string& name, int32_t index = -1) {
  Application* app = Application::Current();
  if (!app) throw NilObjectException();
  return Deref(app->MenuBar()).Find(name, index);
}
}  // namespace

std::shared_ptr<MenuItem> GameMenuSoundVol(int32_t index) { return FindInMenuBar("GameMenuSoundVol", index); }

std::shared_ptr<MenuItem> FileClose() { return FindInMenuBar("FileClose"); }
