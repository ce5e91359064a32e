/*
 * Reports allocation failure as nullptr and clips length-prefixed strings to the block.
 */
#include "framework/MemoryBlock.h"

#include <algorithm>
#include <new>

std::shared_ptr<MemoryBlock> MemoryBlock::New(size_t size) {
  try {
    return std::make_shared<MemoryBlock>(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::string MemoryBlock::PString(size_t offset) const {
  if (offset >= bytes_.size()) return "";
  // For example, at offset 8 of a 10-byte block, a length byte of 200 reads 1 byte.
  size_t length = std::min<size_t>(bytes_[offset], bytes_.size() - offset - 1);
  return std::string(bytes_.begin() + offset + 1, bytes_.begin() + offset + 1 + length);
}

void MemoryBlock::SetPString(size_t offset, const std::string& text) {
  if (offset >= bytes_.size()) return;
  // At the last byte this is 0, so only the prefix is written.
  size_t length = std::min({text.size(), size_t{255}, bytes_.size() - offset - 1});
  bytes_[offset] = static_cast<uint8_t>(length);
  std::copy_n(text.begin(), length, bytes_.begin() + offset + 1);
}
