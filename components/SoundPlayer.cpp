#include "components/SoundPlayer.h"

#include "framework/Clock.h"

namespace {

constexpr int32_t MuteIndex = 9;
// Volume in percent of steps 0 to 8; the steps are already spaced for the ear.
constexpr std::array<int32_t, 9> StepVolumes = {100, 70, 50, 35, 25, 17, 12, 8, 6};
// Save codes of steps 0 to 8; mute is "0".
constexpr char StepCodes[] = "ABCDEFGHI";

}  // namespace

std::string SoundPlayer::VersionInfo() const { return "2012-05-19,1"; }

void SoundPlayer::Play(const std::shared_ptr<Sound>& sound) {
  // A missing sound file must not stop the game, so no sound plays nothing.
  if (!SoundEnable || !sound) return;
  sound->Volume = SoundVolume;
  sound->Play();
  LastPlayTime = Microseconds();
}

void SoundPlayer::SetEnable(bool enable) {
  SoundEnable = enable;
  SoundVolume = enable ? 100 : 0;
  SoundVolumeIndex = enable ? 0 : 99;
}

bool SoundPlayer::RefEnable() const { return SoundEnable; }

void SoundPlayer::Beep() {
  if (SoundEnable) SystemBeep();
}

void SoundPlayer::SetVolume(int32_t step) {
  const bool audible = step >= 0 && step < static_cast<int32_t>(StepVolumes.size());
  SoundEnable = audible;
  SoundVolume = audible ? StepVolumes[step] : 0;
  SoundVolumeIndex = audible ? step : MuteIndex;
}

int32_t SoundPlayer::RefVolume() const { return SoundVolumeIndex; }

std::string SoundPlayer::SaveData() const {
  const bool audible = SoundVolumeIndex >= 0 && SoundVolumeIndex < static_cast<int32_t>(StepVolumes.size());
  return std::string(1, audible ? StepCodes[SoundVolumeIndex] : '0');
}

void SoundPlayer::RestoreData(const std::string& data) {
  int32_t step = 0;
  if (data == "0") {
    step = MuteIndex;
  } else if (data.size() == 1) {
    for (int32_t i = 0; StepCodes[i] != '\0'; ++i) {
      if (StepCodes[i] == data[0]) step = i;
    }
  }
  SetVolume(step);
}

void SoundPlayer::PushQueue(const std::shared_ptr<Sound>& sound, int32_t priority) {
  if (!sound || priority <= 0) return;
  if (SoundQueueBound >= QueueSize - 1) return;
  // Move every entry of lower priority up one place; the new entry goes in behind the rest.
  int32_t place = SoundQueueBound + 1;
  while (place > 0 && PriorityQueue[place - 1] < priority) {
    SoundQueue[place] = std::move(SoundQueue[place - 1]);
    PriorityQueue[place] = PriorityQueue[place - 1];
    --place;
  }
  SoundQueue[place] = sound;
  PriorityQueue[place] = priority;
  SoundQueueBound += 1;
}

void SoundPlayer::PlayQueue() {
  if (SoundQueueBound < 0) {
    if (SacrificeSound && Microseconds() - LastPlayTime > SacrificeInterval * 100000.0) Play(SacrificeSound);
    return;
  }
  TakeEntry(0, true);
  if (!PriorityMode) {
    for (int32_t i = 1; i <= SoundQueueBound; ++i) TakeEntry(i, true);
    SoundQueueBound = -1;
    return;
  }
  int32_t kept = 0;
  for (int32_t i = 1; i <= SoundQueueBound; ++i) {
    const int32_t priority = PriorityQueue[i];
    if (priority > 6 || priority < 4) {
      TakeEntry(i, priority > 6);
    } else {
      // Kept for a later tick, moved down to the front in queue order.
      SoundQueue[kept] = std::move(SoundQueue[i]);
      PriorityQueue[kept] = priority;
      PriorityQueue[i] = 0;
      ++kept;
    }
  }
  SoundQueueBound = kept - 1;
}

void SoundPlayer::SetSacrifice(const std::shared_ptr<Sound>& sound, int32_t interval) {
  SacrificeSound = sound;
  SacrificeInterval = interval;
}

void SoundPlayer::SetPriorityMode(bool mode) { PriorityMode = mode; }

void SoundPlayer::TakeEntry(int32_t index, bool play) {
  std::shared_ptr<Sound> sound = std::move(SoundQueue[index]);
  SoundQueue[index] = nullptr;
  PriorityQueue[index] = 0;
  if (play) Play(sound);
}
