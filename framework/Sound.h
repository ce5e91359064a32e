#pragma once
// A sound loaded from a WAV file. Play starts it at the volume set before and returns at once.
#include <cstdint>
#include <memory>

#include "framework/FolderItem.h"

class SoundVoice;

class Sound {
 public:
  // The sound of a WAV file; nullptr when the file is missing, not a regular file, or not a
  // readable WAV (a damaged one, whose data chunk the file does not hold whole, included; so is
  // one whose header claims a rate outside 8,000 - 192,000 Hz or more than a minute of sound).
  static std::shared_ptr<Sound> Open(const FolderItem& file);

  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // Volume in percent for the next Play: 0 silent, 100 full; mapped linearly, values outside clamped.
  int32_t Volume = 100;

  // Starts the sound from its beginning (restarting it if it still plays).
  void Play();
  void Stop();
  bool IsPlaying() const;

 private:
  explicit Sound(std::unique_ptr<SoundVoice> voice);

  std::unique_ptr<SoundVoice> voice_;
};

// The platform's alert sound.
void SystemBeep();
