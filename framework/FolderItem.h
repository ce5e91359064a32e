#pragma once
// A file or folder on disk, named by its path (which need not exist).
#include <filesystem>
#include <memory>
#include <string>

class FolderItem {
 public:
  explicit FolderItem(std::filesystem::path path);

  // The item of that name inside this folder (it need not exist).
  std::shared_ptr<FolderItem> Child(const std::string& name) const;
  std::shared_ptr<FolderItem> Parent() const;

  bool Exists() const;
  bool Directory() const;
  std::string Name() const;
  const std::filesystem::path& NativePath() const { return path_; }

 private:
  std::filesystem::path path_;
};
