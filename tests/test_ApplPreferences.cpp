/*
 * Tests the preference store against real files, where the text on disk is the two-character
 * marker "00" followed by the data. Restore reads the data back only from a file the store takes
 * as its own, and Save writes it either through a shadow file in ".zorvane-tmp" or in place. The
 * part getters and setters address the data by one-based place and leave it unchanged when a write
 * would not fit. A foreign or oversized item at the file's name is left alone, and the store uses
 * the name with "_1" appended. Refused writes, kills in the middle of a save and read-only folders
 * must each leave a whole old or new file.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "KillWhileSaving.h"
#include "TempConfigDir.h"
#include "components/ApplPreferences.h"
#include "framework/FolderItem.h"

namespace {

const std::string kFileName = "Zorvaneの設定";

// lstat measures a link itself, not its target, and gives 0 when nothing is there. A changed inode
// shows the file was replaced by another one; an unchanged inode shows it was rewritten in place.
ino_t Inode(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

class ApplPreferencesTest : public ::testing::Test {
 protected:
  // Every store uses the same name and creator "Vurk", so a new store finds what an earlier one
  // saved.
  static ApplPreferences Store() { return ApplPreferences(kFileName, "Vurk"); }
  fs::path File(const std::string& suffix = "") const { return config.Path() / (kFileName + suffix); }
  // Type "PREF" and creator "Vurk" are the codes that make Restore take the file as the store's
  // own. The ASSERT only leaves this helper on failure, not the test.
  void WriteOwnFile(const fs::path& path, const std::string& bytes) const {
    WriteBytes(path, bytes);
    ASSERT_TRUE(FolderItem(path).SetMacTypeAndCreator("PREF", "Vurk"));
  }
  // The file holds exactly bytes, carries the store's codes, and no shadow file is left over.
  void ExpectStoreFile(const fs::path& path, const std::string& bytes) const {
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_EQ(FolderItem(path).MacType(), "PREF");
    EXPECT_EQ(FolderItem(path).MacCreator(), "Vurk");
    // fs::is_empty throws when the path is missing, so this check also requires the shadow folder
    // to exist.
    EXPECT_TRUE(fs::is_empty(path.parent_path() / ".zorvane-tmp"));
  }

  TempConfigDir config;
};

TEST_F(ApplPreferencesTest, FirstRunWritesTheDefaultsAndAnUnchangedNextRunWritesNothing) {
  ApplPreferences first = Store();
  first.Restore();
  EXPECT_EQ(first.GetData(), "");
  // DefaultData returns true when it lengthened the data: "" becomes "1", and then "1" is extended
  // to "199990".
  EXPECT_TRUE(first.DefaultData("1"));
  EXPECT_EQ(first.GetData(), "1");
  EXPECT_TRUE(first.DefaultData("199990"));
  EXPECT_EQ(first.GetData(), "199990");
  first.Save();
  ExpectStoreFile(File(), "00199990");

  ApplPreferences next = Store();
  next.Restore();
  EXPECT_EQ(next.GetData(), "199990");
  // The restored text already covers both defaults, so neither changes it.
  EXPECT_FALSE(next.DefaultData("1"));
  EXPECT_FALSE(next.DefaultData("199990"));
  ino_t before = Inode(File());
  next.Save();
  EXPECT_EQ(Inode(File()), before);  // not replaced

  // Save mode 1 writes even when nothing changed, and it does so through a new file, so the inode
  // differs.
  next.SetSaveMode(1);
  next.Save();
  EXPECT_NE(Inode(File()), before);  // written even without a change
  ExpectStoreFile(File(), "00199990");

  next.SetSaveMode(0);
  // SetPartData("2", 1) turns "199990" into "299990".
  next.SetPartData("2", 1);
  next.Save();
  next.Save();  // the saved text is still the restored one: written again
  ExpectStoreFile(File(), "00299990");
}

TEST_F(ApplPreferencesTest, FileContentGivesTheDataText) {
  struct Case { std::string file; std::string data; };
  // A file is read as the store's only when it starts with "00". Any other start gives empty data;
  // for example "01199990" gives "".
  const Case cases[] = {
      {"0019999", "19999"},     {"00", ""},         {"0", ""},  {"", ""},
      {"1X199990", ""},         {"01199990", ""},   {"001", "1"},
      {"00199990\n", "199990\n"},  // a line end stays part of the text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteOwnFile(File(), c.file);
    ApplPreferences store = Store();
    store.Restore();
    EXPECT_EQ(store.GetData(), c.data);
  }
}

TEST_F(ApplPreferencesTest, DefaultsFillOnlyTheMissingTail) {
  // "0019999" restores as "19999". The default "1" is not longer than that, so nothing changes,
  // while "199990" adds the sixth character "0".
  WriteOwnFile(File(), "0019999");
  ApplPreferences store = Store();
  store.Restore();
  EXPECT_FALSE(store.DefaultData("1"));
  EXPECT_TRUE(store.DefaultData("199990"));
  EXPECT_EQ(store.GetData(), "199990");

  // Restore replaces the data with the new file's text, and the defaults supply only the tail
  // after "C".
  WriteOwnFile(File(), "00C");
  store.Restore();
  store.DefaultData("1");
  store.DefaultData("199990");
  EXPECT_EQ(store.GetData(), "C99990");
}

TEST_F(ApplPreferencesTest, LineEndIsWrittenBack) {
  WriteOwnFile(File(), "00199990\n");
  ApplPreferences store = Store();
  store.Restore();
  // Place 2 for four characters is "9999" and place 6 is "0". Rewriting places 2 to 5 leaves the
  // trailing line end where it was.
  EXPECT_EQ(store.GetPartInteger(2, 4), 9999);
  EXPECT_EQ(store.GetPartData(6, 1), "0");
  store.SetPartData("0057", 2);
  store.Save();
  ExpectStoreFile(File(), "00100570\n");
}

TEST_F(ApplPreferencesTest, PartAndTailWritesFitOrDoNothing) {
  struct Case { const char* what; std::string data; std::function<void(ApplPreferences&)> write; std::string result; };
  // A part write needs every character to land inside the current text. For example, "1234" at
  // place 4 of the six-character "199990" would reach place 7, so nothing is written. A tail write
  // may start at most one place past the end, and it cuts off whatever followed. Integers are
  // zero-padded to the width and keep only their low digits; with width 12, the expected text
  // shows only the first ten places rewritten. A colour takes six hex characters, so at place 2
  // the text needs seven characters in all.
  const Case cases[] = {
      {"part inside", "199990", [](auto& p) { p.SetPartData("2345", 2); }, "123450"},
      {"part past the end", "199990", [](auto& p) { p.SetPartData("1234", 4); }, "199990"},
      {"empty part past the end", "199990", [](auto& p) { p.SetPartData("", 7); }, "199990"},
      {"part below 1", "199990", [](auto& p) { p.SetPartData("2", 0); }, "199990"},
      {"tail just past the end", "199990", [](auto& p) { p.SetTailData("77", 7); }, "19999077"},
      {"tail further out", "199990", [](auto& p) { p.SetTailData("77", 8); }, "199990"},
      {"tail shrinks", "199990", [](auto& p) { p.SetTailData("", 3); }, "19"},
      {"integer", "199990", [](auto& p) { p.SetPartInteger(42, 2, 4); }, "100420"},
      {"integer keeps the low digits", "199990", [](auto& p) { p.SetPartInteger(123456, 2, 4); }, "134560"},
      {"integer wider than ten", "1234567890123", [](auto& p) { p.SetPartInteger(7, 1, 12); }, "0000000007123"},
      {"boolean", "199990", [](auto& p) { p.SetPartBoolean(false, 1); }, "099990"},
      {"colour", "1999900", [](auto& p) { p.SetPartColor(RGB(16, 32, 5), 2); }, "1102005"},
      {"colour past the end", "199990", [](auto& p) { p.SetPartColor(RGB(1, 2, 3), 2); }, "199990"},
  };
  for (const Case& c : cases) {
    ApplPreferences store = Store();
    store.SetData(c.data);
    c.write(store);
    EXPECT_EQ(store.GetData(), c.result) << c.what;
  }
}

TEST_F(ApplPreferencesTest, PartReadsStopAtTheEnd) {
  ApplPreferences store = Store();
  store.SetData("199990");
  // Reads are clipped at the end: GetPartData(5, 9) yields the last two characters "90", and place
  // 7 of a six-character text yields "".
  EXPECT_EQ(store.GetPartData(6, 1), "0");
  EXPECT_EQ(store.GetPartData(7, 1), "");
  EXPECT_EQ(store.GetPartData(5, 9), "90");
  EXPECT_EQ(store.GetTailData(3), "9990");
  EXPECT_EQ(store.GetPartInteger(2, 4), 9999);
  EXPECT_FALSE(store.GetPartBoolean(6));
  EXPECT_TRUE(store.GetPartBoolean(1));
  EXPECT_TRUE(store.GetPartBoolean(7));  // no byte counts as True
  EXPECT_EQ(store.GetPartColor(2), RGB(0, 0, 0));  // five bytes only

  store.SetData("19999");
  EXPECT_EQ(store.GetPartData(2, 4), "9999");
  EXPECT_EQ(store.GetPartData(6, 1), "");

  // A colour part is read as three two-digit hex pairs, so "ff80a0" gives 255, 128 and 160. The
  // "x" at place 1 lies outside the part.
  store.SetData("xff80a0");
  EXPECT_EQ(store.GetPartColor(2), RGB(255, 128, 160));
  store.SetPartColor(RGB(1, 171, 255), 2);
  EXPECT_EQ(store.GetPartColor(2), RGB(1, 171, 255));
}

TEST_F(ApplPreferencesTest, ForeignItemsAtTheNameAreLeftAlone) {
  struct Case { const char* what; std::function<void(const fs::path&)> make; };
  // Each case puts something at the file's name that the store must not take as its own: wrong
  // codes, no codes, a folder, or a link.
  const Case cases[] = {
      {"other creator", [](const fs::path& p) { WriteBytes(p, "00123"); FolderItem(p).SetMacTypeAndCreator("PREF", "Othr"); }},
      {"other type", [](const fs::path& p) { WriteBytes(p, "00123"); FolderItem(p).SetMacTypeAndCreator("TEXT", "Vurk"); }},
      {"no codes", [](const fs::path& p) { WriteBytes(p, "00123"); }},
      {"folder with the codes", [](const fs::path& p) { fs::create_directory(p); FolderItem(p).SetMacTypeAndCreator("PREF", "Vurk"); }},
      {"link to a file", [](const fs::path& p) { fs::create_symlink("elsewhere", p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempConfigDir fresh;
    fs::path file = fresh.Path() / kFileName;
    c.make(file);
    // symlink_status stops the link from being followed, so only a real file's bytes are
    // remembered; anything else compares as "".
    std::string foreign = fs::is_regular_file(fs::symlink_status(file)) ? ReadBytes(file) : "";
    ApplPreferences store = Store();
    store.Restore();
    EXPECT_EQ(store.GetData(), "");
    store.DefaultData("199990");
    store.Save();
    // With the name taken, the store saves under the name with "_1" appended, and the next Restore
    // finds the data there.
    ExpectStoreFile(fresh.Path() / (kFileName + "_1"), "00199990");
    EXPECT_EQ(fs::is_regular_file(fs::symlink_status(file)) ? ReadBytes(file) : "", foreign);

    ApplPreferences next = Store();
    next.Restore();
    EXPECT_EQ(next.GetData(), "199990");
  }
}

TEST_F(ApplPreferencesTest, ReadingStopsAtTheFirstFreeName) {
  // The plain name holds foreign bytes, "_1" is free, and "_2" holds a file of the store's own.
  // Restore stops at the free "_1" and never reads "_2", and the save leaves "_2" untouched.
  WriteBytes(File(), "foreign");
  WriteOwnFile(File("_2"), "00777777");
  ApplPreferences store = Store();
  store.Restore();
  EXPECT_EQ(store.GetData(), "");
  store.DefaultData("199990");
  store.Save();
  ExpectStoreFile(File("_1"), "00199990");
  EXPECT_EQ(ReadBytes(File("_2")), "00777777");
  EXPECT_EQ(ReadBytes(File()), "foreign");
}

TEST_F(ApplPreferencesTest, WithoutATemporaryFolderTheFileIsWrittenInPlace) {
  WriteBytes(config.Path() / ".zorvane-tmp", "");  // a file holds the folder's name: no shadow files
  ApplPreferences first = Store();
  first.Restore();
  first.DefaultData("199990");
  first.Save();
  EXPECT_EQ(ReadBytes(File()), "00199990");
  EXPECT_EQ(FolderItem(File()).MacCreator(), "Vurk");

  ApplPreferences next = Store();
  next.Restore();
  next.SetPartData("0057", 2);
  ino_t before = Inode(File());
  next.Save();
  EXPECT_EQ(ReadBytes(File()), "00100570");
  EXPECT_EQ(Inode(File()), before);  // the same file, rewritten
  EXPECT_EQ(FolderItem(File()).MacType(), "PREF");
  // The file that holds the shadow folder's name is left as it was.
  EXPECT_TRUE(fs::is_regular_file(config.Path() / ".zorvane-tmp"));

  next.SetData("7");  // shorter: the old tail goes
  next.Save();
  EXPECT_EQ(ReadBytes(File()), "007");
}

TEST_F(ApplPreferencesTest, FileSystemWithoutExtendedAttributesLosesNothing) {
  ScratchMount scratch("ramfs", "mode=0700");
  if (!scratch.Mounted()) GTEST_SKIP() << "mounting a scratch file system is not allowed here";
  // The store's config folder becomes the scratch mount for this scope, as the paths checked below
  // show.
  ConfigHome home(scratch.Path());
  fs::path file = scratch.Path() / kFileName;
  WriteBytes(scratch.Path() / "probe", "");
  // The probe shows that this file system keeps no codes, so nothing but the file's bytes can tell
  // the store's own file from another.
  ASSERT_FALSE(FolderItem(scratch.Path() / "probe").KeepsMacCodes());

  WriteBytes(file, "not ours");  // without codes, the format marker tells the store's own file
  ApplPreferences first = Store();
  first.Restore();
  first.DefaultData("199990");
  first.Save();
  // "not ours" lacks the marker, so it stays as it is and the data goes to "_1".
  EXPECT_EQ(ReadBytes(file), "not ours");
  EXPECT_EQ(ReadBytes(scratch.Path() / (kFileName + "_1")), "00199990");

  ApplPreferences next = Store();
  next.Restore();
  EXPECT_EQ(next.GetData(), "199990");
  next.SetPartData("0057", 2);
  next.Save();
  EXPECT_EQ(ReadBytes(scratch.Path() / (kFileName + "_1")), "00100570");
  EXPECT_TRUE(fs::is_empty(scratch.Path() / ".zorvane-tmp"));
}

// Saves "199990", then a long text while the disk refuses it: the old file must stay whole.
void ExpectRefusedSaveKeepsTheOldFile(const fs::path& file, const std::function<void()>& refuse,
                                      const std::function<void()>& allow) {
  ApplPreferences store(kFileName, "Vurk");
  store.Restore();
  store.DefaultData("199990");
  store.Save();
  ASSERT_EQ(ReadBytes(file), "00199990");

  // refuse() makes the file system reject the write, and the 200000-character text is far too
  // large to get through.
  refuse();
  store.SetData(std::string(200000, '7'));
  // This test checks no result from Save; only the file afterwards shows whether the write failed
  // cleanly.
  store.Save();
  allow();
  EXPECT_EQ(ReadBytes(file), "00199990");
  EXPECT_EQ(FolderItem(file).MacCreator(), "Vurk");
  EXPECT_TRUE(fs::is_empty(file.parent_path() / ".zorvane-tmp"));

  store.Save();  // room again: the same save goes through
  // The 200000 characters plus the two-character marker.
  EXPECT_EQ(ReadBytes(file).size(), 200002u);
}

TEST_F(ApplPreferencesTest, FullDiskKeepsTheOldFile) {
  // With a 256 KiB file system whose remaining space is taken by the filler, the 200002 bytes
  // cannot fit.
  ScratchMount scratch("tmpfs", "size=256k,mode=0700");
  if (!scratch.Mounted()) GTEST_SKIP() << "mounting a scratch file system is not allowed here";
  ConfigHome home(scratch.Path());
  fs::path filler = scratch.Path() / "filler";
  ExpectRefusedSaveKeepsTheOldFile(
      scratch.Path() / kFileName,
      [&] {
        std::ofstream out(filler, std::ios::binary);
        std::string block(4096, 'f');
        // Writes 4 KiB blocks until a write or a flush fails, which leaves the file system full.
        while (out.write(block.data(), block.size()) && out.flush()) {
        }
      },
      [&] { fs::remove(filler); });
}

TEST_F(ApplPreferencesTest, FileSizeLimitKeepsTheOldFile) {
  rlimit saved {};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // Writing past the size limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored, the write fails with an error instead. The old handler is put back at the end.
  auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  ExpectRefusedSaveKeepsTheOldFile(
      File(),
      [&] {
        rlimit small = saved;
        // A limit of 4096 bytes stops the 200002-byte text.
        small.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &small);
      },
      [&] { ::setrlimit(RLIMIT_FSIZE, &saved); });
  ::signal(SIGXFSZ, oldHandler);
}

TEST_F(ApplPreferencesTest, KilledWhileSavingLeavesAWholeOldOrNewFile) {
  // The two texts differ in length and content, so a torn or mixed file cannot pass as either
  // whole one.
  const std::string data[] = {std::string(30000, '1'), std::string(20000, '2')};
  ApplPreferences start = Store();
  start.SetData(data[0]);
  start.Save();
  // Saves alternate between the two texts. After each kill, the check demands one whole text, the
  // store's type code, and no "_1", since a "_1" would mean the file had been taken as foreign.
  int kills = KillWhileSaving(
      60, std::chrono::seconds(20),
      [&](uint64_t i) {
        ApplPreferences store = Store();
        store.SetData(data[i % 2]);
        store.Save();
      },
      [&] {
        std::string now = ReadBytes(File());
        EXPECT_TRUE(now == "00" + data[0] || now == "00" + data[1]) << now.size() << " bytes";
        EXPECT_EQ(FolderItem(File()).MacType(), "PREF");
        EXPECT_FALSE(fs::exists(File("_1")));
      });
  EXPECT_GT(kills, 0);
}

TEST_F(ApplPreferencesTest, KilledAtAnySystemCallOfASaveLeavesTheOldOrTheNewFile) {
  // The save can go three ways: through a shadow file, in place when a file blocks the shadow
  // folder's name, or in place when the folder itself is read-only.
  enum Way { kShadowFile, kInPlace, kReadOnlyFolder };
  struct Case { const char* what; Way way; std::string old; std::string now; };
  const Case cases[] = {
      {"through a shadow file", kShadowFile, "199990", "100570"},
      {"in place", kInPlace, "199990", "100570"},
      {"in place, growing", kInPlace, "1", "199990"},
      // The shadow file is written, but cannot take the file's place.
      {"in place in a read-only folder", kReadOnlyFolder, "199990", "100570"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempConfigDir fresh;
    fs::path file = fresh.Path() / kFileName;
    fs::path temporary = fresh.Path() / ".zorvane-tmp";
    if (c.way == kInPlace) WriteBytes(temporary, "");  // no shadow files: the file is written in place
    WriteOwnFile(file, "00" + c.old);
    ino_t before = Inode(file);
    bool bound = c.way == kReadOnlyFolder;
    std::optional<HandedToBoundUser> handed;
    // The folder is made read-only while the shadow folder stays writable, and the save runs as a
    // user whom permissions bind. Without such a user, the folder is made writable again and the
    // test is skipped.
    if (bound) {
      fs::create_directory(temporary);
      fs::permissions(temporary, fs::perms::owner_all);
      fs::permissions(fresh.Path(), fs::perms::owner_read | fs::perms::owner_exec);
      if (!RunBoundByPermissions(fresh.Path(), [] { return true; })) {
        fs::permissions(fresh.Path(), fs::perms::owner_all);
        GTEST_SKIP() << "no user whom file permissions bind";
      }
      handed.emplace(fresh.Path());
    }
    int kills = KillAtEverySystemCall(
        [&] {
          // If the child cannot take on the bound user, it skips the save.
          if (bound && !BecomeBoundByPermissions()) return;
          ApplPreferences store = Store();
          store.SetData(c.now);
          store.Save();
        },
        [&] {
          std::string bytes = ReadBytes(file);
          ASSERT_TRUE(bytes == "00" + c.old || bytes == "00" + c.now) << "'" << bytes << "'";
          ASSERT_EQ(FolderItem(file).MacCreator(), "Vurk");
          // A killed save's shadow file stays, and the next save would pass over its name: gone
          // here, so that every run makes the same system calls.
          std::error_code ec;
          for (const fs::directory_entry& entry : fs::directory_iterator(temporary, ec))
            fs::remove(entry.path());
        });
    handed.reset();
    fs::permissions(fresh.Path(), fs::perms::owner_all);
    // A negative count means tracing the child was refused.
    if (kills < 0) GTEST_SKIP() << "this machine does not let a test trace its child process";
    EXPECT_GT(kills, 0);
    EXPECT_EQ(ReadBytes(file), "00" + c.now);  // the run that was not killed
    // Only the shadow-file way replaces the file; the other two rewrite it, so its inode must
    // stay.
    if (c.way != kShadowFile) {
      EXPECT_EQ(Inode(file), before);
    }
  }
}

TEST_F(ApplPreferencesTest, ConfigHomeThatIsNoFolderIsLeftAlone) {
  // A plain file and a link to one each stand where the config folder should be. The store keeps
  // its data in memory, changes neither the file's bytes nor its mode, and adds no entry beside
  // them.
  for (bool link : {false, true}) {
    SCOPED_TRACE(link ? "link to a file" : "file");
    TempFolder scratch;
    fs::path file = scratch.Path() / "settings";
    WriteBytes(file, "someone's own");
    fs::permissions(file, fs::perms(0640));
    fs::path home = file;
    if (link) fs::create_symlink(file, home = scratch.Path() / "link");
    ConfigHome config(home);
    ApplPreferences store = Store();
    store.Restore();
    store.DefaultData("199990");
    store.Save();
    EXPECT_EQ(store.GetData(), "199990");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
    EXPECT_EQ(ReadBytes(file), "someone's own");
    // One entry for the file, or two with the link.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.Path()), {}), link ? 2 : 1);
  }

  // A missing folder is made, private to the user.
  TempFolder scratch;
  // The config folder lies two levels below an existing folder that does not contain them; Save
  // makes the missing folders, the last one with mode 0700.
  ConfigHome config(scratch.Path() / "home" / "config");
  ApplPreferences store = Store();
  store.Restore();
  store.DefaultData("199990");
  store.Save();
  EXPECT_EQ(fs::status(scratch.Path() / "home" / "config").permissions(), fs::perms::owner_all);
  EXPECT_EQ(ReadBytes(scratch.Path() / "home" / "config" / kFileName), "00199990");
}

TEST_F(ApplPreferencesTest, FileTooLargeToBeOursIsLeftAloneAsAForeignOne) {
  const std::string longData(200000, '7');  // far more than any settings hold, and still ours
  WriteOwnFile(File(), "00" + longData);
  ApplPreferences store = Store();
  store.Restore();
  EXPECT_EQ(store.GetData(), longData);

  // 64 shifted left by 30, that is 64 GiB.
  constexpr uintmax_t kHuge = uintmax_t{64} << 30;
  fs::resize_file(File(), kHuge);  // sparse: it takes no room on the disk
  // At this size the file counts as foreign: the data is empty, and the save goes to "_1", leaving
  // the big file's size and codes as they were.
  store.Restore();
  EXPECT_EQ(store.GetData(), "");
  store.DefaultData("199990");
  store.Save();
  ExpectStoreFile(File("_1"), "00199990");
  EXPECT_EQ(fs::file_size(File()), kHuge);
  EXPECT_EQ(FolderItem(File()).MacCreator(), "Vurk");

  ApplPreferences next = Store();
  next.Restore();
  EXPECT_EQ(next.GetData(), "199990");
}

TEST_F(ApplPreferencesTest, SaveKeepsTheFilesPermissions) {
  FileModeMask mask(022);  // a new file is made 0644
  ApplPreferences store = Store();
  store.Restore();
  store.DefaultData("199990");
  store.Save();
  EXPECT_EQ(Mode(File()), 0644);  // a first save

  int32_t value = 0;
  for (int mode : {0600, 0640, 0664}) {
    SCOPED_TRACE(testing::Message() << std::oct << mode);
    fs::permissions(File(), fs::perms(mode));
    // The value goes into places 2 to 5 zero-padded, so value 1 gives the file "00100010".
    store.SetPartInteger(++value, 2, 4);
    store.Save();
    ExpectStoreFile(File(), "001000" + std::to_string(value) + "0");
    // Each save keeps the mode that was set just before it.
    EXPECT_EQ(Mode(File()), mode);
  }
}

TEST_F(ApplPreferencesTest, SaveThatCannotReplaceTheFileWritesItInPlace) {
  // A read-only folder refuses the shadow file's exchange and rename: the file is written in
  // place where it allows that, and no shadow file is left behind either way.
  struct Case { const char* what; int mode; std::string result; };
  const Case cases[] = {
      {"writable file", 0600, "00100570"},
      {"read-only file", 0400, "00199990"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempConfigDir fresh;
    fs::path file = fresh.Path() / kFileName;
    fs::path temporary = fresh.Path() / ".zorvane-tmp";
    // The leftover holds data that differs from the file, so a shadow file wrongly moved into
    // place would show in the result.
    const std::string leftover = kFileName + "000001";  // from a save that was killed
    WriteOwnFile(file, "00199990");
    fs::permissions(file, fs::perms(c.mode));
    fs::create_directory(temporary);
    fs::permissions(temporary, fs::perms::owner_all);
    WriteBytes(temporary / leftover, "00100570");
    // The names are sorted, so the check does not depend on directory order.
    auto leftInTemporary = [&] {
      std::vector<std::string> names;
      for (const fs::directory_entry& entry : fs::directory_iterator(temporary))
        names.push_back(entry.path().filename());
      std::sort(names.begin(), names.end());
      return names;
    };

    // The folder now refuses new names and renames, while the shadow folder stays writable.
    fs::permissions(fresh.Path(), fs::perms::owner_read | fs::perms::owner_exec);  // read-only
    // Two runs, like two quits, so the second must cope with whatever the first left. No value
    // comes back when there is no user whom permissions bind.
    std::optional<bool> ran = RunBoundByPermissions(fresh.Path(), [&] {
      for (int quit = 0; quit < 2; ++quit) {
        ApplPreferences store = Store();
        store.Restore();
        store.SetPartData("0057", 2);
        store.Save();
      }
      return true;
    });
    fs::permissions(fresh.Path(), fs::perms::owner_all);
    if (!ran) GTEST_SKIP() << "no user whom file permissions bind";
    EXPECT_TRUE(*ran);
    EXPECT_EQ(ReadBytes(file), c.result);
    EXPECT_EQ(Mode(file), c.mode);
    EXPECT_EQ(FolderItem(file).MacCreator(), "Vurk");
    // Either way, the shadow folder holds only the leftover, so no new shadow file stays behind.
    EXPECT_EQ(leftInTemporary(), std::vector<std::string>{leftover});

    // Writable again: the save passes over the leftover's name and goes through.
    fs::permissions(file, fs::perms(0600));
    ApplPreferences store = Store();
    store.Restore();
    store.SetPartData("0042", 2);
    store.Save();
    EXPECT_EQ(ReadBytes(file), "00100420");
    // The leftover is still there, so the save used another name for its shadow file.
    EXPECT_EQ(leftInTemporary(), std::vector<std::string>{leftover});
  }
}

TEST_F(ApplPreferencesTest, RandomFileContentsNeverCrashRestore) {
  // A fixed seed makes every run try the same 500 contents.
  std::mt19937 random(20111204);
  for (int round = 0; round < 500; ++round) {
    std::string bytes(std::uniform_int_distribution<size_t>(0, 40)(random), '\0');
    for (char& b : bytes) b = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
    // Even rounds start with "00", so Restore also parses random data instead of only rejecting
    // it.
    if (round % 2 == 0) bytes.replace(0, std::min<size_t>(2, bytes.size()), "00");
    WriteOwnFile(File(), bytes);
    ApplPreferences store = Store();
    store.Restore();
    // The same rule as in the file-content cases: at least three bytes starting with the "00"
    // marker give the rest, and anything else gives "".
    std::string expected = bytes.size() >= 3 && bytes.compare(0, 2, "00") == 0 ? bytes.substr(2) : "";
    ASSERT_EQ(store.GetData(), expected);
    // The results are ignored: these reads only must not crash on any text.
    store.GetPartInteger(2, 4);
    store.GetPartColor(1);
  }
}

}  // namespace
