// Plays real WAVs through the game's sound backend into a private sound server whose only sink is
// a null sink, records that sink's monitor, and compares what came out with the WAV's samples at
// the expected gain; it also takes the server or its only sink away, at once or from the start,
// and brings it back. Every case runs against a PulseAudio server and against a PipeWire server
// with its PulseAudio service. The cases of a server whose programs are not installed are skipped,
// naming the missing programs; with ZORVANE_REQUIRE_SOUND_SERVERS=1 (as on CI) they fail instead.
// An installed server that does not start fails its cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>

#include "SoundServers.h"
#include "SoundTestSupport.h"
#include "components/SoundPlayer.h"

namespace {

using namespace sound_servers;

// A sample above this (of 32767) is sound; the null sink's silence is exactly 0.
constexpr int LoudLevel = 200;
// How far a recorded sample may be from the expected one: the servers' conversions to 16 bits
// round differently.
constexpr double SampleTolerance = 2.5;

// The level of what sounded: the median peak of the 10 ms blocks that hold sound (0 when none
// does). The median keeps fades at the ends and a gap from a late buffer out of the measure.
double Level(const std::vector<int16_t>& samples, size_t from, size_t to) {
  std::vector<int> peaks;
  for (size_t block = from; block + Rate / 100 <= to; block += Rate / 100) {
    int peak = 0;
    for (size_t i = block; i < block + Rate / 100; ++i)
      peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    if (peak > LoudLevel) peaks.push_back(peak);
  }
  if (peaks.empty()) return 0;
  std::nth_element(peaks.begin(), peaks.begin() + peaks.size() / 2, peaks.end());
  return peaks[peaks.size() / 2];
}

// The seconds from the first to the last sample heard between `from` and `to` (0 when none is).
double HeardSeconds(const std::vector<int16_t>& samples, size_t from, size_t to) {
  size_t first = to, last = from;
  for (size_t i = from; i < to; ++i) {
    if (std::abs(samples[i]) > LoudLevel) first = std::min(first, i), last = i;
  }
  return first < to ? static_cast<double>(last - first) / Rate : 0;
}

// The loudest sample between `from` and `to`.
int PeakLevel(const std::vector<int16_t>& samples, size_t from, size_t to) {
  int peak = 0;
  for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  return peak;
}

// A WAV's samples as they should be recorded at a linear gain.
std::vector<double> AtGain(const std::vector<int16_t>& samples, double gain) {
  std::vector<double> out;
  for (int16_t s : samples) out.push_back(s * static_cast<float>(gain));
  return out;
}

std::string Millis(size_t samples) { return std::to_string(samples * 1000.0 / Rate) + " ms"; }

// The longest stretch of silence that a server under CPU load may put out in place of one block
// of a stream that it did receive: it misses a cycle of its graph, and what follows stays in
// place. A fault of the game's shows otherwise: a start or an end missing, or sound moved.
constexpr size_t ServerBlockSamples = 1024;

// Whether the samples of `expected` that differ from the recording at `start` lie in one stretch
// of recorded silence of at most one server block, with sound heard on both sides of it.
bool OnlyOneMissedServerBlock(const std::vector<int16_t>& recorded, size_t start, size_t to,
                              const std::vector<double>& expected) {
  if (start + expected.size() > to) return false;
  size_t first = expected.size(), last = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    if (std::abs(recorded[start + i] - expected[i]) > SampleTolerance) first = std::min(first, i), last = i;
  }
  if (first == expected.size() || last - first >= ServerBlockSamples) return false;
  for (size_t i = first; i <= last; ++i) {
    if (recorded[start + i] != 0) return false;
  }
  auto loud = [](double value) { return std::abs(value) > LoudLevel; };
  return std::any_of(expected.begin(), expected.begin() + first, loud) &&
         std::any_of(expected.begin() + last + 1, expected.end(), loud);
}

