/*
 * Tests ShadowFiler, which names a shadow file in a private temporary folder beside a base file,
 * lets its owner write that file, and on CleanUp puts the new content in the base's place or, on
 * Abort, drops it. Each test builds a filer on a base inside a fresh TempFolder, writes through
 * RefShadowFile, then calls CleanUp or Abort. It then checks the base's content, mode and type,
 * that the temporary folder is left empty, and the status. ShadowFilerProbe overrides the
 * exchange, so tests can refuse it and read the two records it fills.
 */
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>

#include "KillWhileSaving.h"
#include "TempConfigDir.h"
#include "components/ShadowFiler.h"
#include "framework/BinaryStream.h"

namespace {

// Multibyte UTF-8 characters make the name-shortening and record-naming checks go beyond ASCII.
const std::string kBaseName = "Zorvaneの設定";
// Raw bytes the records are expected to hold as the name for kBaseName; the exchange test compares
// each record's name field with it.
const std::string kBaseNameMacJapanese = "Zorvane\x82\xcc\x90\xdd\x92\xe8";

// Opens the protected parts: the exchange records, and a switch that makes the exchange fail.
class ShadowFilerProbe : public ShadowFiler {
 public:
  using ShadowFiler::ShadowFiler;
  // When true, every exchange reports failure, so CleanUp has to reach the base some other way.
  bool exchangeRefused = false;

  // The short-circuit means ShadowFiler::TbExchangeFiles is never reached while refused, so no
  // file is touched.
  bool TbExchangeFiles(const std::shared_ptr<FolderItem>& first, const std::shared_ptr<FolderItem>& second) override {
    return !exchangeRefused && ShadowFiler::TbExchangeFiles(first, second);
  }
  const MemoryBlock& Record1() const { return *TheFSSP1; }
  const MemoryBlock& Record2() const { return *TheFSSP2; }
};

// The owner's part: create the shadow file anew and write the content into it.
void WriteShadow(const ShadowFiler& filer, const std::string& content) {
  // RefShadowFile is dereferenced, so this is only usable while the filer holds a shadow file;
  // after CleanUp or Abort it is null. ASSERT_* here returns only from this helper, not from the
  // calling test.
  auto stream = BinaryStream::Create(*filer.RefShadowFile(), false);
  ASSERT_TRUE(stream);
  ASSERT_TRUE(stream->Write(content));
  ASSERT_TRUE(stream->Close());
}

class ShadowFilerTest : public ::testing::Test {
 protected:
  fs::path Temporary() const { return folder.Path() / ".zorvane-tmp"; }
  std::shared_ptr<FolderItem> Base(const std::string& name = kBaseName) const {
    return std::make_shared<FolderItem>(folder.Path() / name);
  }
  // fs::is_empty throws when the folder is missing, so call it only after a filer has made the
  // folder.
  bool TemporaryIsEmpty() const { return fs::is_empty(Temporary()); }

