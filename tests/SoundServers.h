#pragma once
// Private sound servers for real-sound tests: a PulseAudio server, or a PipeWire server with its
// PulseAudio service (pipewire-pulse) and session manager (WirePlumber), each with one null sink
// and a recorder of that sink's monitor. Every server runs from a temporary folder with its own
// runtime folder, configuration and socket, without a session or system bus, so the user's own
// sound server is never touched.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ScopedEnvironment.h"

namespace sound_servers {

using namespace std::chrono_literals;

constexpr int Rate = 44100;
constexpr const char* SinkName = "zorvane_test";

// Turns the event loop until `done` holds or the time is up; true when it holds. The loop wakes
// for every event and at least every 50 ms.
inline bool RunEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const QDeadlineTimer deadline(timeout);
  QTimer wake;
  wake.start(50);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

inline void StopProcess(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return;
  process.terminate();
  if (!process.waitForFinished(5000)) {
    process.kill();
    process.waitForFinished(5000);
  }
}

enum class ServerKind { PulseAudio, PipeWire };

inline const char* Name(ServerKind kind) {
  return kind == ServerKind::PulseAudio ? "PulseAudio" : "PipeWire";
}
inline void PrintTo(ServerKind kind, std::ostream* out) { *out << Name(kind); }

// The programs that run and drive a server of this kind, the recorder's included.
inline std::vector<std::string> Programs(ServerKind kind) {
  if (kind == ServerKind::PulseAudio) return {"pulseaudio", "pactl", "parec"};
  return {"pipewire", "wireplumber", "pipewire-pulse", "pactl", "parec"};
}

// Those of them that are not on the PATH.
inline std::vector<std::string> MissingPrograms(ServerKind kind) {
  std::vector<std::string> missing;
  for (const std::string& name : Programs(kind))
    if (QStandardPaths::findExecutable(QString::fromStdString(name)).isEmpty()) missing.push_back(name);
  return missing;
}

// Whether a server starts with its null sink or with no sink at all.
enum class Sink { Loaded, None };

// A sound server of our own with one null sink of 44.1 kHz that never rewinds (so its monitor
// records exactly what was played), reachable only through its own socket. It can be killed
// and started again at the same address, and its sink unloaded and loaded again. Its programs
// (MissingPrograms) are on the PATH.
class PrivateSoundServer {
 public:
  explicit PrivateSoundServer(ServerKind kind) : kind_(kind) {}
  ~PrivateSoundServer() { Stop(); }
  PrivateSoundServer(const PrivateSoundServer&) = delete;
  PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

