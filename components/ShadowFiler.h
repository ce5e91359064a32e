#pragma once
// Replaces the content of one file, the base file, so that afterwards it holds either its old
// content or the whole new content. The owner writes the new content into the shadow file that
// RefShadowFile names in the temporary-items folder beside the base file; CleanUp then puts it
// in the base file's place in one step, and Abort drops it instead.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/FolderItem.h"
#include "framework/MemoryBlock.h"

class ShadowFiler {
 public:
  static constexpr int32_t StatusNoBase = 0;         // the base is a folder: no files held
  static constexpr int32_t StatusReady = 1;          // shadow file named, exchange records made
  static constexpr int32_t StatusNoExchange = -1;    // shadow file named, no exchange records
  static constexpr int32_t StatusNoTempFolder = -2;  // no temporary-items folder: write the base
  static constexpr int32_t StatusNoFreeName = -3;    // every shadow name taken: write the base
  static constexpr int32_t StatusCleanedUp = 2;
  static constexpr int32_t StatusAborted = 3;

  // Chooses the shadow file for base; creates no file.
  explicit ShadowFiler(const std::shared_ptr<FolderItem>& base);
  virtual ~ShadowFiler() = default;

  virtual std::string VersionInfo() const;
  // The file to write the new content into: the shadow file, or the base file itself when no
  // shadow file could be named; nil for a folder base and after CleanUp or Abort.
  virtual std::shared_ptr<FolderItem> RefShadowFile() const;
  virtual bool RefShadowAvail() const;
  // Puts the shadow file's content into the base file, keeping the base file's name, folder and
  // permissions; when the shadow file cannot take the base file's place, the base file is
  // written over in place. The shadow file is deleted.
  virtual void CleanUp();
  // Deletes the shadow file; the base file stays as it was.
  virtual void Abort();
  virtual int32_t RefStatus() const;

 protected:
  // Swaps the two files in one step after filling the exchange records; True on success.
  virtual bool TbExchangeFiles(const std::shared_ptr<FolderItem>& first, const std::shared_ptr<FolderItem>& second);

  std::shared_ptr<FolderItem> ItsBaseFile;
  std::shared_ptr<FolderItem> ItsShadowFile;
  bool IsShadowAvail = false;
  int32_t ItsStatus = StatusNoBase;
  std::shared_ptr<MemoryBlock> TheFSSP1;  // exchange record of the first file
  std::shared_ptr<MemoryBlock> TheFSSP2;  // exchange record of the second file
  bool IsFsspAvail = false;

 private:
  void Release();
};
