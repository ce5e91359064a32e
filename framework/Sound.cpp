#include "framework/Sound.h"

#include <QApplication>
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "framework/AssetFile.h"
#include "framework/SoundBackend.h"

namespace {

std::shared_ptr<SoundBackend>& InstalledBackend() {
  static std::shared_ptr<SoundBackend> backend;
  return backend;
}

SoundBackend& CurrentBackend() {
  std::shared_ptr<SoundBackend>& backend = InstalledBackend();
  if (!backend) backend = MakePulseSoundBackend();
  return *backend;
}

uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Sounds are short; a file larger than this is not one of ours.
constexpr size_t kMaxWavBytes = 16 * 1024 * 1024;

// The sample rates that sound hardware uses. A header claiming another is damaged or forged; a
// very low one would make a small file decode to an enormous one at the output rate.
constexpr uint32_t kMinRate = 8000;
constexpr uint32_t kMaxRate = 192000;

// Far longer than any effect sound; bounds what a sound decodes to, at its own rate and at the
// output rate.
constexpr uint64_t kMaxSeconds = 60;

}  // namespace

// The layout of a RIFF WAVE file with an uncompressed (integer or float) format chunk followed by
// a data chunk of whole frames that the file holds in full: what a sound backend can decode.
// Anything else is refused when the sound is opened, so no backend ever waits for missing bytes;
// so is a header whose rate or length no real sound has, so no backend decodes a small file into
// a huge buffer.
std::optional<WavLayout> ReadWavLayout(const std::string& wav) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(wav.data());
  if (wav.size() < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
    return std::nullopt;

  WavLayout layout{};  // the format is set by the format chunk
  size_t pos = 12;
  while (wav.size() - pos >= 8) {
    const unsigned char* chunk = bytes + pos;
    const uint64_t size = Le32(chunk + 4);
    pos += 8;
    const uint64_t left = wav.size() - pos;
    if (std::memcmp(chunk, "data", 4) == 0) {
      const uint32_t frameBytes = layout.FrameBytes();
      if (frameBytes == 0 || size > left || size % frameBytes != 0) return std::nullopt;
      if (size / frameBytes > kMaxSeconds * layout.rate) return std::nullopt;
      layout.dataOffset = pos;
      layout.dataBytes = static_cast<size_t>(size);
      return layout;
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || left < 16) return std::nullopt;
      const unsigned char* fmt = bytes + pos;
      layout.format = Le16(fmt);
      layout.channels = Le16(fmt + 2);
      layout.rate = Le32(fmt + 4);
      layout.bits = Le16(fmt + 14);
      // An extensible format names its real one in the first two bytes of its sub-format.
      layout.sampleFormat =
          layout.format == 0xFFFE && size >= 40 && left >= 40 ? Le16(fmt + 24) : layout.format;
      const bool uncompressed = layout.format == 1 || layout.format == 3 || layout.format == 0xFFFE;
      if (!uncompressed || layout.channels == 0 || layout.rate < kMinRate || layout.rate > kMaxRate ||
          layout.bits == 0 || layout.bits % 8 != 0)
        return std::nullopt;
    }
    const uint64_t padded = size + (size & 1);  // chunks are padded to even sizes
    if (padded > left) return std::nullopt;
    pos += static_cast<size_t>(padded);
  }
  return std::nullopt;
}

void SetSoundBackend(std::shared_ptr<SoundBackend> backend) { InstalledBackend() = std::move(backend); }

std::shared_ptr<Sound> Sound::Open(const FolderItem& file) {
  std::optional<std::string> wav = ReadAssetFile(file.NativePath(), kMaxWavBytes);
  if (!wav || !ReadWavLayout(*wav)) return nullptr;
  std::unique_ptr<SoundVoice> voice = CurrentBackend().Load(file.NativePath(), *wav);
  if (!voice) return nullptr;
  return std::shared_ptr<Sound>(new Sound(std::move(voice)));
}

Sound::Sound(std::unique_ptr<SoundVoice> voice) : voice_(std::move(voice)) {}

Sound::~Sound() = default;

void Sound::Play() { voice_->Play(std::clamp<int32_t>(Volume, 0, 100) / 100.0); }

void Sound::Stop() { voice_->Stop(); }

bool Sound::IsPlaying() const { return voice_->IsPlaying(); }

void SystemBeep() { QApplication::beep(); }
