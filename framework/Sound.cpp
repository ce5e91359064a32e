#include "framework/Sound.h"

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
  if (!backend) backend = MakeQtSoundBackend();
  return *backend;
}

uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Sounds are short; a file larger than this is not one of ours.
constexpr size_t kMaxWavBytes = 16 * 1024 * 1024;

// True for a RIFF WAVE file with an uncompressed (integer or float) format chunk followed by a
// data chunk of whole frames that the file holds in full: what the sound backend can decode.
// Qt's loader works in the background and waits for missing bytes for ever (and every sound's
// release then waits for it), so a damaged file is refused here, when the sound is opened.
bool IsReadableWav(const std::string& wav) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(wav.data());
  if (wav.size() < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) return false;

  uint32_t frameBytes = 0;  // set by the format chunk
  size_t pos = 12;
  while (wav.size() - pos >= 8) {
    const unsigned char* chunk = bytes + pos;
    const uint64_t size = Le32(chunk + 4);
    pos += 8;
    const uint64_t left = wav.size() - pos;
    if (std::memcmp(chunk, "data", 4) == 0) return frameBytes != 0 && size <= left && size % frameBytes == 0;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || left < 16) return false;
      const unsigned char* fmt = bytes + pos;
      const uint16_t format = Le16(fmt), channels = Le16(fmt + 2), bits = Le16(fmt + 14);
      const uint32_t rate = Le32(fmt + 4);
      const bool uncompressed = format == 1 || format == 3 || format == 0xFFFE;
      if (!uncompressed || channels == 0 || rate == 0 || bits == 0 || bits % 8 != 0) return false;
      frameBytes = uint32_t{channels} * (bits / 8u);
    }
    const uint64_t padded = size + (size & 1);  // chunks are padded to even sizes
    if (padded > left) return false;
    pos += static_cast<size_t>(padded);
  }
  return false;
}

}  // namespace

void SetSoundBackend(std::shared_ptr<SoundBackend> backend) { InstalledBackend() = std::move(backend); }

std::shared_ptr<Sound> Sound::Open(const FolderItem& file) {
  std::optional<std::string> wav = ReadAssetFile(file.NativePath(), kMaxWavBytes);
  if (!wav || !IsReadableWav(*wav)) return nullptr;
  std::unique_ptr<SoundVoice> voice = CurrentBackend().Load(file.NativePath(), *wav);
  if (!voice) return nullptr;
  return std::shared_ptr<Sound>(new Sound(std::move(voice)));
}

Sound::Sound(std::unique_ptr<SoundVoice> voice) : voice_(std::move(voice)) {}

Sound::~Sound() = default;

void Sound::Play() { voice_->Play(std::clamp<int32_t>(Volume, 0, 100) / 100.0); }

void Sound::Stop() { voice_->Stop(); }

bool Sound::IsPlaying() const { return voice_->IsPlaying(); }
