#pragma once
// An application's settings as one data text of fixed-position parts (1-based byte positions),
// kept in one file in the user's Preferences folder: the marker "00" followed by the data
// bytes. The file is written only when the text changed, through a shadow file that takes the
// old file's place whole.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/Color.h"
#include "framework/FolderItem.h"

class ApplPreferences {
 public:
  // fileCreator: the four-character creator code that the store's file carries.
  ApplPreferences(const std::string& fileName, const std::string& fileCreator);
  virtual ~ApplPreferences() = default;

  // Writes the file if the data changed since Restore, or always while the save mode is above 0.
  virtual void Save();
  // Reads the data from the file; empty when there is no file or it is not in the store's format.
  virtual void Restore();
  virtual void SetData(const std::string& text);
  virtual std::string GetData() const;
  virtual std::string VersionInfo() const;

  // Up to length bytes from position; "" beyond the end.
  virtual std::string GetPartData(int32_t position, int32_t length) const;
  // Overwrites bytes from position, only when text fits inside the data; the data never grows.
  virtual void SetPartData(const std::string& text, int32_t position);
  // Appends the part of defaults that lies beyond the data's length; True when it did.
  virtual bool DefaultData(const std::string& defaults);
  // The last width digits of value, zero-padded to ten digits.
  virtual void SetPartInteger(int32_t value, int32_t position, int32_t width);
  virtual int32_t GetPartInteger(int32_t position, int32_t width) const;
  virtual void SetPartBoolean(bool value, int32_t position);
  // False only for the byte "0".
  virtual bool GetPartBoolean(int32_t position) const;
  virtual std::string GetTailData(int32_t position) const;
  // Replaces everything from position on (growing or shrinking the data), when position is at
  // most one past the end.
  virtual void SetTailData(const std::string& text, int32_t position);
  // Six hexadecimal digits, red, green, blue; black when fewer than six bytes are there.
  virtual Color GetPartColor(int32_t position) const;
  virtual void SetPartColor(Color colour, int32_t position);
  virtual void SetSaveMode(int32_t mode);

 protected:
  virtual void MacRestore();
  virtual void MacSave();
  // The store's file: the first name, FileName then FileName_1, FileName_2, ..., that is free or
  // holds the store's own file (never one too large to be it). A free name is returned only
  // when create is True.
  virtual std::shared_ptr<FolderItem> MacFileMake(bool create);
  // Variants for another platform: they do nothing here.
  virtual std::shared_ptr<FolderItem> WinFileMake(bool create);
  virtual void WinSave();
  virtual void WinRestore();

  std::string FileName;
  std::string FileCreator;
  std::string ItsData;
  std::string SavedData;
  int32_t SaveMode = 0;

 private:
  bool IsOwnFile(const FolderItem& item) const;
};
