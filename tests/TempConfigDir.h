#pragma once
// Test helpers for real files: a temporary folder that stands in as the user's Preferences
// folder, a small scratch file system mounted for one test, a user whom file permissions bind,
// a file mode creation mask, and whole-file reads and writes.
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "ScopedEnvironment.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Sets XDG_CONFIG_HOME to folder for its lifetime, so the store never sees the user's own.
class ConfigHome : public ScopedEnvironment {
 public:
  explicit ConfigHome(const fs::path& folder) : ScopedEnvironment("XDG_CONFIG_HOME", folder.string()) {}
};

// Sets the file mode creation mask for its lifetime, so that the mode a new file gets is known.
class FileModeMask {
 public:
  explicit FileModeMask(mode_t mask) : old_(::umask(mask)) {}
  FileModeMask(const FileModeMask&) = delete;
  FileModeMask& operator=(const FileModeMask&) = delete;
  ~FileModeMask() { ::umask(old_); }

 private:
  mode_t old_;
};

// The permission bits of the item at path, as a number to compare with an octal literal.
inline int Mode(const fs::path& path) { return static_cast<int>(fs::symlink_status(path).permissions()); }

// A temporary Preferences folder on the machine's temporary file system.
class TempConfigDir {
 public:
  const fs::path& Path() const { return folder_.Path(); }

 private:
  TempFolder folder_;
  ConfigHome home_{folder_.Path()};
};

// A file system of the given type (tmpfs, ramfs) mounted on a temporary folder for one test;
// Mounted() is False where this machine does not allow mounting.
class ScratchMount {
 public:
  ScratchMount(const char* type, const char* options) {
    mounted_ = ::mount(type, folder_.Path().c_str(), type, 0, options) == 0;
  }
  ScratchMount(const ScratchMount&) = delete;
  ScratchMount& operator=(const ScratchMount&) = delete;
  ~ScratchMount() {
    if (mounted_) ::umount2(folder_.Path().c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  const fs::path& Path() const { return folder_.Path(); }

 private:
  TempFolder folder_;
  bool mounted_ = false;
};

// Hands folder and everything in it to the given user; False when that cannot be done.
inline bool HandOver(const fs::path& folder, uid_t user, gid_t group) {
  if (::lchown(folder.c_str(), user, group) != 0) return false;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    if (::lchown(entry.path().c_str(), user, group) != 0) return false;
  return true;
}

// The unprivileged user nobody, whom a child of tests run as root becomes: to be bound by file
// permissions, or to act as another local user.
constexpr uid_t kNobody = 65534;

// In a child process: becomes the user nobody for good; False when that fails.
inline bool BecomeNobody() {
  return ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
         ::setresuid(kNobody, kNobody, kNobody) == 0;
}

// In a child process: drops root, whom file permissions do not stop, for the user nobody. True
// when permissions then bind the process.
inline bool BecomeBoundByPermissions() { return ::geteuid() != 0 || BecomeNobody(); }

// Hands folder and everything in it, for its lifetime, to the user whom BecomeBoundByPermissions
// makes a child process, when that is not this user. Done() is False when that failed.
class HandedToBoundUser {
 public:
  explicit HandedToBoundUser(fs::path folder) : folder_(std::move(folder)) {
    done_ = ::geteuid() != 0 || HandOver(folder_, kNobody, kNobody);
  }
  HandedToBoundUser(const HandedToBoundUser&) = delete;
  HandedToBoundUser& operator=(const HandedToBoundUser&) = delete;
  ~HandedToBoundUser() {
    if (::geteuid() == 0) HandOver(folder_, ::geteuid(), ::getegid());
  }
  bool Done() const { return done_; }

 private:
  fs::path folder_;
  bool done_;
};

// Runs action in a child process after setup; the child's answer, nullopt when setup failed.
inline std::optional<bool> RunInChild(bool (*setup)(), const std::function<bool()>& action) {
  pid_t child = ::fork();
  if (child == 0) ::_exit(!setup() ? 2 : action() ? 0 : 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 2) return std::nullopt;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs action in a child process that file permissions bind: this user, or, when the tests run as
// root, the user nobody, to whom folder and everything in it are handed for the while. The
// child's answer; nullopt when it could not become that user.
inline std::optional<bool> RunBoundByPermissions(const fs::path& folder,
                                                 const std::function<bool()>& action) {
  HandedToBoundUser handed(folder);
  if (!handed.Done()) return std::nullopt;
  return RunInChild(BecomeBoundByPermissions, action);
}
