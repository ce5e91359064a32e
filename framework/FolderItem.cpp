/*
 * Implements FolderItem with POSIX and std::filesystem calls on the held path. lstat, O_NOFOLLOW
 * and the l-prefixed xattr calls examine a link instead of following it. A rename or an exchange
 * fsyncs the affected folders afterwards. The type and creator codes live together as eight bytes
 * in one extended attribute, type first, and MacType and MacCreator both read it through MacCodes.
 */
#include "framework/FolderItem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace {
// Extended attribute that holds the type and the creator code, four bytes each.
constexpr const char* kMacCodesAttribute = "user.zorvane.typecreator";
constexpr size_t kCodeLength = 4;

// Cuts or pads with blanks to four bytes: "TEXTS" becomes "TEXT", and "ab" becomes "ab  ".
std::string FourBytes(const std::string& code) {
  std::string fixed = code.substr(0, kCodeLength);
  fixed.resize(kCodeLength, ' ');
  return fixed;
}

// Writes a folder's entries to disk, so that a rename inside it survives a power cut.
void FlushFolder(const std::filesystem::path& folder) {
  // An empty folder path, as for a relative name with no folder part, means the current directory.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

FolderItem::FolderItem(std::filesystem::path path) : path_(std::move(path)) {}

std::shared_ptr<FolderItem> FolderItem::Child(const std::string& name) const {
  return std::make_shared<FolderItem>(path_ / name);
}

std::shared_ptr<FolderItem> FolderItem::Parent() const {
  // A path with no parent, or a root that is its own parent, gives nullptr.
  if (!path_.has_parent_path() || path_.parent_path() == path_) return nullptr;
  return std::make_shared<FolderItem>(path_.parent_path());
}

bool FolderItem::Exists() const {
  std::error_code ec;
  // symlink_status looks at a link itself, so a dangling link counts as existing. Any error reads
  // as absent.
  return std::filesystem::exists(std::filesystem::symlink_status(path_, ec)) && !ec;
}

bool FolderItem::Directory() const {
  std::error_code ec;
  return std::filesystem::is_directory(std::filesystem::symlink_status(path_, ec));
}

std::string FolderItem::Name() const { return path_.filename().string(); }

uint64_t FolderItem::Length() const {
  struct stat st {};
  if (::lstat(path_.c_str(), &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

bool FolderItem::Delete() const {
  std::error_code ec;
  // Success is judged by what remains. Removing an absent item returns true, while a folder that
  // is not empty stays and gives false.
  std::filesystem::remove(path_, ec);
  return !Exists();
}

bool FolderItem::MoveFileTo(const FolderItem& destination) const {
  // rename replaces a file at the destination in one step and fails across volumes.
  if (::rename(path_.c_str(), destination.path_.c_str()) != 0) return false;
  FlushFolder(destination.path_.parent_path());
  return true;
}

bool FolderItem::ExchangeWith(const FolderItem& other) const {
  // RENAME_EXCHANGE needs both items to exist and fails where the file system cannot swap.
  if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, other.path_.c_str(), RENAME_EXCHANGE) != 0) return false;
  FlushFolder(path_.parent_path());
  // The second folder is flushed only when it differs from the first.
  if (other.path_.parent_path() != path_.parent_path()) FlushFolder(other.path_.parent_path());
  return true;
}

bool FolderItem::TakePermissionsOf(const FolderItem& source) const {
  struct stat st {};
  if (::lstat(source.path_.c_str(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) return true;  // a link or a special file has no bits of its own to give
  // fchmod on a descriptor opened without following a link: the C library carries out
  // fchmodat's no-follow flag through /proc, which a chroot or a sandbox may lack.
  int fd = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat own {};
  // The opened item is checked to be a regular file again, since the path may have changed after
  // the lstat. Only the 0777 bits are copied, without setuid, setgid or sticky.
  bool set = ::fstat(fd, &own) == 0 && S_ISREG(own.st_mode) && ::fchmod(fd, st.st_mode & 0777) == 0;
  ::close(fd);
  return set;
}

int32_t FolderItem::MacVRefNum() const {
  struct stat st {};
  // When the item cannot be stat'd, its folder's device is used. The low 16 bits are read as
  // signed, so 0x8001 gives -32767.
  if (::lstat(path_.c_str(), &st) != 0 && ::stat(path_.parent_path().c_str(), &st) != 0) return 0;
  return static_cast<int16_t>(st.st_dev & 0xFFFF);
}

int32_t FolderItem::MacDirID() const {
  struct stat st {};
  std::filesystem::path folder = path_.parent_path();
  if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0) return 0;
  // The inode's low 32 bits are reinterpreted as a signed value.
  return static_cast<int32_t>(static_cast<uint32_t>(st.st_ino));
}

std::string FolderItem::MacCodes() const {
  char buffer[2 * kCodeLength];
  ssize_t n = ::lgetxattr(path_.c_str(), kMacCodesAttribute, buffer, sizeof buffer);
  // Anything other than exactly eight bytes gives "". That covers a missing attribute and one too
  // large for the buffer.
  if (n != static_cast<ssize_t>(sizeof buffer)) return "";
  return std::string(buffer, sizeof buffer);
}

// An item with no codes gives "", because substr of an empty string is empty.
std::string FolderItem::MacType() const { return MacCodes().substr(0, kCodeLength); }

std::string FolderItem::MacCreator() const {
  std::string codes = MacCodes();
  return codes.empty() ? "" : codes.substr(kCodeLength);
}

bool FolderItem::SetMacTypeAndCreator(const std::string& type, const std::string& creator) const {
  std::string codes = FourBytes(type) + FourBytes(creator);
  return ::lsetxattr(path_.c_str(), kMacCodesAttribute, codes.data(), codes.size(), 0) == 0;
}

bool FolderItem::KeepsMacCodes() const {
  // A size query. Any error other than ENOTSUP, such as no attribute yet, still means the file
  // system can keep codes.
  if (::lgetxattr(path_.c_str(), kMacCodesAttribute, nullptr, 0) >= 0) return true;
  return errno != ENOTSUP;
}
