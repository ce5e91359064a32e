// One running copy per user's preferences: a second start of the real game brings the running
// copy to the front and exits 0 at once, so the two never overwrite each other's settings. It
// finds the running copy whatever its own environment says, says so and fails when that copy
// cannot answer, and never takes another user's socket for the running copy; a copy that was
// killed does not keep the next start from running, and a start on a copy of the preferences
// folder leaves the running copy's socket alone.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QWidget>
#include <memory>

#include "GameProcess.h"
#include "OtherUser.h"
#include "ScopedEnvironment.h"
#include "TempConfigDir.h"
#include "TestWindow.h"
#include "components/ApplPreferences.h"
#include "framework/SingleInstance.h"

namespace {

constexpr const char* kFile = "Zorvaneの設定";
constexpr const char* kLock = ".zorvane-lock";

// The two variables from which a program may work out where local sockets go; nullopt: unset.
struct Environment {
  std::optional<std::string> runtime;  // XDG_RUNTIME_DIR
  std::optional<std::string> temp;     // TMPDIR
};

// This test program as the running copy, claimed in the given environment.
std::unique_ptr<SingleInstance> RunningCopyIn(const Environment& environment) {
  ScopedEnvironment runtime("XDG_RUNTIME_DIR", environment.runtime);
  ScopedEnvironment temp("TMPDIR", environment.temp);
  return std::make_unique<SingleInstance>();
}

// The real game as a second start in the given environment, its stderr kept. Qt's own warnings
// (such as one about a missing runtime folder) are turned off, so stderr holds what the game says.
void StartSecond(GameProcess& second, const Environment& environment) {
  second.SetEnvironment("XDG_RUNTIME_DIR", environment.runtime);
  second.SetEnvironment("TMPDIR", environment.temp);
  second.SetEnvironment("QT_LOGGING_RULES", "default.warning=false");
  second.CaptureStandardError();
  ASSERT_TRUE(second.Start());
}

// A window of the running copy that the user has minimised.
class MinimisedWindow : public TestWindow {
 public:
  MinimisedWindow() : TestWindow([](TestWindow&) {}) {
    ShowExposed();
    TopWidget()->showMinimized();
  }
  bool BroughtBack() const { return !TopWidget()->isMinimized(); }
};

// The socket path that the running copy recorded in the lock file for later starts.
fs::path RecordedSocket(const fs::path& config) {
  std::string record = ReadBytes(config / kLock);
  if (!record.empty() && record.back() == '\n') record.pop_back();
  return record;
}

// The lock held, with nothing listening: a copy that hangs before it listens, or another program.
class LockHolder {
 public:
  explicit LockHolder(const fs::path& config, const std::string& record = "")
      : fd_(::open((config / kLock).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0 &&
            ::write(fd_, record.data(), record.size()) == static_cast<ssize_t>(record.size());
  }
  ~LockHolder() { ::close(fd_); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  bool Held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};

// A second start that could not reach the running copy ends on its own, unsuccessfully, with one
// line on stderr saying why, and writes no preferences.
void ExpectToldAndFailed(GameProcess& second, const fs::path& config) {
  ASSERT_TRUE(second.WaitForNormalExit(std::chrono::seconds(120))) << "the second start went on running";
  EXPECT_NE(second.ExitCode(), 0);
  const std::string said = second.StandardError();
  EXPECT_TRUE(said.size() > 1 && said.find('\n') == said.size() - 1) << "stderr: [" << said << "]";
  EXPECT_FALSE(fs::exists(config / kFile)) << "the second start wrote preferences";
}

TEST(SingleInstance, ASecondStartFindsTheRunningCopyWhateverItsEnvironmentSays) {
  TempFolder runtime, otherRuntime, temp, otherTemp;
  // A runtime folder whose path leaves no room for a socket's name in an address.
  const fs::path longRuntime = runtime.Path() / std::string(100, 'r');
  fs::create_directory(longRuntime);
  const std::string r = runtime.Path(), r2 = otherRuntime.Path(), t = temp.Path(), t2 = otherTemp.Path(),
                    tooLong = longRuntime;
  struct Case {
    const char* name;
    Environment running, second;
  };
  for (const Case& c : {
           Case{"the same runtime folder", {r, {}}, {r, {}}},
           Case{"a runtime folder for the running copy only", {r, {}}, {{}, {}}},
           Case{"a runtime folder for the second start only", {{}, {}}, {r, {}}},
           Case{"other runtime folders", {r, {}}, {r2, {}}},
           Case{"other temporary folders", {{}, t}, {{}, t2}},
           Case{"a runtime folder too long for a socket's address", {tooLong, {}}, {tooLong, {}}},
       }) {
    TempConfigDir config;
    const std::unique_ptr<SingleInstance> running = RunningCopyIn(c.running);
    ASSERT_FALSE(running->AnotherCopyRuns()) << c.name;
    MinimisedWindow window;
    ASSERT_FALSE(window.BroughtBack());

    GameProcess second(config.Path());
    StartSecond(second, c.second);
    ASSERT_TRUE(second.WaitForNormalExit(std::chrono::seconds(120)))
        << c.name << ": the second start went on running";
    EXPECT_EQ(second.ExitCode(), 0) << c.name;
    EXPECT_EQ(second.StandardError(), "") << c.name;
    EXPECT_TRUE(window.BroughtBack()) << c.name << ": the running copy's window was not brought back";
    EXPECT_FALSE(fs::exists(config.Path() / kFile)) << c.name << ": the second start wrote preferences";
  }
}

TEST(SingleInstance, TheRunningCopyListensInAPrivateFolderAndLeavesNothingBehind) {
  TempFolder own, everyones, others;
  fs::permissions(everyones.Path(), fs::perms::all);
  const bool otherUser = CanBecomeOtherUser() && ::chown(others.Path().c_str(), kNobody, kNobody) == 0;
  const fs::path tooLong = own.Path() / std::string(100, 'r');
  fs::create_directory(tooLong);
  struct Case {
    const char* name;
    fs::path runtime;
    bool usable;
  };
  for (const Case& c : {Case{"the user's own runtime folder", own.Path(), true},
                        Case{"a runtime folder that everyone may write", everyones.Path(), false},
                        Case{"a runtime folder of another user", others.Path(), false},
                        Case{"a runtime folder too long for a socket's address", tooLong, false}}) {
    if (c.runtime == others.Path() && !otherUser) continue;
    TempConfigDir config;
    std::unique_ptr<SingleInstance> running = RunningCopyIn({c.runtime.string(), {}});
    const fs::path socket = RecordedSocket(config.Path());
    const fs::path folder = socket.parent_path();
    struct stat s {};
    struct stat f {};
    ASSERT_EQ(::lstat(socket.c_str(), &s), 0) << c.name << ": no socket at [" << socket << "]";
    EXPECT_TRUE(S_ISSOCK(s.st_mode) && s.st_uid == ::geteuid()) << c.name;
    ASSERT_EQ(::lstat(folder.c_str(), &f), 0) << c.name;
    EXPECT_TRUE(S_ISDIR(f.st_mode) && f.st_uid == ::geteuid() && (f.st_mode & 07777) == 0700)
        << c.name << ": the socket's folder is not private";
    EXPECT_EQ(folder.parent_path() == c.runtime, c.usable) << c.name << ": " << folder;

    running.reset();
    EXPECT_FALSE(fs::exists(socket)) << c.name;
    EXPECT_FALSE(fs::exists(folder)) << c.name;
  }
}

TEST(SingleInstance, ASecondStartThatGetsNoAnswerSaysSoAndFails) {
  {
    TempConfigDir config;
    LockHolder holder(config.Path());
    ASSERT_TRUE(holder.Held());
    GameProcess second(config.Path());
    StartSecond(second, {});
    ExpectToldAndFailed(second, config.Path());
  }
  {
    // A real copy that is stopped (SIGSTOP) cannot answer; once it goes on, it still quits normally.
    TempConfigDir config;
    GameProcess first(config.Path());
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(first.WaitUntilHandling(SIGTERM));
    first.Signal(SIGSTOP);
    GameProcess second(config.Path());
    StartSecond(second, {});
    ExpectToldAndFailed(second, config.Path());
    first.Signal(SIGCONT);
    first.Signal(SIGTERM);
    ASSERT_TRUE(first.WaitForNormalExit());
    EXPECT_EQ(first.ExitCode(), 0);
  }
}

// Where earlier versions of the game put the running copy's socket when the user had no runtime
// folder: a name in the shared temporary folder that anyone can work out from the lock file.
fs::path EarlierSocketName(const fs::path& lock) {
  struct stat st {};
  ::stat(lock.c_str(), &st);
  const QByteArray key = QByteArray::number(::geteuid()) + ':' +
                         QByteArray::number(static_cast<qulonglong>(st.st_dev)) + ':' +
                         QByteArray::number(static_cast<qulonglong>(st.st_ino));
  return fs::path("/tmp") /
         ("zorvane-" +
          QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32).toStdString());
}

TEST(SingleInstance, AnotherUsersSocketNeverStandsInForTheRunningCopy) {
  if (!CanBecomeOtherUser()) GTEST_SKIP() << "needs root to act as another user";
  {
    // The running copy has a runtime folder, the second start has none and looks in /tmp.
    TempConfigDir config;
    TempFolder runtime;
    const std::unique_ptr<SingleInstance> running = RunningCopyIn({runtime.Path().string(), {}});
    MinimisedWindow window;
    const fs::path planted = EarlierSocketName(config.Path() / kLock);
    std::error_code ignored;
    fs::remove(planted, ignored);
    OtherUsersSocket other(planted);
    ASSERT_TRUE(other.Listening());

    GameProcess second(config.Path());
    StartSecond(second, {});
    ASSERT_TRUE(second.WaitForNormalExit(std::chrono::seconds(120)));
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_TRUE(window.BroughtBack()) << "the running copy's window was not brought back";
    EXPECT_EQ(other.Connections(), 0) << "the second start talked to another user's socket";
  }
  {
    // The lock file names another user's socket while nothing of this user listens.
    TempConfigDir config;
    TempFolder folder;
    ASSERT_EQ(::chown(folder.Path().c_str(), kNobody, kNobody), 0);
    OtherUsersSocket other(folder.Path() / "socket");
    ASSERT_TRUE(other.Listening());
    LockHolder holder(config.Path(), (folder.Path() / "socket").string() + "\n");
    ASSERT_TRUE(holder.Held());

    GameProcess second(config.Path());
    StartSecond(second, {});
    ExpectToldAndFailed(second, config.Path());
    EXPECT_EQ(other.Connections(), 0) << "the second start talked to another user's socket";
  }
}

TEST(SingleInstance, AnotherUsersRequestIsNotAnswered) {
  if (!CanBecomeOtherUser()) GTEST_SKIP() << "needs root to act as another user";
  TempConfigDir config;
  const std::unique_ptr<SingleInstance> running = RunningCopyIn({});
  MinimisedWindow window;
  // The socket opened up to everyone, as if its folder had not kept other users out.
  const fs::path socket = RecordedSocket(config.Path());
  ASSERT_EQ(::chmod(socket.parent_path().c_str(), 0711), 0) << "no socket at [" << socket << "]";
  ASSERT_EQ(::chmod(socket.c_str(), 0777), 0);

  // The other user's request: 0 when the connection closes unanswered, 1 when answered.
  const std::optional<int> answered = RunAsOtherUser([&socket] {
    sockaddr_un address{};
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (!SocketAddress(socket, address) ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
      return 2;
    pollfd p{fd, POLLIN, 0};
    char byte = 0;
    if (::poll(&p, 1, 60000) != 1) return 3;
    return ::read(fd, &byte, 1) == 1 ? 1 : 0;
  });
  ASSERT_TRUE(answered.has_value());
  EXPECT_EQ(*answered, 0) << "2: could not connect, 3: the connection was left open";
  EXPECT_FALSE(window.BroughtBack()) << "another user brought the window forward";

  // The user's own start is still answered.
  GameProcess second(config.Path());
  StartSecond(second, {});
  ASSERT_TRUE(second.WaitForNormalExit(std::chrono::seconds(120)));
  EXPECT_EQ(second.ExitCode(), 0);
  EXPECT_TRUE(window.BroughtBack());
}

TEST(SingleInstance, TwoRealCopiesKeepOneRunningAndItSavesAtQuit) {
  TempConfigDir config;
  ApplPreferences earlier(kFile, "Vurk");
  earlier.SetData("C");
  earlier.Save();

  GameProcess first(config.Path());
  ASSERT_TRUE(first.Start());
  // The game claims the preferences before it handles SIGTERM, so from here on it is the running copy.
  ASSERT_TRUE(first.WaitUntilHandling(SIGTERM));
  GameProcess second(config.Path());
  ASSERT_TRUE(second.Start());
  ASSERT_TRUE(second.WaitForNormalExit()) << "the second copy went on running";
  EXPECT_EQ(second.ExitCode(), 0);
  EXPECT_TRUE(first.Running());

  first.Signal(SIGTERM);
  ASSERT_TRUE(first.WaitForNormalExit());
  EXPECT_EQ(ReadBytes(config.Path() / kFile), "00C99990");
}

TEST(SingleInstance, AKilledCopyDoesNotKeepTheNextStartFromRunning) {
  TempConfigDir config;
  GameProcess killed(config.Path());
  ASSERT_TRUE(killed.Start());
  ASSERT_TRUE(killed.WaitUntilHandling(SIGTERM));
  const fs::path leftover = RecordedSocket(config.Path());
  killed.Kill();
  ASSERT_TRUE(fs::exists(leftover)) << "no socket at [" << leftover << "]";

  GameProcess next(config.Path());
  ASSERT_TRUE(next.Start());
  ASSERT_TRUE(next.WaitUntilHandling(SIGTERM)) << "the next start did not run";
  // The next copy cleared what the killed one left and recorded its own socket, which a later start reaches.
  EXPECT_FALSE(fs::exists(leftover.parent_path()));
  EXPECT_NE(RecordedSocket(config.Path()), leftover);
  GameProcess later(config.Path());
  ASSERT_TRUE(later.Start());
  ASSERT_TRUE(later.WaitForNormalExit());
  EXPECT_EQ(later.ExitCode(), 0);
  EXPECT_TRUE(next.Running());

  next.Signal(SIGTERM);
  ASSERT_TRUE(next.WaitForNormalExit());
  EXPECT_EQ(next.ExitCode(), 0);
}

TEST(SingleInstance, ACopiedPreferencesFolderLeavesTheRunningCopyAlone) {
  // A copy of the folder (cp -a, or a backup put back elsewhere) carries the running copy's
  // lock file and the socket path recorded in it, as if a killed copy had left it there. A
  // running copy that is stopped (SIGSTOP) cannot answer, yet it still runs.
  struct Case {
    const char* name;
    bool stopped;
  };
  for (const Case& c : {Case{"a running copy", false}, Case{"a stopped copy", true}}) {
    TempConfigDir config;
    GameProcess first(config.Path());
    ASSERT_TRUE(first.Start()) << c.name;
    ASSERT_TRUE(first.WaitUntilHandling(SIGTERM)) << c.name;
    const fs::path socket = RecordedSocket(config.Path());
    ASSERT_TRUE(fs::exists(socket)) << c.name << ": no socket at [" << socket << "]";
    TempFolder copied;
    fs::copy(config.Path(), copied.Path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    ASSERT_EQ(RecordedSocket(copied.Path()), socket) << c.name;
    if (c.stopped) first.Signal(SIGSTOP);

    // The copied folder is other preferences: a start on it runs as their own running copy.
    GameProcess onCopy(copied.Path());
    ASSERT_TRUE(onCopy.Start()) << c.name;
    ASSERT_TRUE(onCopy.WaitUntilHandling(SIGTERM))
        << c.name << ": the start on the copied folder did not run";
    EXPECT_NE(RecordedSocket(copied.Path()), socket) << c.name;
    if (c.stopped) first.Signal(SIGCONT);
    EXPECT_TRUE(fs::exists(socket)) << c.name << ": the running copy's socket was removed";

    // The first copy still answers a start on its own folder.
    GameProcess second(config.Path());
    StartSecond(second, {});
    ASSERT_TRUE(second.WaitForNormalExit(std::chrono::seconds(120)))
        << c.name << ": the second start went on running";
    EXPECT_EQ(second.ExitCode(), 0) << c.name;
    EXPECT_EQ(second.StandardError(), "") << c.name;

    for (GameProcess* game : {&first, &onCopy}) {
      game->Signal(SIGTERM);
      ASSERT_TRUE(game->WaitForNormalExit()) << c.name;
      EXPECT_EQ(game->ExitCode(), 0) << c.name;
    }
  }
}

}  // namespace
