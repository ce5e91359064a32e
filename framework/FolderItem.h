#pragma once
// A file or folder on disk, named by its path (which need not exist). Symbolic links are
// never followed when an item is changed, typed or tested for existence.
#include <cstdint>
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
  // The item's size in bytes, a link's own for a link; 0 when nothing is there.
  uint64_t Length() const;
  const std::filesystem::path& NativePath() const { return path_; }

  // Removes a file, a link or an empty folder; True when nothing is left at the path.
  bool Delete() const;
  // Renames this item to the place and name of destination on the same volume, replacing a
  // file there in one step, and flushes the destination's folder. False when it could not.
  bool MoveFileTo(const FolderItem& destination) const;
  // Swaps this item and other (two items of one volume) in one step, so each name then holds
  // the other's content, and flushes both folders. False where the file system cannot.
  bool ExchangeWith(const FolderItem& other) const;
  // Gives this file the permission bits of the file source, without following a link at either
  // path. True when done, or when source is no regular file and so has no bits of its own to
  // give; False when this file's bits could not be set.
  bool TakePermissionsOf(const FolderItem& source) const;

  // The nearest equivalents of the Mac volume reference number and directory ID: the device of
  // the item's file system cut to 16 bits, and the inode number of the folder that holds it.
  int32_t MacVRefNum() const;
  int32_t MacDirID() const;

  // Mac four-character file type and creator code, kept in an extended attribute; "" when the
  // item carries none.
  std::string MacType() const;
  std::string MacCreator() const;
  // Codes longer than four bytes are cut, shorter ones padded with blanks. False when not kept.
  bool SetMacTypeAndCreator(const std::string& type, const std::string& creator) const;
  // False when the item's file system refuses extended attributes, so it can keep no codes.
  bool KeepsMacCodes() const;

 private:
  std::string MacCodes() const;

  std::filesystem::path path_;
};
