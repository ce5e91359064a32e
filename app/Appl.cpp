#include "app/Appl.h"

#include "app/Assets.h"
#include "framework/NilObjectException.h"

void Appl::Event_Open() {
  AutomaticBusyCursor = false;
  // The busy cursor comes back on however the set-up ends; an error still goes on to the framework.
  struct BusyCursorBack {
    Appl& app;
    ~BusyCursorBack() { app.AutomaticBusyCursor = true; }
  } busyCursorBack{*this};

  ItsPrefs = std::make_shared<ApplPreferences>("Zorvaneの設定", "Vurk");
  ItsPrefs->Restore();
  ItsPrefs->DefaultData("1");
  ItsSoundPlayer = std::make_shared<SoundPlayer>();
  ItsSoundPlayer->RestoreData(ItsPrefs->GetPartData(1, 1));
  ItsSoundPlayer->SetSacrifice(SilenceSnd(), 5);
  AutoQuit = true;
}

void Appl::Event_Close() { Deref(ItsPrefs).Save(); }

Appl& App() {
  auto* app = dynamic_cast<Appl*>(Application::Current());
  if (!app) throw NilObjectException();
  return *app;
}
