/*
 * Open reads the whole file within a 16 MiB limit, checks the header, then walks the entries with
 * Reader and keeps only CURS entries by id. Other types are skipped, a repeated id keeps the last
 * entry, and GetCursor decodes the stored PNG on each call.
 */
#include "framework/ResourceFork.h"

#include <cstring>
#include <optional>

#include "framework/AssetFile.h"
#include "framework/MouseCursor.h"

namespace {
// Reads little-endian values from a byte string, failing cleanly at its end.
class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  bool Bytes(size_t count, std::string& out) {
    // Comparing what remains with count, rather than pos_ + count with the size, cannot overflow
    // on a huge length field.
    if (bytes_.size() - pos_ < count) return false;
    out = bytes_.substr(pos_, count);
    pos_ += count;
    return true;
  }
  bool U32(uint32_t& out) {
    std::string raw;
    if (!Bytes(4, raw)) return false;
    out = 0;
    // Byte 3 is shifted in first, so bytes 01 00 00 00 give 1.
    for (int i = 3; i >= 0; --i) out = (out << 8) | static_cast<uint8_t>(raw[i]);
    return true;
  }
  bool I32(int32_t& out) {
    uint32_t value;
    if (!U32(value)) return false;
    // Copies the bits unchanged: 0xFFFFFFFF becomes -1.
    std::memcpy(&out, &value, sizeof out);
    return true;
  }

 private:
  const std::string& bytes_;
  size_t pos_ = 0;
};

constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;
}  // namespace

std::shared_ptr<ResourceFork> ResourceFork::Open(const FolderItem& file) {
  std::optional<std::string> bytes = ReadAssetFile(file.NativePath(), kMaxFileBytes);
  if (!bytes) return nullptr;

  Reader reader(*bytes);
  std::string magic;
  uint32_t version = 0, count = 0;
  if (!reader.Bytes(4, magic) || magic != "ZRSC" || !reader.U32(version) || version != 1 ||
      !reader.U32(count)) {
    return nullptr;
  }
  auto fork = std::shared_ptr<ResourceFork>(new ResourceFork());
  // count is not trusted: the loop stops at the first entry that runs past the data.
  for (uint32_t i = 0; i < count; ++i) {
    std::string type;
    Entry entry;
    int32_t id;
    uint32_t length;
    if (!reader.Bytes(4, type) || !reader.I32(id) || !reader.I32(entry.hotX) ||
        !reader.I32(entry.hotY) || !reader.U32(length) || !reader.Bytes(length, entry.data)) {
      break;
    }
    if (type == "CURS") fork->cursors_[id] = std::move(entry);
  }
  return fork;
}

std::shared_ptr<MouseCursor> ResourceFork::GetCursor(int32_t id) const {
  auto found = cursors_.find(id);
  if (found == cursors_.end()) return nullptr;
  return MouseCursor::FromPNG(found->second.data, found->second.hotX, found->second.hotY);
}
