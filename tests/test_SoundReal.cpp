// Plays real WAVs through the game's sound backend into a private PulseAudio server whose
// only sink is a null sink, records that sink's monitor, and compares the loudness and length of
// what came out. The server runs from a temporary folder with its own socket, so the user's own
// sound server is never touched; the test is skipped when no server can be started.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>

#include "SoundTestSupport.h"
#include "components/SoundPlayer.h"

namespace {

using namespace std::chrono_literals;

constexpr int Rate = 44100;
constexpr const char* SinkName = "zorvane_test";
// A sample above this (of 32767) is sound; the null sink's silence is exactly 0.
constexpr int LoudLevel = 200;

// Turns the event loop until `done` holds or the time is up; true when it holds. The loop
// wakes for every event (recorded audio arrives many times a second) and at the deadline.
bool RunEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const QDeadlineTimer deadline(timeout);
  QTimer wake;
  wake.setSingleShot(true);
  wake.start(timeout);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

void StopProcess(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return;
  process.terminate();
  if (!process.waitForFinished(5000)) {
    process.kill();
    process.waitForFinished(5000);
  }
}

// A PulseAudio server of our own with one null sink, reachable only through its own socket.
class PrivatePulseServer {
 public:
  ~PrivatePulseServer() { StopProcess(server_); }

  // Starts the server and waits until it accepts clients; on failure `why` says what went wrong.
  bool Start(std::string& why) {
    const QString program = QStandardPaths::findExecutable("pulseaudio");
    if (program.isEmpty()) return (why = "pulseaudio is not installed"), false;
    if (!dir_.isValid() || !QDir(dir_.path()).mkpath("runtime") ||
        !QFile::setPermissions(Runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
      return (why = "cannot make a runtime folder"), false;

    // Everything the server keeps goes into the temporary folder; without a session bus or a
    // display it cannot announce itself to the user's desktop either.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", dir_.path());
    env.insert("XDG_RUNTIME_DIR", Runtime());
    env.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
    env.insert("XDG_STATE_HOME", dir_.filePath("state"));
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir_.filePath("no-bus"));
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "PULSE_SERVER", "PULSE_CLIENTCONFIG"}) env.remove(name);
    server_.setProcessEnvironment(env);
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    // -n: no default configuration script; every module is named here. --system=false keeps
    // it a per-user server even when the tests run as root (it only warns then).
    server_.start(program, {"-n", "--daemonize=no", "--system=false", "--use-pid-file=no",
                            "--exit-idle-time=-1", "--disallow-exit", "--disable-shm=yes",
                            "--realtime=no", "--high-priority=no", "--log-target=stderr", "--log-level=info",
                            QString("--load=module-null-sink sink_name=%1 rate=%2").arg(SinkName).arg(Rate),
                            "--load=module-native-protocol-unix auth-anonymous=1 socket=" + Socket()});
    QByteArray log;
    const bool ready = RunEventsUntil(
        [&] {
          log += server_.readAllStandardError();
          return log.contains("Daemon startup complete") || server_.state() == QProcess::NotRunning;
        },
        15s);
    if (ready && server_.state() == QProcess::Running) return true;
    why = "pulseaudio did not start: " + log.right(600).toStdString();
    return false;
  }

  QString Address() const { return "unix:" + Socket(); }

  // A client configuration that never starts a server of its own and keeps its cookie here,
  // not in the user's home.
  QString ClientConfig() {
    const QString path = dir_.filePath("client.conf");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write("autospawn = no\ncookie-file = " + dir_.filePath("cookie").toUtf8() + "\n");
    return path;
  }

 private:
  QString Runtime() const { return dir_.filePath("runtime"); }
  QString Socket() const { return dir_.filePath("runtime/native"); }

  QTemporaryDir dir_;
  QProcess server_;
};

// Records the null sink's monitor as mono 16-bit samples, as they arrive.
class MonitorRecorder {
 public:
  ~MonitorRecorder() { StopProcess(recorder_); }

