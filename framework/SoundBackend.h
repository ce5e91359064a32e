#pragma once
// Where sounds really play. The default backend plays through the PulseAudio sound server (or a
// server that speaks its protocol, such as PipeWire's); tests install their own (for example one
// that records what played, at what volume and when).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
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

// Backend for the sounds opened from now on; nullptr restores the PulseAudio backend.
void SetSoundBackend(std::shared_ptr<SoundBackend> backend);

// The PulseAudio backend (a fresh one each call, with its own connection to the server).
std::shared_ptr<SoundBackend> MakePulseSoundBackend();

// Where the samples of a WAV file lie and how they are stored.
struct WavLayout {
  uint16_t format = 0;        // 1 integer, 3 float, 0xFFFE extensible
  uint16_t sampleFormat = 0;  // 1 integer or 3 float, the extensible format's own included
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t bits = 0;
  size_t dataOffset = 0;  // the samples, frame after frame, channels interleaved
  size_t dataBytes = 0;

  uint32_t FrameBytes() const { return uint32_t{channels} * (bits / 8u); }
};

// The layout of an uncompressed WAV file whose data chunk of whole frames it holds in full, at a
// rate of 8,000 - 192,000 Hz and at most a minute long; nothing for anything else.
std::optional<WavLayout> ReadWavLayout(const std::string& wav);