// Whether the recording between `from` and `to` holds `expected` exactly once, starting where the
// first sound is heard, and silence everywhere else: a sound cut short, delayed in part, or heard
// twice fails. One server block missed under load (see above) is forgiven.
::testing::AssertionResult HoldsOnce(const std::vector<int16_t>& recorded, size_t from, size_t to,
                                     const std::vector<double>& expected) {
  auto silent = [](double value) { return std::abs(value) <= SampleTolerance; };
  const auto firstExpected = std::ranges::find_if_not(expected, silent);
  size_t onset = from;
  while (onset < to && silent(recorded[onset])) ++onset;
  if (firstExpected == expected.end()) {
    if (onset == to) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "silence was expected, yet " << recorded[onset] << " was heard";
  }
  if (onset == to) return ::testing::AssertionFailure() << "nothing was heard";

  // Where the sound starts; a quiet first sample may round to silence on one side only.
  const size_t lead = static_cast<size_t>(firstExpected - expected.begin());
  const size_t guess = onset >= from + lead ? onset - lead : from;
  size_t bestStart = 0, bestWrong = SIZE_MAX, bestFirstWrong = 0;
  for (size_t start = guess > from ? guess - 1 : guess; start <= guess + 1; ++start) {
    size_t wrong = 0, firstWrong = expected.size();
    for (size_t i = 0; i < expected.size(); ++i) {
      if (start + i < to && std::abs(recorded[start + i] - expected[i]) <= SampleTolerance) continue;
      if (wrong++ == 0) firstWrong = i;
    }
    if (wrong < bestWrong) bestStart = start, bestWrong = wrong, bestFirstWrong = firstWrong;
  }
  if (bestWrong > 0 && !OnlyOneMissedServerBlock(recorded, bestStart, to, expected)) {
    const size_t at = bestStart + bestFirstWrong;
    auto result = ::testing::AssertionFailure()
                  << bestWrong << " of " << expected.size() << " samples differ, the first "
                  << Millis(bestFirstWrong) << " into the sound: expected " << expected[bestFirstWrong]
                  << ", ";
    if (at < to) return result << "recorded " << recorded[at];
    return result << "the recording ends before it";
  }
  for (size_t i = bestStart + expected.size(); i < to; ++i) {
    if (!silent(recorded[i]))
      return ::testing::AssertionFailure() << "after the sound, " << recorded[i] << " was heard "
                                           << Millis(i - bestStart - expected.size()) << " after its end";
  }
  return ::testing::AssertionSuccess();
}

// Whether a server whose programs are missing fails its cases instead of skipping them.
bool ServersRequired() {
  const char* required = std::getenv("ZORVANE_REQUIRE_SOUND_SERVERS");
  return required && std::string_view(required) == "1";
}

// The private server and its recording, and a temporary folder for the sounds. A case is skipped
// when its server's programs are not installed (a failure with ZORVANE_REQUIRE_SOUND_SERVERS=1);
// a server that is installed and does not start fails it.
class SoundReal : public ::testing::TestWithParam<ServerKind> {
 protected:
  void SetUp() override {
    if (const std::vector<std::string> missing = MissingPrograms(GetParam()); !missing.empty()) {
      std::string names;
      for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
      if (ServersRequired())
        FAIL() << "programs for " << Name(GetParam()) << " not installed: " << names
               << " (ZORVANE_REQUIRE_SOUND_SERVERS=1 requires every server)";
      GTEST_SKIP() << "programs for " << Name(GetParam()) << " not installed: " << names;
    }
    std::string why;
    ASSERT_TRUE(server_.Start(why)) << "the private " << Name(GetParam()) << " server did not start: " << why;
    // The sound backend reads these when it connects, which is at the first sound it opens: a
    // fresh backend per test, as each test has a server of its own.
    client_.emplace(server_.Address(), server_.ClientConfig());
    SetSoundBackend(nullptr);
    ASSERT_TRUE(StartRecording(why)) << "cannot record the private server: " << why;
  }

  void TearDown() override { SetSoundBackend(nullptr); }

  bool StartRecording(std::string& why) {
    recorder_.emplace();
    return recorder_->Start(server_.Address(), why);
  }

  // Starts the server again after it was killed, with a new recording.
  void RestartServer() {
    std::string why;
    ASSERT_TRUE(server_.Start(why)) << why;
    ASSERT_TRUE(StartRecording(why)) << why;
  }

