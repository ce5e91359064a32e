#pragma once
// Sound helpers for tests: WAV files written on the spot, and a sound backend that records
// what played, at what volume and at what clock reading instead of making any noise.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "framework/Clock.h"
#include "framework/Sound.h"
#include "framework/SoundBackend.h"

// A mono 16-bit PCM WAV file.
inline void WriteWav(const std::filesystem::path& path, const std::vector<int16_t>& samples, uint32_t rate = 44100) {
  auto le = [](std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>(value >> (8 * i) & 0xFF));
  };
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  le(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  le(out, 16, 4);
  le(out, 1, 2);         // PCM
  le(out, 1, 2);         // mono
  le(out, rate, 4);
  le(out, rate * 2, 4);  // bytes per second
  le(out, 2, 2);         // bytes per frame
  le(out, 16, 2);        // bits per sample
  out.write("data", 4);
  le(out, dataBytes, 4);
  for (int16_t s : samples) le(out, static_cast<uint16_t>(s), 2);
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
