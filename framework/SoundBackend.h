#pragma once
// Where sounds really play. The default backend plays through Qt Multimedia; tests install
// their own (for example one that records what played, at what volume and when).
#include <filesystem>
#include <memory>
#include <string>

// One loaded sound inside a backend.
class SoundVoice {
 public:
  virtual ~SoundVoice() = default;
  // Starts the sound from its beginning at a linear volume 0.0 - 1.0 and returns at once.
  virtual void Play(double volume) = 0;
  virtual void Stop() = 0;
  virtual bool IsPlaying() const = 0;
};

class SoundBackend {
 public:
  virtual ~SoundBackend() = default;
  // The voice of the WAV bytes read from file, already checked to be whole and decodable;
  // nullptr when it cannot load.
  virtual std::unique_ptr<SoundVoice> Load(const std::filesystem::path& file, const std::string& wav) = 0;
};

// Backend for the sounds opened from now on; nullptr restores the Qt Multimedia backend.
void SetSoundBackend(std::shared_ptr<SoundBackend> backend);

// The Qt Multimedia backend (a fresh one each call).
std::shared_ptr<SoundBackend> MakeQtSoundBackend();
