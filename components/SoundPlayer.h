#pragma once
// Plays the game's effect sounds at one of ten volume steps (nine audible and mute), either at
// once or through a 16-entry priority queue that is played once per tick. After a quiet
// interval an empty tick plays a sacrifice sound, so the sound output never idles for long.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/Sound.h"

class SoundPlayer {
 public:
  // A new player has sound on at full volume (step 0), an empty queue and no sacrifice sound.
  virtual ~SoundPlayer() = default;

  virtual std::string VersionInfo() const;
  // Plays the sound now at the current volume; nothing while sound is off or without a sound.
  virtual void Play(const std::shared_ptr<Sound>& sound);
  virtual void SetEnable(bool enable);
  virtual bool RefEnable() const;
  virtual void Beep();
  // Steps 0 to 8 are audible, loudest first; any other step mutes (index 9).
  virtual void SetVolume(int32_t step);
  virtual int32_t RefVolume() const;
  // The one-character code of the volume step: "A" to "I" for steps 0 to 8, "0" otherwise.
  virtual std::string SaveData() const;
  // Sets the step of a code; any text that is not a code gives step 0.
  virtual void RestoreData(const std::string& data);
  // Queues a sound behind every queued sound of the same or higher priority. No sound, a
  // priority of 0 or less, or a full queue drop the push.
  virtual void PushQueue(const std::shared_ptr<Sound>& sound, int32_t priority);
  // One tick: plays the queue, or the sacrifice sound when the queue is empty and quiet lasted.
  virtual void PlayQueue();
  // The sound (nil for none) to play after more than `interval` tenths of a second of quiet.
  virtual void SetSacrifice(const std::shared_ptr<Sound>& sound, int32_t interval);
  // In priority mode a tick plays entry 0 and the entries above priority 6, drops those below
  // 4 and keeps 4 to 6 for later ticks.
  virtual void SetPriorityMode(bool mode);

  int32_t SacrificeInterval = 0;

 protected:
  static constexpr int32_t QueueSize = 16;

  bool SoundEnable = true;
  int32_t SoundVolume = 100;
  int32_t SoundVolumeIndex = 0;
  std::array<std::shared_ptr<Sound>, QueueSize> SoundQueue;
  int32_t SoundQueueBound = -1;
  std::shared_ptr<Sound> SacrificeSound;
  double LastPlayTime = 0;
  std::array<int32_t, QueueSize> PriorityQueue{};
  bool PriorityMode = false;

 private:
  // Plays entry `index` (or not) and empties it.
  void TakeEntry(int32_t index, bool play);
};
