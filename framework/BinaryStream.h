#pragma once
// Byte-exact reading and writing of a file, without any conversion of text encoding.
#include <memory>
#include <string>

#include "framework/FolderItem.h"

class BinaryStream {
 public:
  // Opens a regular file for reading; nullptr for a link, a folder, a device or a missing file.
  static std::shared_ptr<BinaryStream> Open(const FolderItem& file);
  // Creates a file for writing without following a link. With overwrite, an existing file is
  // emptied; without it, creation fails when any item holds the name. nullptr on failure.
  static std::shared_ptr<BinaryStream> Create(const FolderItem& file, bool overwrite);

  explicit BinaryStream(int fd) : fd_(fd) {}
  BinaryStream(const BinaryStream&) = delete;
  BinaryStream& operator=(const BinaryStream&) = delete;
  ~BinaryStream();

  // The file's length in bytes.
  size_t Length() const;
  // Up to count bytes from the current position; fewer at the end of the file.
  std::string Read(size_t count);
  // Writes all of bytes; False when any of them could not be written (a full disk, say).
  bool Write(const std::string& bytes);
  // Flushes what was written to the disk and closes the file. False when any write since the
  // file was made failed, or the flush or the close did.
  bool Close();

 private:
  int fd_;
  bool writeFailed_ = false;
};
