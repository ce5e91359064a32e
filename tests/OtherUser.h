#pragma once
// Another local user of the machine, the unprivileged user nobody, for tests of what the game
// must not let other users do. Becoming that user takes root: tests skip without it.
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include "TempConfigDir.h"

inline bool CanBecomeOtherUser() { return ::geteuid() == 0; }

// Runs action in a child process of the other user while this process's event loop runs (so the
// test's own windows and servers can answer it). The child's exit status (action's result), or
// nullopt when it could not become the other user or did not end within the bound.
inline std::optional<int> RunAsOtherUser(const std::function<int()>& action,
                                         std::chrono::seconds bound = std::chrono::seconds(60)) {
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) ::_exit(BecomeNobody() ? action() : 255);
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
  if (pidfd >= 0) {
    // The pidfd becomes readable when the child ends.
    QEventLoop loop;
    QSocketNotifier ended(pidfd, QSocketNotifier::Read);
    QObject::connect(&ended, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    QTimer::singleShot(bound, &loop, &QEventLoop::quit);
    loop.exec();
    ::close(pidfd);
  }
  int status = 0;
  if (::waitpid(child, &status, WNOHANG) != child) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return std::nullopt;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 255) return std::nullopt;
  return WEXITSTATUS(status);
}

// The address of a local socket at path; False when the path does not fit.
inline bool SocketAddress(const std::filesystem::path& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.native().size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.native().size());
  return true;
}

// A socket of the other user listening at path, in a process of that user, that answers every
// connection with the byte the game answers with when it came forward. It stands in for another
// user who plants a socket where the game might look. The socket file is removed when it goes.
class OtherUsersSocket {
 public:
  explicit OtherUsersSocket(std::filesystem::path path) : path_(std::move(path)) {
    sockaddr_un address{};
    int report[2];
    int control[2];
    if (!SocketAddress(path_, address) || ::pipe(report) != 0) return;
    if (::pipe(control) != 0) {
      ::close(report[0]);
      ::close(report[1]);
      return;
    }
    child_ = ::fork();
    if (child_ == 0) {
      ::close(report[0]);
      ::close(control[1]);
      Serve(address, report[1], control[0]);
    }
    ::close(report[1]);
    ::close(control[0]);
    report_ = report[0];
    control_ = control[1];
    char ready = 0;
    listening_ = child_ > 0 && ::read(report_, &ready, 1) == 1 && ready == 'L';
  }
  ~OtherUsersSocket() {
    Connections();
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  OtherUsersSocket(const OtherUsersSocket&) = delete;
  OtherUsersSocket& operator=(const OtherUsersSocket&) = delete;

  bool Listening() const { return listening_; }

  // Stops the socket and tells how many connections ever reached it, those still waiting to be
  // accepted included.
  int Connections() {
    if (child_ > 0) {
      ::close(control_);
      if (::read(report_, &connections_, sizeof connections_) != sizeof connections_) connections_ = -1;
      ::close(report_);
      ::waitpid(child_, nullptr, 0);
      child_ = -1;
    }
    return connections_;
  }

 private:
  // The child: becomes the other user, listens, tells 'L', answers connections until the control
  // pipe closes, then accepts what still waits and reports the count.
  [[noreturn]] static void Serve(const sockaddr_un& address, int report, int control) {
    const int server = BecomeNobody() ? ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0) : -1;
    if (server < 0 || ::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(server, 64) != 0) {
      [[maybe_unused]] const ssize_t written = ::write(report, "F", 1);
      ::_exit(1);
    }
    [[maybe_unused]] ssize_t written = ::write(report, "L", 1);
    int count = 0;
    pollfd fds[2] = {{server, POLLIN, 0}, {control, POLLIN, 0}};
    while (::poll(fds, 2, -1) >= 0 && fds[1].revents == 0) {
      for (int connection; (connection = ::accept(server, nullptr, nullptr)) >= 0; ++count) {
        [[maybe_unused]] const ssize_t answered = ::send(connection, "1", 1, MSG_NOSIGNAL);
        ::close(connection);
      }
    }
    while (::accept(server, nullptr, nullptr) >= 0) ++count;
    written = ::write(report, &count, sizeof count);
    ::_exit(0);
  }

  std::filesystem::path path_;
  pid_t child_ = -1;
  int report_ = -1;
  int control_ = -1;
  int connections_ = 0;
  bool listening_ = false;
};
