#pragma once
// The application object: owns the preferences store and the effect-sound player for the run.
//
// Preference data, by 1-based byte position: 1 the sound player's volume code, 2-5 the long
// record as four digits, 6 the board colour set. Defaults are only ever appended: "1" here at
// start, then "199990" when the board is created.
#include <cstdint>
#include <memory>

#include "components/ApplPreferences.h"
#include "components/SoundPlayer.h"
#include "framework/Application.h"

class Appl : public Application {
 public:
  Appl() = default;

  std::shared_ptr<ApplPreferences> ItsPrefs;
  std::shared_ptr<SoundPlayer> ItsSoundPlayer;

  void Event_Open() override;
  void Event_Close() override;
  // The volume items' check mark follows the sound player; the marked one is not enabled.
  void Event_EnableMenuItems() override;

  bool AppleAbout_Action();
  bool HelpApp_Action();
  bool GameMenuSoundVol_Action(int32_t index);
};

// The registered application object; raises the nil-object error when there is none.
Appl& App();