  // Loads the null sink again after it was unloaded, with a new recording.
  void LoadSink() {
    std::string why;
    ASSERT_TRUE(server_.LoadSink(why)) << why;
    ASSERT_TRUE(StartRecording(why)) << why;
  }

  const std::vector<int16_t>& Samples() { return recorder_->Samples(); }

  // A tone written as a WAV file in the temporary folder and opened; `samples` receives its samples.
  std::shared_ptr<Sound> OpenTone(const QString& name, double hertz, double seconds, double amplitude,
                                  std::vector<int16_t>* samples = nullptr) {
    const std::filesystem::path file = dir_.filePath(name).toStdString();
    const std::vector<int16_t> tone = Tone(hertz, seconds, amplitude, Rate);
    WriteWav(file, tone, Rate);
    if (samples) *samples = tone;
    return Sound::Open(FolderItem(file));
  }

  // Runs the event loop until `seconds` of sound were heard since sample `mark`.
  bool WaitUntilHeard(size_t mark, double seconds) {
    return RunEventsUntil([&] { return HeardSeconds(Samples(), mark, Samples().size()) >= seconds; }, 20s);
  }

  // Runs the event loop until `playing` is false, then until 0.3 s more has been recorded, so
  // that what was played has arrived in the recording. False when `playing` stayed true for 10 s.
  bool WaitUntilOver(const std::function<bool()>& playing) {
    const bool over = RunEventsUntil([&] { return !playing(); }, 10s);
    const size_t now = Samples().size();
    RunEventsUntil([&] { return Samples().size() >= now + Rate * 3 / 10; }, 20s);
    return over;
  }

  // Plays the sound every half second until it is heard; false when it is not within 30 s.
  bool PlayUntilHeard(Sound& sound) {
    const size_t mark = Samples().size();
    QTimer again;
    QObject::connect(&again, &QTimer::timeout, [&] { sound.Play(); });
    sound.Play();
    again.start(500);
    return RunEventsUntil([&] { return PeakLevel(Samples(), mark, Samples().size()) > LoudLevel; }, 30s);
  }

  // Plays the sound and checks that it is heard once, whole, in place, and that its end is
  // noticed; returns the sample where its recording begins.
  size_t PlayWhole(Sound& sound, const std::vector<double>& expected, const std::string& when) {
    const size_t mark = Samples().size();
    sound.Play();
    EXPECT_TRUE(sound.IsPlaying()) << when;
    EXPECT_TRUE(WaitUntilOver([&] { return sound.IsPlaying(); }))
        << when << ": still playing 10 s after it began";
    EXPECT_TRUE(HoldsOnce(Samples(), mark, Samples().size(), expected)) << when;
    return mark;
  }

  // Plays a long sound and, once it is heard, does `takeAway`: the sound should end.
  void EndsWhenTakenAway(Sound& longTone, const std::string& what, const std::function<void()>& takeAway) {
    const size_t mark = Samples().size();
    longTone.Play();
    ASSERT_TRUE(WaitUntilHeard(mark, 0.1)) << "the long sound was not heard";
    takeAway();
    EXPECT_TRUE(RunEventsUntil([&] { return !longTone.IsPlaying(); }, 10s))
        << "the sound playing when " << what << " should end";
  }

  // With no server, or no sink, the sound is not heard; once `bringBack` has made the server
  // whole again it is, whole.
  void SilentUntilBack(Sound& tone, const std::vector<double>& expected, const std::string& when,
                       const std::function<void()>& bringBack) {
    tone.Play();
    EXPECT_TRUE(RunEventsUntil([&] { return !tone.IsPlaying(); }, 10s))
        << "with nowhere to play, a sound should not play";
    bringBack();
    EXPECT_TRUE(PlayUntilHeard(tone)) << "sound should come back " << when;
    WaitUntilOver([&] { return tone.IsPlaying(); });
    PlayWhole(tone, expected, when);
  }

  // What the server says of the game's playback stream.
  bool Corked() const {
    return server_.Pactl({"list", "sink-inputs"}).value_or(QString()).contains("Corked: yes");
  }

