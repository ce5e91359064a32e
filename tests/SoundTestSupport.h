#pragma once
// Sound helpers for tests: WAV files written on the spot, and a sound backend that records
// what played, at what volume and at what clock reading instead of making any noise.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "framework/Clock.h"
#include "framework/Sound.h"
#include "framework/SoundBackend.h"

// How a WAV file stores its samples: format 1 integer, 3 float.
struct WavStorage {
  uint16_t format = 1;
  uint16_t bits = 16;
  uint16_t channels = 1;
  uint32_t rate = 44100;
};

// A WAV file in the given storage whose every channel holds `samples` (of full scale: 32767 is 1.0).
inline void WriteWav(const std::filesystem::path& path, const std::vector<int16_t>& samples,
                     WavStorage storage) {
  auto le = [](std::ofstream& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>(value >> (8 * i) & 0xFF));
  };
  const int sampleBytes = storage.bits / 8;
  const uint32_t frameBytes = storage.channels * sampleBytes;
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * frameBytes);
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  le(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  le(out, 16, 4);
  le(out, storage.format, 2);
  le(out, storage.channels, 2);
  le(out, storage.rate, 4);
  le(out, storage.rate * frameBytes, 4);  // bytes per second
  le(out, frameBytes, 2);
  le(out, storage.bits, 2);
  out.write("data", 4);
  le(out, dataBytes, 4);
  for (int16_t s : samples) {
    const double value = s / 32768.0;
    uint64_t stored = 0;
    if (storage.format == 3 && storage.bits == 32) {
      const float f = static_cast<float>(value);
      uint32_t raw;
      std::memcpy(&raw, &f, sizeof raw);
      stored = raw;
    } else if (storage.format == 3) {
      std::memcpy(&stored, &value, sizeof stored);
    } else if (storage.bits == 8) {
      stored = static_cast<uint8_t>(std::lround(value * 127) + 128);  // 8-bit samples are unsigned
    } else {
      stored = static_cast<uint64_t>(static_cast<int64_t>(s) << (storage.bits - 16));
    }
    for (int c = 0; c < storage.channels; ++c) le(out, stored, sampleBytes);
  }
}

// A mono 16-bit PCM WAV file.
inline void WriteWav(const std::filesystem::path& path, const std::vector<int16_t>& samples,
                     uint32_t rate = 44100) {
  WriteWav(path, samples, WavStorage{.rate = rate});
}

// A steady sine tone with 5 ms fades at both ends (no clicks); amplitude 0.0 - 1.0 of full scale.
inline std::vector<int16_t> Tone(double hertz, double seconds, double amplitude, uint32_t rate = 44100) {
  const size_t count = static_cast<size_t>(seconds * rate);
  const size_t fade = rate / 200;
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) {
    const double edge = std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(count - 1 - i) / fade});
    samples[i] = static_cast<int16_t>(std::lround(32767 * amplitude * edge * std::sin(2 * std::numbers::pi * hertz * i / rate)));
  }
  return samples;
}

class RecordingSoundBackend : public SoundBackend {
 public:
  struct Played {
    std::string name;  // file name of the sound
    double volume;     // linear 0.0 - 1.0, as the backend received it
    double time;       // the framework clock when it started
  };

  std::unique_ptr<SoundVoice> Load(const std::filesystem::path& file, const std::string&) override {
    log_->loaded.push_back(file);
    return std::make_unique<Voice>(log_, file.filename().string());
  }

  const std::vector<Played>& Plays() const { return log_->plays; }
  const std::vector<std::filesystem::path>& Loaded() const { return log_->loaded; }
  std::vector<std::string> PlayedNames() const {
    std::vector<std::string> names;
    for (const Played& p : log_->plays) names.push_back(p.name);
    return names;
  }
  void ClearPlays() { log_->plays.clear(); }

 private:
  struct Log {
    std::vector<Played> plays;
    std::vector<std::filesystem::path> loaded;
  };

  class Voice : public SoundVoice {
   public:
    Voice(std::shared_ptr<Log> log, std::string name) : log_(std::move(log)), name_(std::move(name)) {}
    void Play(double volume) override {
      log_->plays.push_back({name_, volume, Microseconds()});
      playing_ = true;
    }
    void Stop() override { playing_ = false; }
    bool IsPlaying() const override { return playing_; }

   private:
    std::shared_ptr<Log> log_;
    std::string name_;
    bool playing_ = false;
  };

  std::shared_ptr<Log> log_ = std::make_shared<Log>();
};

// Installs a fresh recording backend for as long as it lives, then restores the real one.
class ScopedRecordingSoundBackend {
 public:
  ScopedRecordingSoundBackend() { SetSoundBackend(backend_); }
  ~ScopedRecordingSoundBackend() { SetSoundBackend(nullptr); }
  RecordingSoundBackend& operator*() const { return *backend_; }
  RecordingSoundBackend* operator->() const { return backend_.get(); }

 private:
  std::shared_ptr<RecordingSoundBackend> backend_ = std::make_shared<RecordingSoundBackend>();
};
