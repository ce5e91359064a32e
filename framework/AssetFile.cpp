/*
 * Reads an entire regular file of at most maxBytes bytes. It returns nullopt when the open fails,
 * the path is not a regular file, the file is too large, or fewer bytes arrive than fstat
 * reported.
 */
#include "framework/AssetFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

std::optional<std::string> ReadAssetFile(const std::filesystem::path& path, size_t maxBytes) {
  // With O_NONBLOCK, opening a FIFO does not hang; the S_ISREG check below then rejects it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> result;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= maxBytes) {
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    size_t have = 0;
    while (have < bytes.size()) {
      const ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
      if (got < 0 && errno == EINTR) continue;
      // A zero read means an early end of file and stops the loop.
      if (got <= 0) break;
      have += static_cast<size_t>(got);
    }
    // A file cut short while it was read is not the file whose size was checked.
    if (have == bytes.size()) result = std::move(bytes);
  }
  ::close(fd);
  return result;
}
