#include "framework/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/SpecialFolder.h"
#include "framework/Window.h"

namespace {
namespace fs = std::filesystem;

constexpr const char* kLockName = ".zorvane-lock";
// The running copy's socket is <parent>/zorvane-XXXXXX/socket, in a folder that mkdtemp makes
// for this user alone.
constexpr std::string_view kFolderPrefix = "zorvane-";
constexpr const char* kFolderPattern = "zorvane-XXXXXX";
constexpr const char* kSocketName = "socket";
// How long a later start keeps trying to reach the running copy, which may itself be starting.
constexpr int kReachMilliseconds = 10000;

// A file descriptor, closed when it goes unless released.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// The address of a local socket at path; nullopt when the path does not fit in one.
std::optional<sockaddr_un> SocketAddress(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path, path.data(), path.size());
  return address;
}

bool OwnedByThisUser(const struct stat& st) { return st.st_uid == ::geteuid(); }

// True when the process at the other end of a connected socket runs as this user.
bool PeerIsThisUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// The socket path that the lock's holder recorded in the lock file: an absolute path and a line
// end. Nullopt while there is none (the holder is still starting, or could not listen).
std::optional<std::string> RecordedSocket(int lockFd) {
  char bytes[sizeof(sockaddr_un::sun_path) + 1];
  const ssize_t size = ::pread(lockFd, bytes, sizeof bytes, 0);
  if (size < 2 || bytes[0] != '/' || bytes[size - 1] != '\n') return std::nullopt;
  std::string path(bytes, static_cast<size_t>(size - 1));
  if (path.find_first_of(std::string_view("\n\0", 2)) != std::string::npos) return std::nullopt;
  return path;
}

// Records path in the lock file for later starts; an empty path clears the record.
bool Record(int lockFd, const std::string& path) {
  const std::string record = path.empty() ? path : path + '\n';
  return ::ftruncate(lockFd, 0) == 0 &&
         ::pwrite(lockFd, record.data(), record.size(), 0) == static_cast<ssize_t>(record.size());
}

// Asks the copy listening at path to come to the front: a connection is the request, and the
// copy answers with one byte once its window is in front. True when it answered; a copy that is
// quitting closes the connection without an answer. Only a socket of this user is called, and
// only a process of this user is heard.
bool CameForward(const std::string& path, const QDeadlineTimer& deadline) {
  struct stat st {};
  const std::optional<sockaddr_un> address = SocketAddress(path);
  if (!address || ::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || !OwnedByThisUser(st))
    return false;
  const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (socket.Get() < 0 ||
      ::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
      !PeerIsThisUser(socket.Get()))
    return false;
  pollfd answer{socket.Get(), POLLIN, 0};
  int ready = 0;
  while ((ready = ::poll(&answer, 1, static_cast<int>(deadline.remainingTime()))) < 0 && errno == EINTR) {
  }
  char byte = 0;
  return ready > 0 && ::read(socket.Get(), &byte, 1) == 1;
}

// The folders that may hold the socket's folder, best first: the user's runtime folder, the
// temporary folder, /tmp.
std::vector<fs::path> SocketParents() {
  std::vector<fs::path> parents;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) parents.emplace_back(runtime);
  std::error_code error;
  if (fs::path temp = fs::temp_directory_path(error); !error) parents.push_back(std::move(temp));
  parents.emplace_back("/tmp");
  return parents;
}

