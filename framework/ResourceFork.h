#pragma once
// The application's resource file, "Zorvane.rsrc" in the resources folder, read by resource id.
//
// Format (little-endian): "ZRSC", u32 version 1, u32 entry count; then per entry a 4-byte type
// ("CURS" for cursors), i32 id, i32 hot spot x, i32 hot spot y, u32 data length, and the data
// (for cursors, an RGBA PNG). A damaged file yields the entries before the damage.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "framework/FolderItem.h"

class MouseCursor;

class ResourceFork {
 public:
  // The resource file, or nullptr when it is missing or not one of ours.
  static std::shared_ptr<ResourceFork> Open(const FolderItem& file);

  // The cursor with that id, or nullptr when there is none or it is unreadable.
  std::shared_ptr<MouseCursor> GetCursor(int32_t id) const;

 private:
  struct Entry {
    int32_t hotX = 0;
    int32_t hotY = 0;
    std::string data;
  };
  std::map<int32_t, Entry> cursors_;
};
