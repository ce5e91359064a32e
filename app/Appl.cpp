/*
 * Sets up the preferences and the effect-sound player when the application opens, and saves the
 * preferences when it closes. It also keeps the Sound Volume menu items and the stored volume in
 * step with the player. App hands the registered Appl to the rest of the program.
 */
#include "app/Appl.h"

#include "app/AboutWindow.h"
#include "app/Assets.h"
#include "app/HelpWindow.h"
#include "app/MenuLookups.h"
#include "framework/NilObjectException.h"
#include "framework/Thread.h"

void Appl::Event_Open() {
  AutomaticBusyCursor = false;
  // The busy cursor comes back on however the set-up ends; an error still goes on to the framework.
  struct BusyCursorBack {
    Appl& app;
    ~BusyCursorBack() { app.AutomaticBusyCursor = true; }
  } busyCursorBack{*this};

  ItsPrefs = std::make_shared<ApplPreferences>("Zorvaneの設定", "Vurk");
  ItsPrefs->Restore();
  // Restore runs first, so the default meets the data as loaded; the player then reads its volume
  // code from position 1, one byte long.
  ItsPrefs->DefaultData("1");
  ItsSoundPlayer = std::make_shared<SoundPlayer>();
  ItsSoundPlayer->RestoreData(ItsPrefs->GetPartData(1, 1));
  ItsSoundPlayer->SetSacrifice(SilenceSnd(), 5);
  AutoQuit = true;
}

void Appl::Event_Close() { Deref(ItsPrefs).Save(); }

void Appl::Event_EnableMenuItems() {
  const int32_t volume = Deref(ItsSoundPlayer).RefVolume();
  for (int32_t i = 0; i <= 9; ++i) {
    MenuItem& item = Deref(GameMenuSoundVol(i));
    if (i == volume) {
      item.Checked = true;
    } else {
      item.Checked = false;
      item.Enabled = true;
    }
    YieldToNextThread();
  }
}

bool Appl::AppleAbout_Action() {
  AboutWindow::Instance().ShowModal();
  return true;
}

bool Appl::HelpApp_Action() {
  HelpWindow::Instance().Show();
  return true;
}

// The volume is applied before the sample plays, so the player hears the chosen level. The
// player's data then goes back to position 1 for the next run.
bool Appl::GameMenuSoundVol_Action(int32_t index) {
  SoundPlayer& player = Deref(ItsSoundPlayer);
  player.SetVolume(index);
  player.Play(SoundVolSnd());
  Deref(ItsPrefs).SetPartData(player.SaveData(), 1);
  return true;
}

Appl& App() {
  auto* app = dynamic_cast<Appl*>(Application::Current());
  if (!app) throw NilObjectException();
  return *app;
}
