#include "framework/FolderItem.h"

#include <system_error>

FolderItem::FolderItem(std::filesystem::path path) : path_(std::move(path)) {}

std::shared_ptr<FolderItem> FolderItem::Child(const std::string& name) const {
  return std::make_shared<FolderItem>(path_ / name);
}

std::shared_ptr<FolderItem> FolderItem::Parent() const {
  if (!path_.has_parent_path() || path_.parent_path() == path_) return nullptr;
  return std::make_shared<FolderItem>(path_.parent_path());
}

bool FolderItem::Exists() const {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path_, ec)) && !ec;
}

bool FolderItem::Directory() const {
  std::error_code ec;
  return std::filesystem::is_directory(path_, ec);
}

std::string FolderItem::Name() const { return path_.filename().string(); }
