#pragma once
// Test helpers for real files: a temporary folder that stands in as the user's Preferences
// folder, a small scratch file system mounted for one test, and whole-file reads and writes.
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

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
class ConfigHome {
 public:
  explicit ConfigHome(const fs::path& folder) {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  }
  ConfigHome(const ConfigHome&) = delete;
  ConfigHome& operator=(const ConfigHome&) = delete;
  ~ConfigHome() {
    if (old_) ::setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
  }

 private:
  std::optional<std::string> old_;
};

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