  bool Start(const QString& server, std::string& why) {
    const QString program = QStandardPaths::findExecutable("parec");
    if (program.isEmpty()) return (why = "parec is not installed"), false;
    QObject::connect(&recorder_, &QProcess::readyReadStandardOutput, [this] { Collect(); });
    recorder_.start(program, {"--server=" + server, QString("--device=%1.monitor").arg(SinkName), "--raw",
                              "--format=s16le", "--channels=1", QString("--rate=%1").arg(Rate), "--latency-msec=20"});
    // The monitor streams silence all the time, so audio arriving means the recording runs.
    if (RunEventsUntil([this] { return samples_.size() >= Rate / 10 || recorder_.state() == QProcess::NotRunning; }, 15s) &&
        samples_.size() >= Rate / 10)
      return true;
    why = "parec recorded nothing: " + recorder_.readAllStandardError().toStdString();
    return false;
  }

  const std::vector<int16_t>& Samples() const { return samples_; }

 private:
  void Collect() {
    pending_ += recorder_.readAllStandardOutput();
    const qsizetype whole = pending_.size() / 2 * 2;
    for (qsizetype i = 0; i < whole; i += 2)
      samples_.push_back(static_cast<int16_t>(static_cast<uint8_t>(pending_[i]) | static_cast<uint8_t>(pending_[i + 1]) << 8));
    pending_.remove(0, whole);
  }

  QProcess recorder_;
  QByteArray pending_;
  std::vector<int16_t> samples_;
};

// The level of what sounded: the median peak of the 10 ms blocks that hold sound (0 when none
// does). The median keeps fades at the ends and a gap from a late buffer out of the measure.
double Level(const std::vector<int16_t>& samples, size_t from, size_t to) {
  std::vector<int> peaks;
  for (size_t block = from; block + Rate / 100 <= to; block += Rate / 100) {
    int peak = 0;
    for (size_t i = block; i < block + Rate / 100; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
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

// Points the PulseAudio clients of this process (the Qt backend) and of its children (the
// recorder) at the private server for the life of the object.
class ClientEnvironment {
 public:
  ClientEnvironment(const QString& server, const QString& config) {
    qputenv("PULSE_SERVER", server.toUtf8());
    qputenv("PULSE_CLIENTCONFIG", config.toUtf8());
  }
  ~ClientEnvironment() {
    qunsetenv("PULSE_SERVER");
    qunsetenv("PULSE_CLIENTCONFIG");
  }
};

// The private server and its recording, and a temporary folder for the sounds; the test is
// skipped when either cannot start.
class SoundReal : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!server_.Start(why)) GTEST_SKIP() << "no private PulseAudio server for real sound: " << why;
    // The sound backend reads these when it connects, which is at the first sound it opens: a
    // fresh backend per test, as each test has a server of its own.
    client_.emplace(server_.Address(), server_.ClientConfig());
    SetSoundBackend(nullptr);
    if (!recorder_.Start(server_.Address(), why)) GTEST_SKIP() << "cannot record the private server: " << why;
  }

  // A tone written as a WAV file in the temporary folder and opened.
  std::shared_ptr<Sound> OpenTone(const QString& name, double hertz, double seconds, double amplitude) {
    const std::filesystem::path file = dir_.filePath(name).toStdString();
    WriteWav(file, Tone(hertz, seconds, amplitude, Rate), Rate);
    return Sound::Open(FolderItem(file));
  }

  // Runs the event loop until `seconds` of sound were heard since sample `mark`.
  bool WaitUntilHeard(size_t mark, double seconds) {
    const std::vector<int16_t>& samples = recorder_.Samples();
    return RunEventsUntil([&] { return HeardSeconds(samples, mark, samples.size()) >= seconds; }, 20s);
  }

  // Runs the event loop until the sound started at sample `mark` has finished: `playing` is
  // false and 0.3 s of silence followed the last sound heard, or, when nothing is heard, 1.5 s
  // passed. True when that came within 20 s.
  bool WaitUntilSounded(size_t mark, const std::function<bool()>& playing) {
    const std::vector<int16_t>& samples = recorder_.Samples();
    return RunEventsUntil(
        [&] {
          if (playing()) return false;
          size_t last = mark;
          bool heard = false;
          for (size_t i = mark; i < samples.size(); ++i) {
            if (std::abs(samples[i]) > LoudLevel) last = i, heard = true;
          }
          return heard ? samples.size() - last > Rate * 3 / 10 : samples.size() - mark > Rate * 3 / 2;
        },
        20s);
  }

  void TearDown() override { SetSoundBackend(nullptr); }

  PrivatePulseServer server_;
  std::optional<ClientEnvironment> client_;
  MonitorRecorder recorder_;
  QTemporaryDir dir_;
};