  PrivateSoundServer server_{GetParam()};
  std::optional<ClientEnvironment> client_;
  std::optional<MonitorRecorder> recorder_;
  QTemporaryDir dir_;
};

INSTANTIATE_TEST_SUITE_P(OnEachServer, SoundReal,
                         ::testing::Values(ServerKind::PulseAudio, ServerKind::PipeWire),
                         [](const ::testing::TestParamInfo<ServerKind>& info) { return Name(info.param); });

// Each volume step of the sound player is heard at exactly its gain, and mute is silent.
TEST_P(SoundReal, VolumeStepsAreHeardAtTheirGainAndMuteIsSilent) {
  std::vector<int16_t> samples;
  std::shared_ptr<Sound> tone = OpenTone("tone.wav", 1000, 0.05, 0.8, &samples);
  ASSERT_NE(tone, nullptr);
  constexpr std::array<double, 10> Gains = {1.0, 0.70, 0.50, 0.35, 0.25, 0.17, 0.12, 0.08, 0.06, 0};
  SoundPlayer player;
  for (int32_t step = 0; step < 10; ++step) {
    const size_t mark = Samples().size();
    player.SetVolume(step);
    player.Play(tone);
    EXPECT_TRUE(WaitUntilOver([&] { return tone->IsPlaying(); })) << "step " << step << " still plays";
    EXPECT_TRUE(HoldsOnce(Samples(), mark, Samples().size(), AtGain(samples, Gains[step])))
        << "step " << step;
  }
}

// A sound is heard whole and in place, its end included, and stops playing once it has been
// heard; whether it finds the stream running after another sound or corked after a quiet while,
// which it is once nothing has played for a while, so that the device may sleep.
TEST_P(SoundReal, ASoundIsHeardWholeInPlaceAndThenEnds) {
  std::vector<int16_t> samples;
  // An odd length, which no server's block divides.
  std::shared_ptr<Sound> tone = OpenTone("tone.wav", 440, 0.0517, 0.5, &samples);
  ASSERT_NE(tone, nullptr);
  const std::vector<double> expected = AtGain(samples, 1);

  const size_t first = PlayWhole(*tone, expected, "the first sound");
  const size_t second = PlayWhole(*tone, expected, "a sound right after another");
  EXPECT_TRUE(HoldsOnce(Samples(), first, second, expected)) << "the first sound, until the second began";
  EXPECT_TRUE(RunEventsUntil([&] { return Corked(); }, 10s))
      << "the stream should be corked after a quiet while";
  const size_t third = PlayWhole(*tone, expected, "a sound after a long quiet");
  EXPECT_TRUE(HoldsOnce(Samples(), second, third, expected)) << "the second sound, until the third began";
}

