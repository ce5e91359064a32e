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

// Asks the running copy to come to the front: a connection is the request, and the running copy
// closes it once its window is in front.
void AskRunningCopyToFront(const QString& name) {
  const QDeadlineTimer deadline(kReachMilliseconds);
  while (!deadline.hasExpired()) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
      if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(static_cast<int>(deadline.remainingTime()));
      }
      return;
    }
    // Not listening yet: the running copy is still starting.
    QThread::msleep(50);
  }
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
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    if (held) {
      anotherCopyRuns_ = true;
      AskRunningCopyToFront(name);
    }
    return;
  }
  data_->lockFd = fd;

  // Holding the lock, this copy owns the address: a socket left there by a killed copy goes.
  QLocalServer::removeServer(name);
  data_->server.setSocketOptions(QLocalServer::UserAccessOption);
  QObject::connect(&data_->server, &QLocalServer::newConnection, [server = &data_->server] {
    while (QLocalSocket* socket = server->nextPendingConnection()) {
      const std::vector<Window*> windows = Window::OpenWindows();
      if (!windows.empty()) windows.front()->Show();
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