TEST_F(SoundReal, VolumeStepsAreHeardAtTheirLoudnessAndMuteIsSilent) {
  constexpr double ToneSeconds = 0.4, ToneAmplitude = 0.5;
  std::shared_ptr<Sound> tone = OpenTone("tone.wav", 440, ToneSeconds, ToneAmplitude);
  ASSERT_NE(tone, nullptr);

  const std::vector<int16_t>& samples = recorder_.Samples();
  SoundPlayer player;
  // Plays the tone at a volume step and returns the level recorded for it: it waits until
  // the tone has sounded and 0.3 s of silence followed it, or, when nothing is heard, 1.5 s.
  auto playAt = [&](int32_t step) {
    const size_t mark = samples.size();
    player.SetVolume(step);
    player.Play(tone);
    const bool settled = WaitUntilSounded(mark, [&] { return tone->IsPlaying(); });
    EXPECT_TRUE(settled) << "step " << step << " did not finish sounding";
    return Level(samples, mark, samples.size());
  };

  const double full = playAt(0), half = playAt(2), muted = playAt(9);
  EXPECT_NEAR(full, 32767 * ToneAmplitude, 32767 * ToneAmplitude * 0.1) << "step 0 should sound at the tone's own level";
  EXPECT_NEAR(half / full, 0.5, 0.08) << "step 2 (volume 50) should be half as loud: " << half << " against " << full;
  EXPECT_EQ(muted, 0) << "mute should be silent, yet a level of " << muted << " was heard";

  tone.reset();
  QCoreApplication::processEvents();
}

// Sounds started together are heard together; a sound played again while it plays starts again
// from its beginning rather than sounding twice; Stop ends a sound at once. IsPlaying is true
// from Play until the sound has been heard to its end or stopped.
TEST_F(SoundReal, SoundsOverlapRestartFromTheirBeginningAndStop) {
  constexpr double Amplitude = 0.25, Single = 32767 * Amplitude;
  std::shared_ptr<Sound> low = OpenTone("low.wav", 440, 0.4, Amplitude),
                         high = OpenTone("high.wav", 660, 0.4, Amplitude);
  std::shared_ptr<Sound> longTone = OpenTone("long.wav", 330, 3, Amplitude);
  ASSERT_TRUE(low && high && longTone);
  const std::vector<int16_t>& samples = recorder_.Samples();
  auto anyPlaying = [&] { return low->IsPlaying() || high->IsPlaying() || longTone->IsPlaying(); };

  size_t mark = samples.size();
  low->Play();
  high->Play();
  EXPECT_TRUE(low->IsPlaying() && high->IsPlaying());
  ASSERT_TRUE(WaitUntilSounded(mark, anyPlaying)) << "two sounds together did not finish sounding";
  EXPECT_GT(Level(samples, mark, samples.size()), Single * 1.3)
      << "two sounds at once should be heard together";
  EXPECT_NEAR(HeardSeconds(samples, mark, samples.size()), 0.4, 0.1)
      << "sounds started together should end together";

  // Plays the sound, and when 0.2 s of it has been heard does `then`; returns the sample where
  // it started, once everything has finished sounding.
  auto playThen = [&](Sound& sound, const std::function<void()>& then) {
    const size_t start = samples.size();
    sound.Play();
    EXPECT_TRUE(WaitUntilHeard(start, 0.2)) << "a sound was not heard";
    then();
    EXPECT_TRUE(WaitUntilSounded(start, anyPlaying)) << "a sound did not finish sounding";
    return start;
  };

  mark = playThen(*low, [&] {
    low->Play();
    EXPECT_TRUE(low->IsPlaying());
  });
  EXPECT_NEAR(HeardSeconds(samples, mark, samples.size()), 0.6, 0.15)
      << "played again at 0.2 s, a 0.4 s sound should end at 0.6 s";
  EXPECT_LT(PeakLevel(samples, mark, samples.size()), Single * 1.2)
      << "a restarted sound should not also go on sounding";

  mark = playThen(*longTone, [&] {
    longTone->Stop();
    EXPECT_FALSE(longTone->IsPlaying());
  });
  EXPECT_LT(HeardSeconds(samples, mark, samples.size()), 1)
      << "a 3 s sound stopped at 0.2 s should end soon after";

  low.reset();
  high.reset();
  longTone.reset();
  QCoreApplication::processEvents();
}