// Sounds started together are heard together; a sound played again while it plays starts again
// from its beginning rather than sounding twice; Stop ends a sound at once. IsPlaying is true
// from Play until the sound has been heard to its end or stopped.
TEST_P(SoundReal, SoundsOverlapRestartFromTheirBeginningAndStop) {
  constexpr double Amplitude = 0.25, Single = 32767 * Amplitude, LongSeconds = 3;
  std::shared_ptr<Sound> low = OpenTone("low.wav", 440, 0.4, Amplitude),
                         high = OpenTone("high.wav", 660, 0.4, Amplitude);
  std::shared_ptr<Sound> longTone = OpenTone("long.wav", 330, LongSeconds, Amplitude);
  ASSERT_TRUE(low && high && longTone);
  auto anyPlaying = [&] { return low->IsPlaying() || high->IsPlaying() || longTone->IsPlaying(); };

  size_t mark = Samples().size();
  low->Play();
  high->Play();
  EXPECT_TRUE(low->IsPlaying() && high->IsPlaying());
  ASSERT_TRUE(WaitUntilOver(anyPlaying)) << "two sounds together did not finish sounding";
  EXPECT_GT(Level(Samples(), mark, Samples().size()), Single * 1.3)
      << "two sounds at once should be heard together";
  EXPECT_NEAR(HeardSeconds(Samples(), mark, Samples().size()), 0.4, 0.1)
      << "sounds started together should end together";

  // Plays the sound, and when 0.2 s of it has been heard does `then`; returns the sample where
  // it started, once everything has finished sounding.
  auto playThen = [&](Sound& sound, const std::function<void()>& then) {
    const size_t start = Samples().size();
    sound.Play();
    EXPECT_TRUE(WaitUntilHeard(start, 0.2)) << "a sound was not heard";
    then();
    EXPECT_TRUE(WaitUntilOver(anyPlaying)) << "a sound did not finish sounding";
    return start;
  };

  // Played again however late after 0.2 s of it was heard, the sound sounds its whole length
  // once more, and no longer than twice its length in all.
  mark = playThen(*longTone, [&] {
    longTone->Play();
    EXPECT_TRUE(longTone->IsPlaying());
  });
  const double heard = HeardSeconds(Samples(), mark, Samples().size());
  EXPECT_GT(heard, LongSeconds + 0.15) << "played again, a sound should start again from its beginning";
  EXPECT_LT(heard, 2 * LongSeconds - 0.2) << "played again, a sound should not first sound to its end";
  EXPECT_LT(PeakLevel(Samples(), mark, Samples().size()), Single * 1.2)
      << "a restarted sound should not also go on sounding";

  mark = playThen(*longTone, [&] {
    longTone->Stop();
    EXPECT_FALSE(longTone->IsPlaying());
  });
  EXPECT_LT(HeardSeconds(Samples(), mark, Samples().size()), 1)
      << "a 3 s sound stopped at 0.2 s should end soon after";
}

// Every uncompressed storage a WAV file may use is heard alike: at the tone's level and length.
TEST_P(SoundReal, EveryStorageIsHeardAtItsLevelAndLength) {
  constexpr double Seconds = 0.3, Amplitude = 0.5;
  struct Case {
    const char* what;
    WavStorage storage;
  };
  const Case cases[] = {
      {"8-bit", {.bits = 8}},
      {"24-bit", {.bits = 24}},
      {"32-bit", {.bits = 32}},
      {"32-bit float", {.format = 3, .bits = 32}},
      {"64-bit float", {.format = 3, .bits = 64}},
      {"stereo", {.channels = 2}},
      {"22050 Hz", {.rate = 22050}},
      {"48000 Hz", {.rate = 48000}},
  };
  for (const Case& c : cases) {
    const std::filesystem::path file = dir_.filePath(c.what + QString(".wav")).toStdString();
    WriteWav(file, Tone(440, Seconds, Amplitude, c.storage.rate), c.storage);
    std::shared_ptr<Sound> sound = Sound::Open(FolderItem(file));
    ASSERT_NE(sound, nullptr) << c.what;
    const size_t mark = Samples().size();
    sound->Play();
    ASSERT_TRUE(WaitUntilOver([&] { return sound->IsPlaying(); })) << c.what << " did not finish sounding";
    EXPECT_NEAR(Level(Samples(), mark, Samples().size()), 32767 * Amplitude, 32767 * Amplitude * 0.1)
        << c.what;
    EXPECT_NEAR(HeardSeconds(Samples(), mark, Samples().size()), Seconds, 0.05) << c.what;
  }
}

