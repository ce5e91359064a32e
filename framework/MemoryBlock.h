#pragma once
// A byte buffer of a fixed size, read and written field by field in the machine's byte order.
// Reads outside the buffer give 0 or "", writes outside it are ignored.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

class MemoryBlock {
 public:
  // A zero-filled block of size bytes; nullptr when the memory cannot be had.
  static std::shared_ptr<MemoryBlock> New(size_t size);

  explicit MemoryBlock(size_t size) : bytes_(size, 0) {}

  size_t Size() const { return bytes_.size(); }

  int16_t Short(size_t offset) const { return Get<int16_t>(offset); }
  void SetShort(size_t offset, int16_t value) { Put(offset, value); }
  int32_t Long(size_t offset) const { return Get<int32_t>(offset); }
  void SetLong(size_t offset, int32_t value) { Put(offset, value); }

  // A length-prefixed string: one length byte, then that many bytes.
  std::string PString(size_t offset) const;
  // Writes text as a length-prefixed string, cut to 255 bytes and to what fits in the block.
  void SetPString(size_t offset, const std::string& text);

 private:
  template <typename T>
  T Get(size_t offset) const {
    T value{};
    if (offset <= bytes_.size() && sizeof(T) <= bytes_.size() - offset)
      std::memcpy(&value, bytes_.data() + offset, sizeof(T));
    return value;
  }
  template <typename T>
  void Put(size_t offset, T value) {
    if (offset <= bytes_.size() && sizeof(T) <= bytes_.size() - offset)
      std::memcpy(bytes_.data() + offset, &value, sizeof(T));
  }

  std::vector<uint8_t> bytes_;
};
