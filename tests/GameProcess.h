#pragma once
// The real game, <build>/bin/zorvane, run as a process of its own on the offscreen platform with
// a Preferences folder of the test's choosing. Killed if it still runs when the test ends.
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
#include <string>
#include <thread>

class GameProcess {
 public:
  explicit GameProcess(const std::filesystem::path& configHome) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(configHome.string()));
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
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

  bool Start() {
    process_.start(QString::fromStdString(Program().string()), {});
    return process_.waitForStarted(30000);
  }

  // True once the game has its own handler for sig in place, which it sets up during start-up
  // (read from /proc, within a bound); False when it never does or has ended.
  bool WaitUntilHandling(int sig, std::chrono::seconds bound = std::chrono::seconds(30)) const {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < end && process_.state() == QProcess::Running) {
      if (CaughtSignals() >> (sig - 1) & 1) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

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

 private:
  // The SigCgt mask of /proc/<pid>/status: the signals that have a handler.
  unsigned long long CaughtSignals() const {
    std::ifstream status("/proc/" + std::to_string(process_.processId()) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("SigCgt:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16);
    }
    return 0;
  }

  QProcess process_;
};