// A float sound whose samples are damaged (not a number, infinite, or far beyond full scale) is
// heard no louder than a sound at full scale at the same volume: the quietest step stays quiet,
// and the rest of the sound is still heard.
TEST_P(SoundReal, DamagedFloatSamplesAreNoLouderThanTheirVolume) {
  struct Case {
    const char* what;
    uint16_t bits;
    double damaged;
  };
  const Case cases[] = {
      {"32-bit NaN", 32, std::nan("")}, {"32-bit +Inf", 32, INFINITY}, {"32-bit -Inf", 32, -INFINITY},
      {"32-bit 1e30", 32, 1e30},        {"32-bit -1e30", 32, -1e30},   {"64-bit NaN", 64, std::nan("")},
      {"64-bit +Inf", 64, INFINITY},    {"64-bit 1e300", 64, 1e300},
  };
  constexpr int32_t QuietestStep = 8;  // a gain of 0.06
  constexpr double Gain = 0.06;
  SoundPlayer player;
  player.SetVolume(QuietestStep);
  for (const Case& c : cases) {
    // A tone at half scale with every eighth sample damaged.
    const std::filesystem::path file = dir_.filePath(c.what + QString(".wav")).toStdString();
    WriteWav(file, Tone(440, 0.2, 0.5), {.format = 3, .bits = c.bits});
    std::string bytes(c.bits / 8, '\0');
    if (c.bits == 32) {
      const float single = static_cast<float>(c.damaged);
      std::memcpy(bytes.data(), &single, sizeof single);
    } else {
      std::memcpy(bytes.data(), &c.damaged, sizeof c.damaged);
    }
    std::fstream wav(file, std::ios::in | std::ios::out | std::ios::binary);
    for (size_t i = 0; i < static_cast<size_t>(0.2 * Rate); i += 8)
      wav.seekp(static_cast<std::streamoff>(44 + i * bytes.size())).write(bytes.data(), bytes.size());
    wav.close();

    std::shared_ptr<Sound> sound = Sound::Open(FolderItem(file));
    ASSERT_NE(sound, nullptr) << c.what;
    const size_t mark = Samples().size();
    player.Play(sound);
    ASSERT_TRUE(WaitUntilOver([&] { return sound->IsPlaying(); })) << c.what << " did not finish sounding";
    const int peak = PeakLevel(Samples(), mark, Samples().size());
    EXPECT_GT(peak, LoudLevel) << c.what << ": the sound around the damage should still be heard";
    EXPECT_LE(peak, 32767 * Gain + SampleTolerance) << c.what;
  }
}

// When the server or its only sink goes away under a playing sound (as when the only output
// device is unplugged), the sound ends, the game goes on and a sound played then is not heard;
// once it is back, sounds are heard again, whole.
TEST_P(SoundReal, SoundComesBackWhenTheServerOrItsOnlySinkGoesAndComesBack) {
  std::vector<int16_t> samples;
  std::shared_ptr<Sound> tone = OpenTone("tone.wav", 440, 0.05, 0.5, &samples);
  std::shared_ptr<Sound> longTone = OpenTone("long.wav", 330, 3, 0.5);
  ASSERT_TRUE(tone && longTone);
  const std::vector<double> expected = AtGain(samples, 1);
  struct Case {
    std::string what;
    std::function<void()> takeAway, bringBack;
  };
  const Case cases[] = {
      {"the server", [&] { server_.Kill(); }, [&] { RestartServer(); }},
      {"the only sink",
       [&] {
         std::string why;
         ASSERT_TRUE(server_.UnloadSink(why)) << why;
       },
       [&] { LoadSink(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayWhole(*tone, expected, "before " + c.what + " went away");
    EndsWhenTakenAway(*longTone, c.what + " went away", c.takeAway);
    SilentUntilBack(*tone, expected, "after " + c.what + " came back", c.bringBack);
    if (HasFatalFailure()) return;
  }
}

// A server that starts after the game made its sound backend is used once it is there.
TEST_P(SoundReal, SoundStartsWhenTheServerStartsLate) {
  server_.Kill();
  std::vector<int16_t> samples;
  std::shared_ptr<Sound> tone = OpenTone("tone.wav", 440, 0.05, 0.5, &samples);
  ASSERT_NE(tone, nullptr) << "a sound should load without a server";
  SilentUntilBack(*tone, AtGain(samples, 1), "once the server is there", [&] { RestartServer(); });
}

// A server with no sink at all when the game first connects leaves the game silent, and the
// sink loaded later is used.
TEST_P(SoundReal, SoundStartsWhenASinkIsLoadedIntoAServerThatHadNone) {
  server_.Stop();
  std::string why;
  ASSERT_TRUE(server_.Start(why, Sink::None)) << why;
  std::vector<int16_t> samples;
  std::shared_ptr<Sound> tone = OpenTone("tone.wav", 440, 0.05, 0.5, &samples);
  ASSERT_NE(tone, nullptr) << "a sound should load without a sink";
  SilentUntilBack(*tone, AtGain(samples, 1), "once a sink is there", [&] { LoadSink(); });
}

}  // namespace
