#include "components/ApplPreferences.h"

#include <algorithm>
#include <cstdio>

#include "components/ShadowFiler.h"
#include "framework/BinaryStream.h"
#include "framework/SpecialFolder.h"
#include "framework/Text.h"

namespace {
const std::string kMarker = "00";
const std::string kFileType = "PREF";
// The store's file holds a few bytes: a file larger than this is taken for a foreign one, and
// never read.
constexpr uint64_t kMaxFileBytes = uint64_t{1} << 20;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The hexadecimal number with which the text begins; 0 when it begins with none.
int HexValue(const std::string& text) {
  int value = 0;
  for (char c : text) {
    int digit = HexDigit(c);
    if (digit < 0) break;
    value = value * 16 + digit;
  }
  return value;
}
}  // namespace

ApplPreferences::ApplPreferences(const std::string& fileName, const std::string& fileCreator)
    : FileName(fileName), FileCreator(fileCreator) {}

void ApplPreferences::Save() {
  if (ItsData != SavedData || SaveMode > 0) MacSave();
}

void ApplPreferences::Restore() {
  ItsData = "";
  MacRestore();
  SavedData = ItsData;
}

void ApplPreferences::SetData(const std::string& text) { ItsData = text; }

std::string ApplPreferences::GetData() const { return ItsData; }

std::string ApplPreferences::VersionInfo() const { return "2011-12-04,1"; }

std::shared_ptr<FolderItem> ApplPreferences::WinFileMake(bool) { return nullptr; }

void ApplPreferences::WinSave() {}

void ApplPreferences::WinRestore() {}

bool ApplPreferences::IsOwnFile(const FolderItem& item) const {
  if (item.Directory() || item.Length() > kMaxFileBytes) return false;
  if (item.KeepsMacCodes()) return item.MacType() == kFileType && item.MacCreator() == FileCreator;
  // A file system without extended attributes keeps no codes: there the store's format marker
  // stands in for them, on a regular file only.
  std::shared_ptr<BinaryStream> stream = BinaryStream::Open(item);
  return stream && stream->Read(kMarker.size()) == kMarker;
}

std::shared_ptr<FolderItem> ApplPreferences::MacFileMake(bool create) {
  std::shared_ptr<FolderItem> folder = SpecialFolder::Preferences();
  if (!folder) return nullptr;
  for (uint64_t i = 0;; ++i) {
    std::shared_ptr<FolderItem> candidate = folder->Child(i == 0 ? FileName : FileName + "_" + std::to_string(i));
    if (!candidate->Exists()) return create ? candidate : nullptr;
    if (IsOwnFile(*candidate)) return candidate;
  }
}

void ApplPreferences::MacRestore() {
  ItsData = "";
  std::shared_ptr<FolderItem> file = MacFileMake(false);
  if (!file) return;
  std::shared_ptr<BinaryStream> stream = BinaryStream::Open(*file);
  // Nor is a file read that grew too large since it was looked at.
  if (!stream || stream->Length() > kMaxFileBytes) return;
  std::string bytes = stream->Read(stream->Length());
  if (bytes.size() >= kMarker.size() + 1 && bytes.compare(0, kMarker.size(), kMarker) == 0)
    ItsData = bytes.substr(kMarker.size());
}

void ApplPreferences::MacSave() {
  std::shared_ptr<FolderItem> file = MacFileMake(true);
  if (!file) return;
  ShadowFiler filer(file);
  std::shared_ptr<FolderItem> target = filer.RefShadowFile();
  if (!target) return;
  // A shadow file is made anew and exclusively; without one the old file is written over in
  // place, and shortened only after the new bytes are on the disk.
  std::shared_ptr<BinaryStream> stream = BinaryStream::Create(*target, !filer.RefShadowAvail());
  if (!stream) return;
  bool whole = stream->Write(kMarker + ItsData);
  whole = stream->Close() && whole;
  whole = whole && (target->SetMacTypeAndCreator(kFileType, FileCreator) || !target->KeepsMacCodes());
  // New content that did not reach the disk whole never takes the old file's place.
  if (whole) filer.CleanUp();
  else filer.Abort();
}

std::string ApplPreferences::GetPartData(int32_t position, int32_t length) const {
  if (position < 1 || length < 1 || static_cast<size_t>(position) > ItsData.size()) return "";
  return ItsData.substr(static_cast<size_t>(position) - 1, static_cast<size_t>(length));
}

void ApplPreferences::SetPartData(const std::string& text, int32_t position) {
  if (position < 1) return;
  size_t start = static_cast<size_t>(position) - 1;
  if (start + text.size() > ItsData.size()) return;
  ItsData.replace(start, text.size(), text);
}

bool ApplPreferences::DefaultData(const std::string& defaults) {
  if (ItsData.size() >= defaults.size()) return false;
  ItsData += defaults.substr(ItsData.size());
  return true;
}

void ApplPreferences::SetPartInteger(int32_t value, int32_t position, int32_t width) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%010lld", static_cast<long long>(value));
  std::string text = digits;
  size_t keep = std::min(text.size(), static_cast<size_t>(std::max(width, 0)));
  SetPartData(text.substr(text.size() - keep), position);
}

int32_t ApplPreferences::GetPartInteger(int32_t position, int32_t width) const {
  double value = Val(GetPartData(position, width));
  return static_cast<int32_t>(std::clamp(value, double{INT32_MIN}, double{INT32_MAX}));
}

void ApplPreferences::SetPartBoolean(bool value, int32_t position) { SetPartData(value ? "1" : "0", position); }

bool ApplPreferences::GetPartBoolean(int32_t position) const { return GetPartData(position, 1) != "0"; }

std::string ApplPreferences::GetTailData(int32_t position) const {
  if (position < 1 || static_cast<size_t>(position) > ItsData.size()) return "";
  return ItsData.substr(static_cast<size_t>(position) - 1);
}

void ApplPreferences::SetTailData(const std::string& text, int32_t position) {
  if (position < 1 || static_cast<size_t>(position) - 1 > ItsData.size()) return;
  ItsData = ItsData.substr(0, static_cast<size_t>(position) - 1) + text;
}

Color ApplPreferences::GetPartColor(int32_t position) const {
  std::string hex = GetPartData(position, 6);
  if (hex.size() < 6) return Color{};
  return RGB(HexValue(hex.substr(0, 2)), HexValue(hex.substr(2, 2)), HexValue(hex.substr(4, 2)));
}

void ApplPreferences::SetPartColor(Color colour, int32_t position) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02X%02X%02X", colour.Red, colour.Green, colour.Blue);
  SetPartData(hex, position);
}

void ApplPreferences::SetSaveMode(int32_t mode) { SaveMode = mode; }
