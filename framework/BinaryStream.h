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
  // written over from its start and cut to what was written only at Close, after the new bytes
  // are on the disk, so that a crash on the way never leaves it empty; without overwrite,
  // creation fails when any item holds the name. nullptr on failure.
  static std::shared_ptr<BinaryStream> Create(const FolderItem& file, bool overwrite);

  explicit BinaryStream(int fd, bool cutAtClose = false) : fd_(fd), cutAtClose_(cutAtClose) {}
  BinaryStream(const BinaryStream&) = delete;
  BinaryStream& operator=(const BinaryStream&) = delete;
  ~BinaryStream();

  // The file's length in bytes.
  size_t Length() const;
  // Up to count bytes from the current position; fewer at the end of the file.
  std::string Read(size_t count);
  // Writes all of bytes; False when any of them could not be written (a full disk, say).
  bool Write(const std::string& bytes);
  // Flushes what was written to the disk, cuts an overwritten file after the last byte written,
  // and closes the file. False when any write since the file was made failed, or the flush, the
  // cut or the close did.
  bool Close();

 private:
  bool CutAfterWritten();

  int fd_;
  bool cutAtClose_;
  bool writeFailed_ = false;
};
