#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <fstream>

#include "SoundTestSupport.h"
#include "Watchdog.h"
#include "framework/Sound.h"

namespace {

using namespace std::chrono_literals;

std::string Le32(uint32_t value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
  return bytes;
}

class SoundOpen : public ::testing::Test {
 protected:
  std::filesystem::path PathOf(const std::string& name) const { return dir_.filePath(QString::fromStdString(name)).toStdString(); }

  std::filesystem::path WriteBytes(const std::string& name, const std::string& bytes) const {
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
    return PathOf(name);
  }

  std::filesystem::path WriteGoodWav(const std::string& name) const {
    WriteWav(PathOf(name), Tone(440, 0.01, 0.5));
    return PathOf(name);
  }

  // The bytes of a good WAV with its header bytes from `offset` replaced by `patch`.
  std::string PatchedWav(size_t offset, const std::string& patch) const {
    std::ifstream in(WriteGoodWav("source.wav"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.replace(offset, patch.size(), patch);
  }

  // A WAV of one minute plus `extraFrames` at 8,000 Hz, one byte a frame.
  std::filesystem::path WriteMinuteAt8000Hz(const std::string& name, size_t extraFrames) const {
    WriteWav(PathOf(name), std::vector<int16_t>(60 * 8000 + extraFrames),
             WavStorage{.bits = 8, .rate = 8000});
    return PathOf(name);
  }

  QTemporaryDir dir_;
  ScopedRecordingSoundBackend backend_;
};

TEST_F(SoundOpen, GivesNoSoundForAFileThatIsNotAReadableWav) {
  const std::string good = PatchedWav(0, "");
  struct Case { const char* what; std::filesystem::path path; };
  const Case cases[] = {
      {"missing file", PathOf("missing.wav")},
      {"folder", dir_.path().toStdString()},
      {"empty file", WriteBytes("empty.wav", "")},
      {"text", WriteBytes("text.wav", "this is not a sound at all, only words")},
      {"RIFF but not WAVE", WriteBytes("avi.wav", PatchedWav(8, "AVI "))},
      {"header cut short", WriteBytes("short.wav", good.substr(0, 30))},
      {"no data chunk", WriteBytes("nodata.wav", good.substr(0, 36))},
      {"data before format", WriteBytes("order.wav", PatchedWav(12, "data"))},
      {"compressed format", WriteBytes("adpcm.wav", PatchedWav(20, std::string("\x02\x00", 2)))},
      {"no channels", WriteBytes("mono0.wav", PatchedWav(22, std::string("\x00\x00", 2)))},
      {"odd sample width", WriteBytes("bits.wav", PatchedWav(34, std::string("\x0c\x00", 2)))},
      // The data chunk (at byte 36; its samples from byte 44) claims more than the file holds.
      {"data cut short", WriteBytes("truncated.wav", good.substr(0, 100))},
      {"cut to its header", WriteBytes("header.wav", good.substr(0, 44))},
      {"lying data size", WriteBytes("lying.wav", PatchedWav(40, Le32(0x7FFFFFF0)))},
      // 16-bit samples: an odd count of bytes ends inside a sample.
      {"data of half a sample", WriteBytes("half.wav", PatchedWav(40, Le32(881)))},
      // Rates no sound hardware uses (the rate field is at byte 24); converted to the output
      // rate, a small file at a very low one would take a huge buffer.
      {"rate 1 Hz", WriteBytes("rate1.wav", PatchedWav(24, Le32(1)))},
      {"rate 100 Hz", WriteBytes("rate100.wav", PatchedWav(24, Le32(100)))},
      {"rate 7,999 Hz", WriteBytes("rate7999.wav", PatchedWav(24, Le32(7999)))},
      {"rate 192,001 Hz", WriteBytes("rate192001.wav", PatchedWav(24, Le32(192001)))},
      {"a minute and a frame long", WriteMinuteAt8000Hz("long.wav", 1)},
  };
  for (const Case& c : cases) EXPECT_EQ(Sound::Open(FolderItem(c.path)), nullptr) << c.what;
  EXPECT_TRUE(backend_->Loaded().empty()) << "a bad file must never reach the backend";
}

// Through the real backend with no sound server to reach: damaged sounds stay nil, a good one
// loads, and playing it neither waits nor sounds; releasing everything, as at shut-down, returns.
TEST(SoundOpenReal, WithoutAServerDamagedSoundsStayNilAndPlayingIsSilentAndReturns) {
  Watchdog watchdog("playing and releasing sounds with no sound server", 60s);
  QTemporaryDir dir;
  // A fresh backend, whose connection goes to the server named here, for this test only.
  struct AbsentServer {
    explicit AbsentServer(const QString& socket) {
      qputenv("PULSE_SERVER", "unix:" + socket.toUtf8());
      SetSoundBackend(nullptr);
    }
    ~AbsentServer() {
      SetSoundBackend(nullptr);
      qunsetenv("PULSE_SERVER");
    }
  } absent(dir.filePath("no-server"));
  const std::filesystem::path good = dir.filePath("good.wav").toStdString();
  WriteWav(good, Tone(440, 0.05, 0.5));
  std::ifstream in(good, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The last one claims 100 Hz: converted to the output rate it would take 8 MB.
  const std::string damaged[] = {bytes.substr(0, bytes.size() / 2), bytes.substr(0, 44),
                                 std::string(bytes).replace(40, 4, Le32(0x7FFFFFF0)),
                                 std::string(bytes).replace(24, 4, Le32(100))};

  std::shared_ptr<Sound> goodSound = Sound::Open(FolderItem(good));
  ASSERT_NE(goodSound, nullptr);
  std::vector<std::shared_ptr<Sound>> opened;
  for (size_t i = 0; i < std::size(damaged); ++i) {
    const std::filesystem::path path = dir.filePath(QString("damaged%1.wav").arg(i)).toStdString();
    std::ofstream(path, std::ios::binary) << damaged[i];
    opened.push_back(Sound::Open(FolderItem(path)));
    EXPECT_EQ(opened.back(), nullptr) << "damaged sound " << i;
  }
  goodSound->Play();
  EXPECT_FALSE(goodSound->IsPlaying()) << "with no server nothing can play";
  goodSound->Stop();
  goodSound.reset();
  opened.clear();
}

TEST_F(SoundOpen, LoadsAGoodWavThroughTheBackend) {
  const std::filesystem::path path = WriteGoodWav("good.wav");
  // Chunks the backend skips (here a list chunk of odd length, padded) may sit before the format.
  std::string withList = PatchedWav(0, "");
  withList.insert(12, std::string("LIST\x03\x00\x00\x00xyz\x00", 12));
  const std::filesystem::path listed = WriteBytes("listed.wav", withList);

  EXPECT_NE(Sound::Open(FolderItem(path)), nullptr);
  EXPECT_NE(Sound::Open(FolderItem(listed)), nullptr);
  EXPECT_EQ(backend_->Loaded(), (std::vector<std::filesystem::path>{path, listed}));
}

TEST_F(SoundOpen, LoadsSoundsAtTheEdgesOfWhatIsPlausible) {
  const std::filesystem::path paths[] = {
      WriteBytes("rate8000.wav", PatchedWav(24, Le32(8000))),
      WriteBytes("rate192000.wav", PatchedWav(24, Le32(192000))),
      WriteMinuteAt8000Hz("minute.wav", 0),
  };
  for (const std::filesystem::path& path : paths) EXPECT_NE(Sound::Open(FolderItem(path)), nullptr) << path;
  EXPECT_EQ(backend_->Loaded(), std::vector<std::filesystem::path>(std::begin(paths), std::end(paths)));
}

TEST_F(SoundOpen, PlaysAtItsOwnVolumeMappedLinearly) {
  std::shared_ptr<Sound> sound = Sound::Open(FolderItem(WriteGoodWav("tone.wav")));
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->Volume, 100);
  struct Case { int32_t volume; double linear; };
  const Case cases[] = {{100, 1.0}, {50, 0.5}, {6, 0.06}, {0, 0.0}, {150, 1.0}, {-20, 0.0}};
  for (const Case& c : cases) {
    sound->Volume = c.volume;
    sound->Play();
    ASSERT_FALSE(backend_->Plays().empty());
    EXPECT_DOUBLE_EQ(backend_->Plays().back().volume, c.linear) << "Volume " << c.volume;
    EXPECT_EQ(sound->Volume, c.volume) << "the sound keeps the volume it was given";
  }
}

TEST_F(SoundOpen, StopEndsPlaying) {
  std::shared_ptr<Sound> sound = Sound::Open(FolderItem(WriteGoodWav("tone.wav")));
  ASSERT_NE(sound, nullptr);
  EXPECT_FALSE(sound->IsPlaying());
  sound->Play();
  EXPECT_TRUE(sound->IsPlaying());
  sound->Stop();
  EXPECT_FALSE(sound->IsPlaying());
}

}  // namespace
