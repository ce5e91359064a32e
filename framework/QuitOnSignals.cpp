#include "framework/QuitOnSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <utility>
#include <vector>

#include "framework/Application.h"

namespace {
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe's write end, for the handler; -1 while no QuitOnSignals lives.
volatile sig_atomic_t wakeFd = -1;

// Only what is safe in a signal handler: one write that never blocks.
void OnSignal(int sig) {
  const int savedErrno = errno;
  const char byte = static_cast<char>(sig);
  if (wakeFd >= 0) {
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(wakeFd, &byte, 1);
  }
  errno = savedErrno;
}
}  // namespace

struct QuitOnSignals::Data {
  int pipe[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier;
  // The signals taken over, each with the handling it had before.
  std::vector<std::pair<int, struct sigaction>> taken;
};

QuitOnSignals::QuitOnSignals() : data_(std::make_unique<Data>()) {
  if (::pipe2(data_->pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  data_->notifier = std::make_unique<QSocketNotifier>(data_->pipe[0], QSocketNotifier::Read);
  QObject::connect(data_->notifier.get(), &QSocketNotifier::activated, [fd = data_->pipe[0]] {
    char bytes[16];
    while (::read(fd, bytes, sizeof bytes) > 0) {
    }
    if (Application* app = Application::Current()) app->Quit();
  });
  wakeFd = data_->pipe[1];
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : kSignals) {
    // A signal ignored at start stays ignored: nohup starts the game with SIGHUP ignored so that
    // it outlives its terminal, and a shell without job control starts a background job with
    // SIGINT ignored so that Ctrl-C there leaves it alone.
    struct sigaction before {};
    if (::sigaction(sig, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    if (::sigaction(sig, &action, nullptr) == 0) data_->taken.emplace_back(sig, before);
  }
}

QuitOnSignals::~QuitOnSignals() {
  if (data_->pipe[0] < 0) return;
  for (const auto& [sig, before] : data_->taken) ::sigaction(sig, &before, nullptr);
  wakeFd = -1;
  data_->notifier.reset();
  ::close(data_->pipe[0]);
  ::close(data_->pipe[1]);
}