  // Starts the server and waits until it accepts clients and, with its sink, plays into the null
  // sink; on failure `why` says what went wrong.
  bool Start(std::string& why, Sink sink = Sink::Loaded) {
    if (!dir_.isValid() || !QDir(dir_.path()).mkpath("runtime") ||
        !QFile::setPermissions(Runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
      return (why = "cannot make a runtime folder"), false;
    const bool started = (kind_ == ServerKind::PulseAudio ? StartPulseAudio(why) : StartPipeWire(why)) &&
                         (sink == Sink::None || LoadSink(why));
    if (!started) Stop();
    return started;
  }

  // Loads the null sink and waits until the server plays into it by default.
  bool LoadSink(std::string& why) {
    if (!Pactl({"load-module", "module-null-sink", QString("sink_name=%1").arg(SinkName),
                QString("rate=%1").arg(Rate), "norewinds=1"}))
      return (why = "cannot load a null sink: " + Log().toStdString()), false;
    // PipeWire's session manager has taken the null sink as the default once the server says so.
    Pactl({"set-default-sink", SinkName});
    if (!RunEventsUntil([&] { return AnyEnded() || Pactl({"get-default-sink"}) == SinkName; }, 20s) ||
        AnyEnded())
      return (why = "the null sink did not become the default: " + Log().toStdString()), false;
    return true;
  }

  // Unloads the null sink, as when the only output device goes away: the server has no sink then.
  bool UnloadSink(std::string& why) {
    if (!Pactl({"unload-module", "module-null-sink"}))
      return (why = "cannot unload the null sink: " + Log().toStdString()), false;
    return true;
  }

  // Ends the server at once, as a crash would (SIGKILL), leaving its socket file behind.
  void Kill() {
    for (QProcess& process : processes_) {
      process.kill();
      process.waitForFinished(5000);
    }
    processes_.clear();
  }

  void Stop() {
    for (QProcess& process : processes_) StopProcess(process);
    processes_.clear();
  }

  QString Address() const {
    return "unix:" + (kind_ == ServerKind::PulseAudio ? Runtime() + "/native" : Runtime() + "/pulse/native");
  }

  // A client configuration that never starts a server of its own and keeps its cookie here,
  // not in the user's home.
  QString ClientConfig() const {
    const QString path = dir_.filePath("client.conf");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
      file.write("autospawn = no\ncookie-file = " + dir_.filePath("cookie").toUtf8() + "\n");
    return path;
  }

  // What `pactl ARGS` prints for this server (in the C locale); nothing when it fails.
  std::optional<QString> Pactl(const QStringList& args) const {
    QProcess pactl;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C");
    pactl.setProcessEnvironment(env);
    pactl.start("pactl", QStringList{"--server=" + Address()} + args);
    if (!pactl.waitForFinished(10000) || pactl.exitStatus() != QProcess::NormalExit ||
        pactl.exitCode() != 0) {
      pactl.kill();
      pactl.waitForFinished(5000);
      return std::nullopt;
    }
    return QString::fromUtf8(pactl.readAllStandardOutput()).trimmed();
  }

 private:
  QString Runtime() const { return dir_.filePath("runtime"); }

  // Everything the server keeps goes into the temporary folder; without a bus or a display it
  // cannot announce itself to the user's desktop either.
  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", dir_.path());
    env.insert("XDG_RUNTIME_DIR", Runtime());
    env.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
    env.insert("XDG_STATE_HOME", dir_.filePath("state"));
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir_.filePath("no-bus"));
    env.insert("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + dir_.filePath("no-bus"));
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "PULSE_SERVER", "PULSE_CLIENTCONFIG",
                             "PULSE_RUNTIME_PATH", "PIPEWIRE_REMOTE", "PIPEWIRE_RUNTIME_DIR"})
      env.remove(name);
    return env;
  }

  QProcess& Launch(const QString& program, const QStringList& args) {
    QProcess& process = processes_.emplace_back();
    process.setProcessEnvironment(Environment());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    return process;
  }

  bool AnyEnded() const {
    for (const QProcess& process : processes_)
      if (process.state() == QProcess::NotRunning) return true;
    return false;
  }

  QString Log() {
    QString log;
    for (QProcess& process : processes_) log += QString::fromUtf8(process.readAll()).right(400);
    return log;
  }

  bool StartPulseAudio(std::string& why) {
    // -n: no default configuration script; every module is named here, or loaded later as the
    // sink is. --system=false keeps it a per-user server even when the tests run as root (it
    // only warns then).
    QProcess& server =
        Launch("pulseaudio",
               {"-n", "--daemonize=no", "--system=false", "--use-pid-file=no", "--exit-idle-time=-1",
                "--disallow-exit", "--disable-shm=yes", "--realtime=no", "--high-priority=no",
                "--log-target=stderr", "--log-level=info",
                "--load=module-native-protocol-unix auth-anonymous=1 socket=" + Runtime() + "/native"});
    QByteArray log;
    const bool ready = RunEventsUntil(
        [&] {
          log += server.readAll();
          return log.contains("Daemon startup complete") || server.state() == QProcess::NotRunning;
        },
        20s);
    if (ready && server.state() == QProcess::Running) return true;
    why = "pulseaudio did not start: " + log.right(600).toStdString();
    return false;
  }

  bool WriteConfig(const QString& name, const QByteArray& text) const {
    const QString path = dir_.filePath("config/" + name);
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write(text) == text.size();
  }

