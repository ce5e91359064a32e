#include "framework/Sound.h"

#include <algorithm>
#include <cstring>
#include <fstream>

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

// True for a RIFF WAVE file with an uncompressed (integer or float) format chunk followed by a
// data chunk: what the sound backend can decode. The backend loads asynchronously and would
// report a bad file only later, so the header is checked here, when the sound is opened.
bool IsReadableWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), sizeof riff)) return false;
  if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return false;

  bool hasFormat = false;
  unsigned char chunk[8];
  while (in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) {
    const uint32_t size = Le32(chunk + 4);
    std::streamoff skip = static_cast<std::streamoff>(size) + (size & 1);  // chunks are padded to even sizes
    if (std::memcmp(chunk, "data", 4) == 0) return hasFormat;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < sizeof fmt || !in.read(reinterpret_cast<char*>(fmt), sizeof fmt)) return false;
      const uint16_t format = Le16(fmt), channels = Le16(fmt + 2), bits = Le16(fmt + 14);
      const uint32_t rate = Le32(fmt + 4);
      const bool uncompressed = format == 1 || format == 3 || format == 0xFFFE;
      if (!uncompressed || channels == 0 || rate == 0 || bits == 0 || bits % 8 != 0) return false;
      hasFormat = true;
      skip -= static_cast<std::streamoff>(sizeof fmt);
    }
    if (!in.seekg(skip, std::ios::cur)) return false;
  }
  return false;
}

}  // namespace

void SetSoundBackend(std::shared_ptr<SoundBackend> backend) { InstalledBackend() = std::move(backend); }

std::shared_ptr<Sound> Sound::Open(const FolderItem& file) {
  if (!IsReadableWav(file.NativePath())) return nullptr;
  std::unique_ptr<SoundVoice> voice = CurrentBackend().Load(file.NativePath());
  if (!voice) return nullptr;
  return std::shared_ptr<Sound>(new Sound(std::move(voice)));
}

Sound::Sound(std::unique_ptr<SoundVoice> voice) : voice_(std::move(voice)) {}

Sound::~Sound() = default;

void Sound::Play() { voice_->Play(std::clamp<int32_t>(Volume, 0, 100) / 100.0); }

void Sound::Stop() { voice_->Stop(); }

bool Sound::IsPlaying() const { return voice_->IsPlaying(); }