// The stream rests uncorked between sounds that follow closely, as the keep-alive does, and is
// corked once it has been quiet for a while, so that the device may sleep. A sound is heard whole
// and at its level whichever way it finds the stream.
TEST_F(SoundReal, SoundsAreHeardWholeAfterAShortAndALongQuiet) {
  constexpr double Seconds = 0.3, Amplitude = 0.5;
  std::shared_ptr<Sound> tone = OpenTone("tone.wav", 440, Seconds, Amplitude);
  ASSERT_NE(tone, nullptr);
  const std::vector<int16_t>& samples = recorder_.Samples();
  auto playWhole = [&](const char* when) {
    const size_t mark = samples.size();
    tone->Play();
    ASSERT_TRUE(WaitUntilSounded(mark, [&] { return tone->IsPlaying(); })) << when << ": did not finish sounding";
    EXPECT_NEAR(Level(samples, mark, samples.size()), 32767 * Amplitude, 32767 * Amplitude * 0.1) << when;
    EXPECT_NEAR(HeardSeconds(samples, mark, samples.size()), Seconds, 0.05) << when;
  };
  // What the server says of the game's playback stream.
  auto corked = [&] {
    QProcess pactl;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C");
    pactl.setProcessEnvironment(env);
    pactl.start("pactl", {"--server=" + server_.Address(), "list", "sink-inputs"});
    pactl.waitForFinished(5000);
    return QString::fromUtf8(pactl.readAllStandardOutput()).contains("Corked: yes");
  };

  playWhole("the first sound");
  playWhole("a sound right after another");
  EXPECT_TRUE(RunEventsUntil(corked, 10s)) << "the stream should be corked after a quiet while";
  playWhole("a sound after a long quiet");

  tone.reset();
  QCoreApplication::processEvents();
}

// Every uncompressed storage a WAV file may use is heard alike: at the tone's level and length.
TEST_F(SoundReal, EveryStorageIsHeardAtItsLevelAndLength) {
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
  const std::vector<int16_t>& samples = recorder_.Samples();
  for (const Case& c : cases) {
    const std::filesystem::path file = dir_.filePath(c.what + QString(".wav")).toStdString();
    WriteWav(file, Tone(440, Seconds, Amplitude, c.storage.rate), c.storage);
    std::shared_ptr<Sound> sound = Sound::Open(FolderItem(file));
    ASSERT_NE(sound, nullptr) << c.what;
    const size_t mark = samples.size();
    sound->Play();
    ASSERT_TRUE(WaitUntilSounded(mark, [&] { return sound->IsPlaying(); }))
        << c.what << " did not finish sounding";
    EXPECT_NEAR(Level(samples, mark, samples.size()), 32767 * Amplitude, 32767 * Amplitude * 0.1) << c.what;
    EXPECT_NEAR(HeardSeconds(samples, mark, samples.size()), Seconds, 0.05) << c.what;
  }
}

}  // namespace
