#include "components/ShadowFiler.h"

#include <cstdio>

#include "framework/BinaryStream.h"
#include "framework/NilObjectException.h"
#include "framework/SpecialFolder.h"
#include "framework/TextEncoding.h"

namespace {
constexpr size_t kMaxNameBytes = 25;
constexpr int32_t kLastCounter = 900001;

// Exchange record: volume (16 bits), parent folder (32 bits), then the name as a
// length-prefixed string of at most 63 bytes in the Japanese Mac encoding.
constexpr size_t kRecordSize = 70;
constexpr size_t kVolumeOffset = 0;
constexpr size_t kFolderOffset = 2;
constexpr size_t kNameOffset = 6;
constexpr size_t kMaxRecordName = 63;

// The name cut, by whole UTF-8 characters, to at most kMaxNameBytes bytes.
std::string ShortName(std::string name) {
  while (name.size() > kMaxNameBytes) {
    size_t end = name.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    name.resize(end);
  }
  return name;
}

std::string SixDigits(int32_t n) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%06d", static_cast<int>(n));
  return digits;
}

// Writes the content and the codes of source over the file target in place. The target never
// goes empty on the way, and keeps its own permissions.
void WriteOver(const FolderItem& target, const FolderItem& source) {
  std::shared_ptr<BinaryStream> in = BinaryStream::Open(source);
  if (!in) return;
  std::string content = in->Read(in->Length());
  std::shared_ptr<BinaryStream> out = BinaryStream::Create(target, true);
  if (!out) return;
  bool whole = out->Write(content);
  if (out->Close() && whole && !source.MacType().empty())
    target.SetMacTypeAndCreator(source.MacType(), source.MacCreator());
}

void FillRecord(MemoryBlock& record, const FolderItem& file) {
  record.SetShort(kVolumeOffset, static_cast<int16_t>(file.MacVRefNum()));
  record.SetLong(kFolderOffset, file.MacDirID());
  record.SetPString(kNameOffset, ConvertToMacJapanese(file.Name()).substr(0, kMaxRecordName));
}
}  // namespace

ShadowFiler::ShadowFiler(const std::shared_ptr<FolderItem>& base) {
  if (Deref(base).Directory()) {
    ItsStatus = StatusNoBase;
  } else {
    ItsBaseFile = base;
    std::shared_ptr<FolderItem> temporary = SpecialFolder::TemporaryItems(*base);
    if (!temporary) {
      ItsStatus = StatusNoTempFolder;
    } else {
      std::string name = ShortName(base->Name());
      int32_t n = 0;
      do {
        ++n;
        ItsShadowFile = temporary->Child(name + SixDigits(n));
      } while (ItsShadowFile->Exists() && n < kLastCounter);
      if (ItsShadowFile->Exists()) {
        ItsShadowFile = nullptr;
        ItsStatus = StatusNoFreeName;
      } else {
        IsShadowAvail = true;
        ItsStatus = StatusReady;
      }
    }
  }
  if (IsShadowAvail) {
    TheFSSP1 = MemoryBlock::New(kRecordSize);
    TheFSSP2 = MemoryBlock::New(kRecordSize);
    IsFsspAvail = TheFSSP1 && TheFSSP2;
    if (!IsFsspAvail) ItsStatus = StatusNoExchange;
  }
}

std::string ShadowFiler::VersionInfo() const { return "2011-11-25,1"; }

std::shared_ptr<FolderItem> ShadowFiler::RefShadowFile() const {
  return IsShadowAvail ? ItsShadowFile : ItsBaseFile;
}

bool ShadowFiler::RefShadowAvail() const { return IsShadowAvail; }

void ShadowFiler::CleanUp() {
  if (IsShadowAvail && ItsShadowFile->Exists()) {
    // The new file takes the old one's permissions, so that a save never opens up a private file.
    // When it cannot, it must not take the old file's place, and the old file is written over.
    const bool baseExists = ItsBaseFile->Exists();
    const bool sameMode = !baseExists || ItsShadowFile->TakePermissionsOf(*ItsBaseFile);
    if (baseExists && sameMode && IsFsspAvail && TbExchangeFiles(ItsBaseFile, ItsShadowFile)) {
      // The shadow file now holds the old content.
      ItsShadowFile->Delete();
    } else if (!sameMode || !ItsShadowFile->MoveFileTo(*ItsBaseFile)) {
      // One rename puts the new content in place, replacing the old file in the same step, so
      // no moment leaves the base name without a whole content. When even that is refused (a
      // read-only folder, say), or the new file could not be given the old one's permissions,
      // the base file is written over in place. Only then does the shadow file go, so that
      // failed replacements do not pile up.
      WriteOver(*ItsBaseFile, *ItsShadowFile);
      ItsShadowFile->Delete();
    }
  }
  Release();
  ItsStatus = StatusCleanedUp;
}

bool ShadowFiler::TbExchangeFiles(const std::shared_ptr<FolderItem>& first,
                                  const std::shared_ptr<FolderItem>& second) {
  FillRecord(Deref(TheFSSP1), Deref(first));
  FillRecord(Deref(TheFSSP2), Deref(second));
  return first->ExchangeWith(*second);
}

void ShadowFiler::Abort() {
  if (IsShadowAvail && ItsShadowFile->Exists()) ItsShadowFile->Delete();
  Release();
  ItsStatus = StatusAborted;
}

int32_t ShadowFiler::RefStatus() const { return ItsStatus; }

void ShadowFiler::Release() {
  ItsBaseFile = nullptr;
  ItsShadowFile = nullptr;
  IsShadowAvail = false;
}
