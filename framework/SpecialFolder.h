#pragma once
// Folders that the system sets aside for the application.
#include <memory>

#include "framework/FolderItem.h"

namespace SpecialFolder {

// The user's Preferences folder: $XDG_CONFIG_HOME, or ~/.config when that is unset or not an
// absolute path. Made (private) when it does not exist yet; nullptr when it cannot be had, an
// item that is no folder holding its name being left as it is.
std::shared_ptr<FolderItem> Preferences();

// The temporary-items folder for files beside item: the private folder ".zorvane-tmp" (mode
// 0700, ours alone) inside the folder that holds item, so it lies on the same file system.
// Made when first needed; nullptr when it cannot be made or is not a private folder of ours
// on that file system (a link there, for example, is never followed).
std::shared_ptr<FolderItem> TemporaryItems(const FolderItem& item);

}  // namespace SpecialFolder
