/*
 * Wraps a POSIX file descriptor that the stream owns until Close or destruction. Open and Create
 * make the descriptor. Write records any failure in a flag that stays set, and Close reports it.
 * Close flushes the file, cuts an overwritten file to what was written, then closes it.
 */
#include "framework/BinaryStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

std::shared_ptr<BinaryStream> BinaryStream::Open(const FolderItem& file) {
  // Non-blocking, so that a pipe at the name cannot hang the open.
  int fd = ::open(file.NativePath().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  // fstat checks the descriptor actually opened, not the path again. A FIFO or a device is closed
  // unread.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::make_shared<BinaryStream>(fd);
}

std::shared_ptr<BinaryStream> BinaryStream::Create(const FolderItem& file, bool overwrite) {
  // Without overwrite, O_EXCL fails when any item, even a dangling link, holds the name. There is
  // no O_TRUNC, so old bytes beyond the new ones stay until Close cuts them.
  int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (overwrite ? 0 : O_EXCL);
  int fd = ::open(file.NativePath().c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  return std::make_shared<BinaryStream>(fd, overwrite);
}

BinaryStream::~BinaryStream() {
  if (fd_ >= 0) ::close(fd_);
}

size_t BinaryStream::Length() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return static_cast<size_t>(st.st_size);
}

std::string BinaryStream::Read(size_t count) {
  std::string bytes;
  if (fd_ < 0) return bytes;
  bytes.resize(count);
  size_t got = 0;
  while (got < count) {
    ssize_t n = ::read(fd_, bytes.data() + got, count - got);
    // An interrupted read is retried. End of file (0) or another error stops the loop, and the
    // string shrinks to the bytes that arrived.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

bool BinaryStream::Write(const std::string& bytes) {
  // writeFailed_ stays set once set: every later Write writes nothing and returns false, and Close
  // reports false.
  if (fd_ < 0) writeFailed_ = true;
  size_t done = 0;
  while (!writeFailed_ && done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as a failure, so the loop cannot spin.
    if (n <= 0) writeFailed_ = true;
    else done += static_cast<size_t>(n);
  }
  return !writeFailed_;
}

bool BinaryStream::Close() {
  if (fd_ < 0) return false;
  bool whole = !writeFailed_ && ::fsync(fd_) == 0;
  // Only once the new bytes are whole on the disk does an old longer content lose its tail.
  if (whole && cutAtClose_) whole = CutAfterWritten();
  // The descriptor is closed even after a failed flush or cut. fd_ = -1 makes a second Close
  // return false and keeps the destructor from closing it again.
  whole = ::close(fd_) == 0 && whole;
  fd_ = -1;
  return whole;
}

bool BinaryStream::CutAfterWritten() {
  // The current offset marks the end of what was written. For example, 10 bytes written over a
  // 25-byte file gives end 10 and length 25, so the file is cut to 10. A file no longer than end
  // is left as it is.
  off_t end = ::lseek(fd_, 0, SEEK_CUR);
  if (end < 0) return false;
  if (Length() <= static_cast<size_t>(end)) return true;
  return ::ftruncate(fd_, end) == 0 && ::fsync(fd_) == 0;
}
