#include "framework/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QString>
#include <QThread>
#include <cerrno>
#include <cstdlib>

#include "framework/SpecialFolder.h"
#include "framework/Window.h"

namespace {
constexpr const char* kLockName = ".zorvane-lock";
// How long a later start keeps trying to reach the running copy, which may itself be starting.
constexpr int kReachMilliseconds = 10000;

// The running copy's address, named from the user and the lock file itself (so every spelling
// of the folder's path meets the same copy), in the user's runtime folder when there is one.
QString ServerName(const struct stat& lock) {
  const QByteArray key = QByteArray::number(::geteuid()) + ':' + QByteArray::number(static_cast<qulonglong>(lock.st_dev)) +
                         ':' + QByteArray::number(static_cast<qulonglong>(lock.st_ino));
  const QString name = "zorvane-" + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32));
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return QDir(runtime && *runtime == '/' ? QString::fromLocal8Bit(runtime) : QDir::tempPath()).filePath(name);
}

// Asks the running copy to come to the front: a connection is the request, and the copy answers
// with one byte once its window is in front. True when it answered; a copy that is quitting
// (it has no window left) closes the connection without an answer.
bool RunningCopyCameForward(const QString& name, const QDeadlineTimer& deadline) {
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) return false;
  return socket.bytesAvailable() > 0 || socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
}
}  // namespace

struct SingleInstance::Data {
  int lockFd = -1;
  QLocalServer server;
};

SingleInstance::SingleInstance() : data_(std::make_unique<Data>()) {
  std::shared_ptr<FolderItem> folder = SpecialFolder::Preferences();
  if (!folder) return;
  const std::filesystem::path lock = folder->NativePath() / kLockName;
  const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return;
  }
  const QString name = ServerName(st);
  // The running copy may itself be starting (not listening yet) or quitting (about to let go of
  // the lock), so this start keeps trying for a while.
  const QDeadlineTimer deadline(kReachMilliseconds);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // A lock that this file system cannot take leaves this copy unguarded. A lock held by another
    // copy ends this start once that copy came forward, or when it cannot be reached in time.
    const bool held = errno == EWOULDBLOCK;
    if (!held || RunningCopyCameForward(name, deadline) || deadline.hasExpired()) {
      anotherCopyRuns_ = held;
      ::close(fd);
      return;
    }
    QThread::msleep(50);
  }
  data_->lockFd = fd;

  // Holding the lock, this copy owns the address: a socket left there by a killed copy goes.
  QLocalServer::removeServer(name);
  data_->server.setSocketOptions(QLocalServer::UserAccessOption);
  QObject::connect(&data_->server, &QLocalServer::newConnection, [server = &data_->server] {
    while (QLocalSocket* socket = server->nextPendingConnection()) {
      const std::vector<Window*> windows = Window::OpenWindows();
      if (!windows.empty()) {
        windows.front()->Show();
        socket->write("1");
      }
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      socket->disconnectFromServer();
    }
  });
  data_->server.listen(name);
}

SingleInstance::~SingleInstance() {
  data_->server.close();
  if (data_->lockFd >= 0) ::close(data_->lockFd);
}
