#pragma once
// The application's resources folder: the child "Resources" of the parent of the folder
// that holds the executable (build/bin/zorvane finds build/Resources).
#include <filesystem>
#include <memory>
#include <optional>

#include "framework/FolderItem.h"

// The resources folder, or nullptr when there is none.
std::shared_ptr<FolderItem> GetApplicationBundleResources();

// Test seam: use this folder instead (it may be missing); nullopt restores the real one.
void SetApplicationBundleResourcesOverride(std::optional<std::filesystem::path> folder);