// A parent folder in which no other user can move or replace what this user makes there: owned
// by this user or root, and writable by no one else unless sticky (as /tmp is). Its path must
// leave room for the socket's folder and name in a socket address.
bool UsableParent(const fs::path& parent) {
  const size_t length =
      parent.native().size() + 1 + std::strlen(kFolderPattern) + 1 + std::strlen(kSocketName);
  struct stat st {};
  return parent.is_absolute() && length < sizeof(sockaddr_un::sun_path) && ::stat(parent.c_str(), &st) == 0 &&
         S_ISDIR(st.st_mode) && (OwnedByThisUser(st) || st.st_uid == 0) &&
         ((st.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (st.st_mode & S_ISVTX) != 0);
}

// True only when no socket is bound at path any more: its copy was killed. A datagram connect
// is used because it reaches no listener, so a copy that runs is not asked to come forward: the
// system refuses it (ECONNREFUSED) when nothing is bound, and turns it down for the wrong type
// (EPROTOTYPE) when a copy's socket lives, even one whose copy is stopped. Any other outcome may
// hide a live socket, so it counts as one.
bool NobodyListens(const fs::path& socket) {
  const std::optional<sockaddr_un> address = SocketAddress(socket.string());
  const Descriptor probe(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  return address && probe.Get() >= 0 &&
         ::connect(probe.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 &&
         errno == ECONNREFUSED;
}

// The socket and folder that a killed copy left, named in the lock file it held: removed when
// both are this user's, have the shape that this code makes, and nobody listens there. A copied
// Preferences folder names the socket of the copy that runs on the original, which stays.
void RemoveLeftover(const fs::path& socket) {
  const fs::path folder = socket.parent_path();
  const std::string name = folder.filename().string();
  struct stat s {};
  struct stat f {};
  if (socket.filename() != kSocketName || name.size() != std::strlen(kFolderPattern) ||
      !name.starts_with(kFolderPrefix) || ::lstat(socket.c_str(), &s) != 0 || !S_ISSOCK(s.st_mode) ||
      !OwnedByThisUser(s) || ::lstat(folder.c_str(), &f) != 0 || !S_ISDIR(f.st_mode) || !OwnedByThisUser(f) ||
      (f.st_mode & 07777) != 0700 || !NobodyListens(socket))
    return;
  ::unlink(socket.c_str());
  ::rmdir(folder.c_str());
}

// Answers the later starts waiting on the listening socket: each connection asks this copy to
// come to the front. Connections from other users are closed unanswered, and so are all once no
// window is left (this copy is quitting).
void AnswerLaterStarts(int listenFd) {
  for (;;) {
    const Descriptor connection(::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (connection.Get() < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    if (!PeerIsThisUser(connection.Get())) continue;
    const std::vector<Window*> windows = Window::OpenWindows();
    if (windows.empty()) continue;
    windows.front()->Show();
    [[maybe_unused]] const ssize_t sent = ::send(connection.Get(), "1", 1, MSG_NOSIGNAL);
  }
}
}  // namespace

struct SingleInstance::Data {
  int lockFd = -1;
  int listenFd = -1;
  fs::path socketFolder;
  std::unique_ptr<QSocketNotifier> notifier;

  // Listens on a socket in a new private folder under the first parent that allows it, and
  // records its path in the lock file. False when no parent allows it.
  bool Listen() {
    for (const fs::path& parent : SocketParents()) {
      if (!UsableParent(parent)) continue;
      std::string folder = (parent / kFolderPattern).string();
      if (!::mkdtemp(folder.data())) continue;
      socketFolder = folder;
      const std::string path = (socketFolder / kSocketName).string();
      const std::optional<sockaddr_un> address = SocketAddress(path);
      Descriptor server(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
      if (address && server.Get() >= 0 &&
          ::bind(server.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0 &&
          ::listen(server.Get(), SOMAXCONN) == 0 && Record(lockFd, path)) {
        listenFd = server.Release();
        notifier = std::make_unique<QSocketNotifier>(listenFd, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated,
                         [fd = listenFd] { AnswerLaterStarts(fd); });
        return true;
      }
      StopListening();
    }
    return false;
  }

  // Closes the socket and removes it with its folder.
  void StopListening() {
    notifier.reset();
    if (listenFd >= 0) ::close(std::exchange(listenFd, -1));
    if (socketFolder.empty()) return;
    ::unlink((socketFolder / kSocketName).c_str());
    ::rmdir(socketFolder.c_str());
    socketFolder.clear();
  }
};

SingleInstance::SingleInstance() : data_(std::make_unique<Data>()) {
  std::shared_ptr<FolderItem> folder = SpecialFolder::Preferences();
  if (!folder) return;
  const fs::path lock = folder->NativePath() / kLockName;
  Descriptor fd(::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
  struct stat st {};
  if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  // The running copy may itself be starting (not listening yet) or quitting (about to let go of
  // the lock), so this start keeps trying for a while.
  const QDeadlineTimer deadline(kReachMilliseconds);
  while (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
    // A lock that this file system cannot take leaves this copy unguarded. A lock held by another
    // copy ends this start once that copy came forward, or when it cannot be reached in time.
    const bool held = errno == EWOULDBLOCK;
    if (held) {
      const std::optional<std::string> socket = RecordedSocket(fd.Get());
      cameForward_ = socket && CameForward(*socket, deadline);
    }
    if (!held || cameForward_ || deadline.hasExpired()) {
      anotherCopyRuns_ = held;
      return;
    }
    QThread::msleep(50);
  }
  data_->lockFd = fd.Release();

  // Holding the lock, this copy is the running one: what a killed copy left goes, and the lock
  // file names this copy's socket, or nothing when it cannot listen.
  if (const std::optional<std::string> leftover = RecordedSocket(data_->lockFd)) RemoveLeftover(*leftover);
  if (!data_->Listen()) Record(data_->lockFd, "");
}

SingleInstance::~SingleInstance() {
  if (data_->lockFd < 0) return;
  // From here on later starts wait for the lock instead of calling a socket that is going away.
  Record(data_->lockFd, "");
  data_->StopListening();
  ::close(data_->lockFd);
}