  TempFolder folder;
};

TEST_F(ShadowFilerTest, FirstSaveMovesTheShadowFileIntoPlace) {
  ShadowFiler filer(Base());
  EXPECT_EQ(filer.RefStatus(), ShadowFiler::StatusReady);
  EXPECT_TRUE(filer.RefShadowAvail());
  // The shadow name is the base name plus a six-digit counter; in an empty temporary folder the
  // first free counter is 000001.
  EXPECT_EQ(filer.RefShadowFile()->NativePath(), Temporary() / (kBaseName + "000001"));
  EXPECT_EQ(fs::status(Temporary()).permissions(), fs::perms::owner_all);  // private folder
  EXPECT_FALSE(filer.RefShadowFile()->Exists());                            // named, not made

  WriteShadow(filer, "new");
  filer.CleanUp();
  EXPECT_EQ(ReadBytes(Base()->NativePath()), "new");
  EXPECT_TRUE(TemporaryIsEmpty());
  EXPECT_EQ(filer.RefStatus(), ShadowFiler::StatusCleanedUp);
  EXPECT_EQ(filer.RefShadowFile(), nullptr);
}

TEST_F(ShadowFilerTest, ExistingBaseIsExchangedAndKeepsItsNameAndFolder) {
  struct Case { std::string name; std::string recordName; std::string shadowRecordName; };
  // The 70-byte name is stored as 63 bytes in the base's record. Its shadow keeps 25 bytes plus
  // the counter, 25 + 6 = 31 bytes.
  const Case cases[] = {
      {kBaseName, kBaseNameMacJapanese, kBaseNameMacJapanese + "000001"},
      {std::string(70, 'x'), std::string(63, 'x'), std::string(25, 'x') + "000001"},  // stops at 63 bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case uses its own base name; only the temporary folder is shared, and it must be empty
    // again after each CleanUp.
    WriteBytes(Base(c.name)->NativePath(), "old");
    ShadowFilerProbe filer(Base(c.name));
    WriteShadow(filer, "new content");
    filer.CleanUp();
    EXPECT_EQ(ReadBytes(Base(c.name)->NativePath()), "new content");
    EXPECT_TRUE(TemporaryIsEmpty());

    struct stat file {}, baseFolder {}, tempFolder {};
    ASSERT_EQ(::stat(Base(c.name)->NativePath().c_str(), &file), 0);
    ASSERT_EQ(::stat(folder.Path().c_str(), &baseFolder), 0);
    ASSERT_EQ(::stat(Temporary().c_str(), &tempFolder), 0);
    // A record is 70 bytes: a 16-bit device at offset 0, the parent folder's inode as 32 bits at
    // offset 2, and a length-prefixed name from offset 6, so 6 + 1 + 63 = 70. The stat values are
    // cut to those widths before comparing.
    EXPECT_EQ(filer.Record1().Size(), 70u);
    EXPECT_EQ(filer.Record1().Short(0), static_cast<int16_t>(file.st_dev & 0xFFFF));
    EXPECT_EQ(filer.Record1().Long(2), static_cast<int32_t>(baseFolder.st_ino));
    EXPECT_EQ(filer.Record1().PString(6), c.recordName);
    EXPECT_EQ(filer.Record2().Short(0), static_cast<int16_t>(file.st_dev & 0xFFFF));
    EXPECT_EQ(filer.Record2().Long(2), static_cast<int32_t>(tempFolder.st_ino));
    EXPECT_EQ(filer.Record2().PString(6), c.shadowRecordName);
  }
}

TEST_F(ShadowFilerTest, ShadowNameIsTheShortenedBaseNameAndTheFirstFreeCounter) {
  std::string nine;  // nine characters of three UTF-8 bytes each
  for (int i = 0; i < 9; ++i) nine += "設";
  struct Case { std::string base; std::string leftover; std::string shadow; };
  // Traces: 30 'a's keep 25 bytes. Nine 3-byte characters (27 bytes) keep eight whole ones, 24
  // bytes. 24 'b's plus one 3-byte character would be 27, and the cut drops the partial character
  // instead of splitting it, leaving 24. A leftover 000001 pushes the next filer to 000002.
  const Case cases[] = {
      {kBaseName, "", kBaseName + "000001"},
      {kBaseName, kBaseName + "000001", kBaseName + "000002"},
      {std::string(30, 'a'), "", std::string(25, 'a') + "000001"},
      {nine, "", nine.substr(0, 8 * 3) + "000001"},
      {std::string(24, 'b') + "設", "", std::string(24, 'b') + "000001"},  // whole characters only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base + " / " + c.leftover);
    ShadowFiler first(Base(c.base));  // makes the temporary folder
    if (!c.leftover.empty()) WriteBytes(Temporary() / c.leftover, "left over");
    // The leftover is in place before this filer picks its counter.
    ShadowFiler filer(Base(c.base));
    EXPECT_EQ(filer.RefShadowFile()->Name(), c.shadow);
    EXPECT_EQ(filer.RefStatus(), ShadowFiler::StatusReady);
    // Removed so later cases find 000001 free again.
    if (!c.leftover.empty()) fs::remove(Temporary() / c.leftover);
  }
}

TEST_F(ShadowFilerTest, AllCountersTakenHandsTheBaseFileToTheOwner) {
  // 900001 names: on a scratch memory file system when this machine allows one, being faster.
  ScratchMount scratch("tmpfs", "size=512m");
  // When the mount is not possible, the names go in the test folder instead.
  fs::path parent = scratch.Mounted() ? scratch.Path() : folder.Path();
  auto base = std::make_shared<FolderItem>(parent / "p");
  // Made ahead with mode 0700 because the names must be taken before the filer looks.
  fs::create_directory(parent / ".zorvane-tmp");
  fs::permissions(parent / ".zorvane-tmp", fs::perms::owner_all);
  char name[4096];
  // Counters 000001 to 900001 are all taken by symlinks to a missing target, so a name counts as
  // taken even when it resolves to nothing.
  for (int n = 1; n <= 900001; ++n) {
    std::snprintf(name, sizeof name, "%s/.zorvane-tmp/p%06d", parent.c_str(), n);
    ASSERT_EQ(::symlink("x", name), 0) << name;
  }
  WriteBytes(base->NativePath(), "old");

  ShadowFiler filer(base);
  EXPECT_EQ(filer.RefStatus(), ShadowFiler::StatusNoFreeName);
  EXPECT_FALSE(filer.RefShadowAvail());
  // With no free name, the filer hands back the base itself as the shadow file.
  EXPECT_EQ(filer.RefShadowFile(), base);
  filer.CleanUp();
  EXPECT_EQ(filer.RefStatus(), ShadowFiler::StatusCleanedUp);
  EXPECT_EQ(ReadBytes(base->NativePath()), "old");

  // The last counter is tried too.
  fs::remove(parent / ".zorvane-tmp" / "p900001");
  ShadowFiler last(base);
  EXPECT_EQ(last.RefStatus(), ShadowFiler::StatusReady);
  EXPECT_EQ(last.RefShadowFile()->Name(), "p900001");
}

TEST_F(ShadowFilerTest, FolderAsBaseHoldsNoFiles) {
  fs::create_directory(Base()->NativePath());
  ShadowFiler filer(Base());
  // A directory at the base path is no base: there is no shadow, and CleanUp leaves it alone
  // without even making the temporary folder.
  EXPECT_EQ(filer.RefStatus(), ShadowFiler::StatusNoBase);
  EXPECT_FALSE(filer.RefShadowAvail());
  EXPECT_EQ(filer.RefShadowFile(), nullptr);
  filer.CleanUp();
  EXPECT_EQ(filer.RefStatus(), ShadowFiler::StatusCleanedUp);
  EXPECT_TRUE(fs::is_directory(Base()->NativePath()));
  EXPECT_FALSE(fs::exists(Temporary()));
}

TEST_F(ShadowFilerTest, AbortDropsOnlyTheNewContent) {
  WriteBytes(Base()->NativePath(), "old");
  ShadowFiler early(Base());
  early.Abort();  // nothing written yet: nothing to delete
  EXPECT_EQ(early.RefStatus(), ShadowFiler::StatusAborted);

  ShadowFiler filer(Base());
  WriteShadow(filer, "new");
  // After writing, Abort deletes the shadow and keeps the old base.
  filer.Abort();
  EXPECT_EQ(filer.RefStatus(), ShadowFiler::StatusAborted);
  EXPECT_EQ(filer.RefShadowFile(), nullptr);
  EXPECT_EQ(ReadBytes(Base()->NativePath()), "old");
  EXPECT_TRUE(TemporaryIsEmpty());
  filer.CleanUp();  // no files held any more
  EXPECT_EQ(ReadBytes(Base()->NativePath()), "old");
}

TEST_F(ShadowFilerTest, SecondCleanUpChangesNothing) {
  ShadowFiler filer(Base());
  WriteShadow(filer, "new");
  filer.CleanUp();
  // A new file under the old shadow name after CleanUp must survive a second CleanUp.
  WriteBytes(Temporary() / (kBaseName + "000001"), "another");
  filer.CleanUp();
  EXPECT_EQ(filer.RefStatus(), ShadowFiler::StatusCleanedUp);
  EXPECT_EQ(ReadBytes(Base()->NativePath()), "new");
  EXPECT_EQ(ReadBytes(Temporary() / (kBaseName + "000001")), "another");
}

TEST_F(ShadowFilerTest, FailedExchangeReplacesTheOldFileByOneRename) {
  WriteBytes(Base()->NativePath(), "old");
  ShadowFilerProbe probe(Base());
  // Calls the real exchange directly; with one file missing it fails and the base is unchanged.
  EXPECT_FALSE(probe.TbExchangeFiles(Base(), Base("missing")));  // the system call fails
  EXPECT_EQ(ReadBytes(Base()->NativePath()), "old");

  // From here on, CleanUp must replace the base without the exchange.
  probe.exchangeRefused = true;
  WriteShadow(probe, "new");
  probe.CleanUp();
  EXPECT_EQ(ReadBytes(Base()->NativePath()), "new");
  EXPECT_TRUE(TemporaryIsEmpty());
  EXPECT_EQ(probe.RefStatus(), ShadowFiler::StatusCleanedUp);
}

TEST_F(ShadowFilerTest, ReplacedFileKeepsItsPermissions) {
  FileModeMask mask(022);  // a new file is made 0644
  for (bool exchange : {true, false}) {
    for (int mode : {0600, 0640, 0664}) {
      SCOPED_TRACE(testing::Message() << (exchange ? "exchange " : "rename ") << std::oct << mode);
      WriteBytes(Base()->NativePath(), "old");
      // Each mode differs from the mask's 0644, so a carried-over mode can be told apart from a
      // fresh one, on both the exchange and the rename path.
      fs::permissions(Base()->NativePath(), fs::perms(mode));
      ShadowFilerProbe filer(Base());
      filer.exchangeRefused = !exchange;
      WriteShadow(filer, "new");
      filer.CleanUp();
      EXPECT_EQ(ReadBytes(Base()->NativePath()), "new");
      EXPECT_EQ(Mode(Base()->NativePath()), mode);
      EXPECT_TRUE(TemporaryIsEmpty());
    }
  }

  // Without an old file, the new one is made as the mask allows.
  fs::remove(Base()->NativePath());
  // With the base removed there is no mode to carry over, so the new file keeps the mask's 0644.
  ShadowFiler first(Base());
  WriteShadow(first, "new");
  first.CleanUp();
  EXPECT_EQ(Mode(Base()->NativePath()), 0644);
}

// In a child process: the machine as a chroot or a sandbox without /proc shows it, an empty
// file system over /proc in a mount namespace of the child's own. Needs root.
bool HideProc() {
  // Marking / private first keeps the tmpfs over /proc from propagating out of the new namespace.
  return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount("tmpfs", "/proc", "tmpfs", 0, "size=64k") == 0;
}

// In a child process: the calls that change an open or a named file's mode fail from here on, as
// where a security policy forbids them.
bool RefuseModeChanges() {
  // Loads the system call number. fchmod jumps 2 ahead and fchmodat 1 ahead, both to the EPERM
  // return; anything else falls through to allow.
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fchmod, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fchmodat, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
  };
  sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  // No-new-privileges must be set before an unprivileged process may install a seccomp filter.
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

TEST_F(ShadowFilerTest, ReplacedFileKeepsItsPermissionsWhereTheyAreHardToSet) {
  FileModeMask mask(022);  // a new file is made 0644
  struct Case { std::string name; bool (*setup)(); bool needsRoot; };
  const Case cases[] = {
      {"without /proc", HideProc, true},
      {"mode changes refused", RefuseModeChanges, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only hiding /proc needs root; the refused-mode case runs either way.
    if (c.needsRoot && ::geteuid() != 0) continue;
    for (bool exchange : {true, false}) {
      SCOPED_TRACE(exchange ? "exchange" : "rename");
      WriteBytes(Base()->NativePath(), "old");
      fs::permissions(Base()->NativePath(), fs::perms(0600));
      // The setup and the save both run in a child, so the namespace or filter never reaches the
      // test process. nullopt means the setup failed.
      std::optional<bool> saved = RunInChild(c.setup, [&] {
        ShadowFilerProbe filer(Base());
        filer.exchangeRefused = !exchange;
        auto stream = BinaryStream::Create(*filer.RefShadowFile(), false);
        if (!stream || !stream->Write("new") || !stream->Close()) return false;
        filer.CleanUp();
        return filer.RefStatus() == ShadowFiler::StatusCleanedUp;
      });
      ASSERT_TRUE(saved.has_value()) << "could not set up the child";
      EXPECT_TRUE(*saved);
      EXPECT_EQ(ReadBytes(Base()->NativePath()), "new");
      EXPECT_EQ(Mode(Base()->NativePath()), 0600);
      EXPECT_TRUE(TemporaryIsEmpty());
    }
  }
  // Runs after the loop, so a non-root run still performs the case it can and is then reported as
  // skipped.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to hide /proc";
}

TEST_F(ShadowFilerTest, CleanUpThatCannotReplaceTheBaseWritesItInPlace) {
  // A read-only folder refuses both the exchange and the rename.
  struct Case { std::string name; int mode; std::string result; std::string type; };
  const Case cases[] = {
      {"writable", 0600, "new", "TEXT"},
      {"read-only", 0400, "old content", ""},  // nothing can take its place
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path base = Base(c.name)->NativePath();
    WriteBytes(base, "old content");
    fs::permissions(base, fs::perms(c.mode));
    ShadowFiler first(Base(c.name));  // makes the temporary folder
    // The base's folder becomes read-only only after the first filer made the temporary folder, so
    // the filer inside can still create its shadow there.
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    // nullopt means no user bound by file permissions was available.
    std::optional<bool> cleaned = RunBoundByPermissions(folder.Path(), [&] {
      ShadowFiler filer(Base(c.name));
      auto stream = BinaryStream::Create(*filer.RefShadowFile(), false);
      if (!stream || !stream->Write("new") || !stream->Close()) return false;
      // The writable case expects this type on the base afterwards; the read-only case expects
      // none.
      if (!filer.RefShadowFile()->SetMacTypeAndCreator("TEXT", "ttxt")) return false;
      filer.CleanUp();
      return filer.RefStatus() == ShadowFiler::StatusCleanedUp;
    });
    // Restored before the skip or any check, so no early exit leaves the folder read-only.
    fs::permissions(folder.Path(), fs::perms::owner_all);
    if (!cleaned) GTEST_SKIP() << "no user whom file permissions bind";
    EXPECT_TRUE(*cleaned);
    EXPECT_EQ(ReadBytes(base), c.result);
    EXPECT_EQ(Mode(base), c.mode);
    EXPECT_EQ(FolderItem(base).MacType(), c.type);
    EXPECT_TRUE(TemporaryIsEmpty());
  }
}

TEST_F(ShadowFilerTest, KilledDuringAReplacementWithoutExchangeLeavesAWholeFile) {
  // The two lengths differ, so a truncated or mixed file fails the check.
  const std::string contents[] = {std::string(30000, 'a'), std::string(20000, 'b')};
  WriteBytes(Base()->NativePath(), contents[0]);
  // Each save gets an index i, and i % 2 alternates the contents, so every save really changes the
  // file. The second lambda checks what a killed save left.
  int kills = KillWhileSaving(
      60, std::chrono::seconds(20),
      [&](uint64_t i) {
        ShadowFilerProbe filer(Base());
        filer.exchangeRefused = true;
        WriteShadow(filer, contents[i % 2]);
        filer.CleanUp();
      },
      [&] {
        std::string now = ReadBytes(Base()->NativePath());
        EXPECT_TRUE(now == contents[0] || now == contents[1]) << now.size() << " bytes";
      });
  // At least one kill must land, or the checks prove nothing.
  EXPECT_GT(kills, 0);
}

}  // namespace
