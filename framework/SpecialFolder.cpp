/*
 * Finds the user's Preferences folder from the environment, falling back to the home folder, and
 * makes a private scratch folder beside any item; each returns nullptr rather than a folder it
 * cannot vouch for.
 */
#include "framework/SpecialFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace {
constexpr const char* kTemporaryItemsName = ".zorvane-tmp";

std::filesystem::path HomeFolder() {
  // HOME comes first, then the password entry of the effective user; an empty path from both makes
  // Preferences return nullptr.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* user = ::getpwuid(::geteuid()); user && user->pw_dir) return user->pw_dir;
  return {};
}
}  // namespace

namespace SpecialFolder {

std::shared_ptr<FolderItem> Preferences() {
  std::filesystem::path folder;
  // A relative XDG_CONFIG_HOME, such as "cfg", is passed over, so the folder never depends on the
  // current directory.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') {
    folder = config;
  } else {
    std::filesystem::path home = HomeFolder();
    if (home.empty()) return nullptr;
    folder = home / ".config";
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    // Only a folder made here is made private: an item that already holds the name (a file, a
    // link) is not ours to change.
    if (std::filesystem::create_directories(folder, ec))
      std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    // Checked again because the making can fail, or another item can hold the name.
    if (!std::filesystem::is_directory(folder, ec)) return nullptr;
  }
  return std::make_shared<FolderItem>(folder);
}

std::shared_ptr<FolderItem> TemporaryItems(const FolderItem& item) {
  std::shared_ptr<FolderItem> parent = item.Parent();
  if (!parent) return nullptr;
  struct stat parentStat {};
  // The parent's device is kept so the scratch folder can be checked to lie on the same file
  // system.
  if (::stat(parent->NativePath().c_str(), &parentStat) != 0 || !S_ISDIR(parentStat.st_mode)) return nullptr;

  std::shared_ptr<FolderItem> folder = parent->Child(kTemporaryItemsName);
  // EEXIST lets an existing item through; the checks on the opened descriptor decide whether it is
  // usable.
  if (::mkdir(folder->NativePath().c_str(), 0700) != 0 && errno != EEXIST) return nullptr;
  // O_NOFOLLOW makes a link at that name fail to open, and fstat then looks at the very folder
  // opened, not at the name again.
  int fd = ::open(folder->NativePath().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  bool fit = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
             st.st_dev == parentStat.st_dev;
  // Ours but opened up by someone: make it private again.
  if (fit && (st.st_mode & 077) != 0) fit = ::fchmod(fd, 0700) == 0;
  ::close(fd);
  return fit ? folder : nullptr;
}

}  // namespace SpecialFolder
