/*
 * The override, when set, replaces the folder found from the executable's path through
 * /proc/self/exe; either way the folder is returned only when it is an existing directory.
 */
#include "framework/Resources.h"

#include <system_error>

namespace {
std::optional<std::filesystem::path>& Override() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}
}  // namespace

std::shared_ptr<FolderItem> GetApplicationBundleResources() {
  std::filesystem::path folder;
  if (Override()) {
    folder = *Override();
  } else {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return nullptr;
    // For /x/bin/game this gives /x/Resources.
    folder = exe.parent_path().parent_path() / "Resources";
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return nullptr;
  return std::make_shared<FolderItem>(folder);
}

void SetApplicationBundleResourcesOverride(std::optional<std::filesystem::path> folder) {
  Override() = std::move(folder);
}
