#pragma once
// The real game, <build>/bin/zorvane, run as a process of its own on the offscreen platform with
// a Preferences folder of the test's choosing. It starts with SIGTERM, SIGHUP and SIGINT at their
// default handling, whatever the test program inherited, unless the test ignores one of them.
// Killed if it still runs when the test ends.
#include <signal.h>

#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

class GameProcess {
 public:
  explicit GameProcess(const std::filesystem::path& configHome) {
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert("QT_QPA_PLATFORM", "offscreen");
    environment_.insert("XDG_CONFIG_HOME", QString::fromStdString(configHome.string()));
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    // Runs in the child between fork and exec: only async-signal-safe calls.
    process_.setChildProcessModifier([this] {
      for (int sig : {SIGTERM, SIGHUP, SIGINT}) ::signal(sig, sig == ignoredAtStart_ ? SIG_IGN : SIG_DFL);
    });
  }
  ~GameProcess() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(10000);
    }
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  static std::filesystem::path Program() { return std::filesystem::path(std::getenv("ZORVANE_BUILD_DIR")) / "bin" / "zorvane"; }

  // Before Start: sets the game's environment variable name to value, or removes it for nullopt.
  void SetEnvironment(const QString& name, const std::optional<std::string>& value) {
    if (value)
      environment_.insert(name, QString::fromStdString(*value));
    else
      environment_.remove(name);
  }
  // Before Start: the game starts with sig ignored, as nohup starts a program with SIGHUP ignored
  // and a shell without job control starts a background job with SIGINT ignored.
  void IgnoreAtStart(int sig) { ignoredAtStart_ = sig; }
  // Before Start: the game's stderr is kept for StandardError() instead of passed through.
  void CaptureStandardError() { process_.setProcessChannelMode(QProcess::ForwardedOutputChannel); }

  bool Start() {
    process_.setProcessEnvironment(environment_);
    process_.start(QString::fromStdString(Program().string()), {});
    return process_.waitForStarted(30000);
  }

  // True once the game has its own handler for sig in place, which it sets up during start-up
  // (read from /proc, within a bound); False when it never does or has ended.
  bool WaitUntilHandling(int sig, std::chrono::seconds bound = std::chrono::seconds(30)) const {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < end && process_.state() == QProcess::Running) {
      if (SignalMask("SigCgt:") >> (sig - 1) & 1) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // True while the game ignores sig.
  bool Ignores(int sig) const { return SignalMask("SigIgn:") >> (sig - 1) & 1; }

  void Signal(int sig) const { ::kill(static_cast<pid_t>(process_.processId()), sig); }
  void Kill() {
    process_.kill();
    process_.waitForFinished(30000);
  }

  // True when the game ended by itself (not by a signal) within the bound. This process's own
  // event loop runs meanwhile, so windows and servers of the test can answer the game.
  bool WaitForNormalExit(std::chrono::seconds bound = std::chrono::seconds(30)) {
    if (process_.state() != QProcess::NotRunning) {
      QEventLoop loop;
      QTimer::singleShot(bound, &loop, &QEventLoop::quit);
      QObject::connect(&process_, &QProcess::finished, &loop, &QEventLoop::quit);
      loop.exec();
    }
    return process_.state() == QProcess::NotRunning && process_.exitStatus() == QProcess::NormalExit;
  }
  bool Running() const { return process_.state() == QProcess::Running; }
  int ExitCode() const { return process_.exitCode(); }
  // What the game wrote to stderr, after CaptureStandardError.
  std::string StandardError() { return process_.readAllStandardError().toStdString(); }

 private:
  // A signal mask of /proc/<pid>/status, such as SigCgt (the signals that have a handler).
  unsigned long long SignalMask(const std::string& field) const {
    std::ifstream status("/proc/" + std::to_string(process_.processId()) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind(field, 0) == 0) return std::stoull(line.substr(field.size()), nullptr, 16);
    }
    return 0;
  }

  QProcess process_;
  QProcessEnvironment environment_;
  int ignoredAtStart_ = 0;
};
