#pragma once
// Items of the application's menu bar, found by name (and index) anywhere in the bar's tree;
// nullptr when the bar has no such item. No application or no menu bar raises the nil-object
// error.
#include <cstdint>
#include <memory>

#include "framework/MenuItem.h"

// The sound volume item of that index: 0 to 8 the volume steps, loudest first; 9 mute.
std::shared_ptr<MenuItem> GameMenuSoundVol(int32_t index);
// The File menu's Close item.
std::shared_ptr<MenuItem> FileClose();