  bool StartPipeWire(std::string& why) {
    // The graph runs at the sink's rate, so nothing is resampled; nothing uses D-Bus, and the
    // session manager looks for no devices.
    const bool configured =
        WriteConfig("pipewire/pipewire.conf.d/zorvane.conf",
                    "context.properties = {\n  default.clock.rate = 44100\n"
                    "  default.clock.allowed-rates = [ 44100 ]\n  support.dbus = false\n}\n") &&
        WriteConfig("pipewire/pipewire-pulse.conf.d/zorvane.conf",
                    "context.properties = {\n  support.dbus = false\n}\n") &&
        WriteConfig("wireplumber/main.lua.d/60-zorvane.lua",
                    "alsa_monitor.enabled = false\nalsa_monitor.properties[\"alsa.reserve\"] = false\n"
                    "v4l2_monitor.enabled = false\nlibcamera_monitor.enabled = false\n"
                    "default_access.properties[\"enable-flatpak-portal\"] = false\n") &&
        WriteConfig("wireplumber/bluetooth.lua.d/60-zorvane.lua", "bluez_monitor.enabled = false\n");
    if (!configured) return (why = "cannot write the PipeWire configuration"), false;

    // The PulseAudio service and the session manager connect to the PipeWire server's socket.
    QFile::remove(Runtime() + "/pipewire-0");  // left by a server that was killed
    Launch("pipewire", {});
    if (!RunEventsUntil([&] { return AnyEnded() || QFile::exists(Runtime() + "/pipewire-0"); }, 20s) ||
        AnyEnded())
      return (why = "pipewire did not start: " + Log().toStdString()), false;
    Launch("wireplumber", {});
    Launch("pipewire-pulse", {});
    if (!RunEventsUntil([&] { return AnyEnded() || Pactl({"info"}).has_value(); }, 20s) || AnyEnded())
      return (why = "pipewire-pulse did not start: " + Log().toStdString()), false;
    return true;
  }

  ServerKind kind_;
  QTemporaryDir dir_;
  std::list<QProcess> processes_;
};

// Records the null sink's monitor (its left channel, as 16-bit samples). The recorder writes to
// a file, never to a pipe that a busy test could leave full: what the server records is never
// held up, and so never dropped.
class MonitorRecorder {
 public:
  ~MonitorRecorder() { StopProcess(recorder_); }

  bool Start(const QString& server, std::string& why) {
    const QString path = dir_.filePath("monitor.raw");
    recorder_.setStandardOutputFile(path);
    recorder_.start("parec",
                    {"--server=" + server, QString("--device=%1.monitor").arg(SinkName), "--raw",
                     "--format=s16le", "--channels=2", QString("--rate=%1").arg(Rate), "--latency-msec=20"});
    // The monitor streams silence all the time, so audio arriving means the recording runs.
    if (RunEventsUntil(
            [&] {
              if (!file_.isOpen()) file_.setFileName(path), file_.open(QIODevice::ReadOnly);
              return Samples().size() >= Rate / 10 || recorder_.state() == QProcess::NotRunning;
            },
            20s) &&
        samples_.size() >= Rate / 10)
      return true;
    why = "parec recorded nothing: " + recorder_.readAllStandardError().toStdString();
    return false;
  }

  // What was recorded so far.
  const std::vector<int16_t>& Samples() {
    if (!file_.isOpen()) return samples_;
    pending_ += file_.readAll();
    constexpr qsizetype FrameBytes = 4;
    const qsizetype whole = pending_.size() / FrameBytes * FrameBytes;
    for (qsizetype i = 0; i < whole; i += FrameBytes)
      samples_.push_back(static_cast<int16_t>(static_cast<uint8_t>(pending_[i]) |
                                              static_cast<uint8_t>(pending_[i + 1]) << 8));
    pending_.remove(0, whole);
    return samples_;
  }

 private:
  QTemporaryDir dir_;
  QProcess recorder_;
  QFile file_;
  QByteArray pending_;
  std::vector<int16_t> samples_;
};

// Points the PulseAudio clients of this process (the sound backend) and of its children (the
// recorder) at the private server for the life of the object.
class ClientEnvironment {
 public:
  ClientEnvironment(const QString& server, const QString& config)
      : server_("PULSE_SERVER", server.toStdString()), config_("PULSE_CLIENTCONFIG", config.toStdString()) {}

 private:
  ScopedEnvironment server_, config_;
};

}  // namespace sound_servers
