/*
 * Tests SoundPlayer's queue, priority mode, quiet-interval "sacrifice" sound, volume steps and
 * save codes through a recording backend and a clock the fixture sets by hand. A test pushes or
 * plays sounds, then calls TickAt, which sets the clock, runs one PlayQueue tick and reads back
 * the names the backend recorded as played. S opens each name once per test, so a repeated name
 * reuses the same Sound object. The fixture's constructor replaces the microseconds source, and
 * its destructor resets it to nullptr.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>

#include "SoundTestSupport.h"
#include "components/SoundPlayer.h"

namespace {

using Names = std::vector<std::string>;

// A player with sounds named by letter, a recording backend and a clock the test moves by hand.
class SoundPlayerTest : public ::testing::Test {
 protected:
  // The player reads time through this source, so each tick sees exactly now_ and the sacrifice
  // intervals do not depend on the wall clock.
  SoundPlayerTest() { SetMicrosecondsSource([this] { return now_; }); }
  ~SoundPlayerTest() override { SetMicrosecondsSource(nullptr); }

  // The sound of that name, opened once per test.
  std::shared_ptr<Sound> S(const std::string& name) {
    // Taking a reference into the map stores the opened sound in place, so later calls with this
    // name return the same object.
    std::shared_ptr<Sound>& sound = sounds_[name];
    if (!sound) {
      const std::filesystem::path path = dir_.filePath(QString::fromStdString(name + ".wav")).toStdString();
      WriteWav(path, Tone(440, 0.01, 0.5));
      // When opening fails, the entry stays null and the next call with this name tries again.
      sound = Sound::Open(FolderItem(path));
    }
    return sound;
  }

  // The names of the sounds played since the last call.
  Names TakePlayed() {
    Names names;
    // Drops the last four characters, the ".wav" that S gives every file, so "move.wav" reads as
    // "move".
    for (const std::string& file : backend_->PlayedNames()) names.push_back(file.substr(0, file.size() - 4));
    // Clearing the record makes each call report only the plays since the previous call.
    backend_->ClearPlays();
    return names;
  }

  // Moves the clock to `seconds`, runs one tick and tells what it played.
  Names TickAt(double seconds) {
    // Seconds become microseconds: TickAt(1000.6) sets now_ to 1,000,600,000.
    now_ = seconds * 1e6;
    player_.PlayQueue();
    return TakePlayed();
  }

  QTemporaryDir dir_;
  ScopedRecordingSoundBackend backend_;
  std::map<std::string, std::shared_ptr<Sound>> sounds_;
  double now_ = 1000e6;
  // Declared after backend_ and sounds_, so it is destroyed before them.
  SoundPlayer player_;
};

TEST_F(SoundPlayerTest, TickPlaysTheQueueByPriorityThenPushOrder) {
  struct Case { std::vector<std::pair<const char*, int32_t>> pushes; Names played; };
  const Case cases[] = {
      {{{"a", 5}, {"b", 6}, {"c", 5}, {"d", 6}}, {"b", "d", "a", "c"}},
      {{{"a", 1}, {"b", 2}, {"c", 3}}, {"c", "b", "a"}},
      {{{"a", 3}, {"b", 3}, {"c", 3}}, {"a", "b", "c"}},
      {{{"a", 9}, {"b", 1}, {"c", 5}, {"d", 9}, {"e", 1}}, {"a", "d", "c", "b", "e"}},
      {{{"a", 5}}, {"a"}},
  };
  for (const Case& c : cases) {
    for (const auto& [name, priority] : c.pushes) player_.PushQueue(S(name), priority);
    // In the first case, b and d (priority 6) come before a and c (priority 5), and each pair
    // keeps its push order.
    EXPECT_EQ(TickAt(1000), c.played);
    EXPECT_EQ(TickAt(1000), Names{}) << "a tick leaves the queue empty";
  }
}

TEST_F(SoundPlayerTest, FullQueueDropsFurtherPushesWhateverTheirPriority) {
  Names sixteen;
  for (int i = 0; i < 16; ++i) {
    sixteen.push_back("q" + std::to_string(i));
    player_.PushQueue(S(sixteen.back()), 1);
  }
  player_.PushQueue(S("urgent"), 9);
  // The first sixteen pushes fill the queue, so the priority 9 push is dropped and q0 to q15 play
  // in push order.
  EXPECT_EQ(TickAt(1000), sixteen);

  player_.PushQueue(S("urgent"), 9);
  EXPECT_EQ(TickAt(1000), Names{"urgent"}) << "the emptied queue takes pushes again";
}

TEST_F(SoundPlayerTest, BadPushesChangeNothing) {
  player_.PushQueue(S("a"), 5);
  player_.PushQueue(nullptr, 7);
  player_.PushQueue(S("zero"), 0);
  player_.PushQueue(S("negative"), -1);
  player_.PushQueue(S("b"), 5);
  // The null sound and the pushes at priority 0 and -1 are ignored, so only a and b play, in push
  // order.
  EXPECT_EQ(TickAt(1000), (Names{"a", "b"}));
}

TEST_F(SoundPlayerTest, PriorityModeSpreadsMiddlePrioritiesOverLaterTicks) {
  player_.SetPriorityMode(true);
  struct Case { std::vector<std::pair<const char*, int32_t>> pushes; std::vector<Names> ticks; };
  const Case cases[] = {
      // Above 6 plays now, below 4 is dropped, 4 to 6 waits and plays as the next entry 0.
      {{{"p3", 3}, {"p5", 5}, {"p8", 8}, {"p1", 1}, {"p4", 4}, {"p7", 7}}, {{"p8", "p7"}, {"p5"}, {"p4"}, {}}},
      // Entry 0 plays whatever its priority.
      {{{"p1", 1}, {"p2", 2}}, {{"p2"}, {}}},
      {{{"p6", 6}, {"p5", 5}, {"p4", 4}}, {{"p6"}, {"p5"}, {"p4"}, {}}},
  };
  for (const Case& c : cases) {
    for (const auto& [name, priority] : c.pushes) player_.PushQueue(S(name), priority);
    // Each case ends with an empty tick, which checks that nothing waits over into the next case.
    for (size_t t = 0; t < c.ticks.size(); ++t) EXPECT_EQ(TickAt(1000), c.ticks[t]) << "tick " << t + 1;
  }
}

TEST_F(SoundPlayerTest, SacrificePlaysAtEmptyTicksAfterTheQuietInterval) {
  player_.SetSacrifice(S("silence"), 5);
  // Nothing has played since creation, so the first empty tick plays it at once.
  EXPECT_EQ(TickAt(1000.0), Names{"silence"});
  // With interval 5, the tick at 1000.5 is exactly 0.5 s after the sacrifice at 1000.0 and stays
  // quiet; 1000.6 is past that interval.
  for (double t : {1000.1, 1000.2, 1000.3, 1000.4, 1000.5}) EXPECT_EQ(TickAt(t), Names{}) << t;
  EXPECT_EQ(TickAt(1000.6), Names{"silence"}) << "more than half a second after the last one";

  // A queued sound restarts the quiet interval, and a tick that finds sounds queued plays no sacrifice.
  player_.PushQueue(S("move"), 5);
  EXPECT_EQ(TickAt(1000.9), Names{"move"});
  // 1001.4 is 0.5 s after "move" played at 1000.9, so the sacrifice waits until 1001.5.
  EXPECT_EQ(TickAt(1001.4), Names{});
  EXPECT_EQ(TickAt(1001.5), Names{"silence"});

  // So does a sound played at once.
  now_ = 1001.8e6;
  player_.Play(S("sample"));
  TakePlayed();
  EXPECT_EQ(TickAt(1002.3), Names{});
  EXPECT_EQ(TickAt(1002.4), Names{"silence"});
}

TEST_F(SoundPlayerTest, SacrificeIntervalOfZeroOrLessPlaysAtEveryEmptyTick) {
  player_.SetSacrifice(S("silence"), 0);
  EXPECT_EQ(TickAt(1000.0), Names{"silence"});
  EXPECT_EQ(TickAt(1000.0), Names{}) << "interval 0 waits for the clock to move";
  EXPECT_EQ(TickAt(1000.1), Names{"silence"});

  player_.SetSacrifice(S("silence"), -3);
  // A negative interval plays the sacrifice again even when the clock has not moved.
  EXPECT_EQ(TickAt(1000.1), Names{"silence"});
  EXPECT_EQ(TickAt(1000.1), Names{"silence"});

  player_.SetSacrifice(nullptr, 0);
  EXPECT_EQ(TickAt(1005.0), Names{}) << "no sacrifice sound switches it off";
}

TEST_F(SoundPlayerTest, MuteEmptiesTheQueueSilentlyAndKeepsTheLastPlayTime) {
  player_.SetSacrifice(S("silence"), 5);
  player_.PushQueue(S("early"), 5);
  EXPECT_EQ(TickAt(1000.0), Names{"early"});

  // Step 9 is volume 0, so the ticks below empty the queue and Play starts nothing.
  player_.SetVolume(9);
  player_.PushQueue(S("a"), 5);
  player_.PushQueue(S("b"), 6);
  EXPECT_EQ(TickAt(1000.1), Names{});
  player_.Play(S("c"));
  for (double t : {1000.2, 1000.7, 1000.8}) EXPECT_EQ(TickAt(t), Names{}) << t;

  player_.SetVolume(0);
  // The last play time is still 1000.0 from "early", because the muted ticks and Play did not move
  // it, so 0.9 s have passed and the sacrifice plays.
  EXPECT_EQ(TickAt(1000.9), Names{"silence"}) << "the muted ticks emptied the queue and started nothing";
}

TEST_F(SoundPlayerTest, VolumeStepsSetTheVolumeTheCheckMarkAndTheCode) {
  struct Case { int32_t step; int32_t index; int32_t volume; const char* code; };
  const Case cases[] = {
      {0, 0, 100, "A"}, {1, 1, 70, "B"}, {2, 2, 50, "C"}, {3, 3, 35, "D"}, {4, 4, 25, "E"},
      {5, 5, 17, "F"},  {6, 6, 12, "G"}, {7, 7, 8, "H"},  {8, 8, 6, "I"},
      {9, 9, 0, "0"},   {-1, 9, 0, "0"}, {12, 9, 0, "0"},
  };
  for (const Case& c : cases) {
    // Steps outside 0 to 8, such as -1 and 12, land on index 9 with volume 0 and code "0".
    player_.SetVolume(c.step);
    EXPECT_EQ(player_.RefVolume(), c.index) << "step " << c.step;
    EXPECT_EQ(player_.RefEnable(), c.volume > 0) << "step " << c.step;
    EXPECT_EQ(player_.SaveData(), c.code) << "step " << c.step;
    player_.Play(S("sample"));
    if (c.volume > 0) {
      ASSERT_EQ(backend_->Plays().size(), 1u) << "step " << c.step;
      // The backend receives Volume / 100: step 3 gives 35, which becomes 0.35.
      EXPECT_DOUBLE_EQ(backend_->Plays()[0].volume, c.volume / 100.0) << "step " << c.step;
      EXPECT_EQ(S("sample")->Volume, c.volume) << "step " << c.step;
    }
    EXPECT_EQ(TakePlayed().size(), c.volume > 0 ? 1u : 0u) << "step " << c.step;
  }
}

TEST_F(SoundPlayerTest, RestoreDataReadsTheCodesAndFallsBackToFullVolume) {
  struct Case { const char* data; int32_t step; };
  const Case cases[] = {
      {"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}, {"E", 4}, {"F", 5}, {"G", 6}, {"H", 7}, {"I", 8}, {"0", 9},
      {"c", 0}, {"1", 0}, {"", 0}, {"J", 0}, {"9", 0}, {"CC", 0}, {"0 ", 0}, {"?", 0},
  };
  for (const Case& c : cases) {
    // Setting step 5 first means a code that falls back can be seen moving to step 0 rather than
    // just staying where it was.
    player_.SetVolume(5);
    player_.RestoreData(c.data);
    EXPECT_EQ(player_.RefVolume(), c.step) << '"' << c.data << '"';
  }
  // Each step's saved code restores that same step, even after the volume was changed in between.
  for (int32_t step = 0; step <= 9; ++step) {
    player_.SetVolume(step);
    const std::string code = player_.SaveData();
    player_.SetVolume(4);
    player_.RestoreData(code);
    EXPECT_EQ(player_.RefVolume(), step) << "code " << code;
  }
}

TEST_F(SoundPlayerTest, SetEnableSwitchesBetweenFullVolumeAndSilence) {
  player_.SetVolume(5);
  player_.SetEnable(false);
  EXPECT_FALSE(player_.RefEnable());
  // Disabling reports index 99, while SaveData still gives "0".
  EXPECT_EQ(player_.RefVolume(), 99);
  EXPECT_EQ(player_.SaveData(), "0");
  player_.Play(S("a"));
  EXPECT_EQ(TakePlayed(), Names{});

  player_.SetEnable(true);
  // Enabling goes to step 0, full volume, and does not return to the earlier step 5.
  EXPECT_EQ(player_.RefVolume(), 0);
  player_.Play(S("a"));
  ASSERT_EQ(backend_->Plays().size(), 1u);
  EXPECT_DOUBLE_EQ(backend_->Plays()[0].volume, 1.0);
}

TEST_F(SoundPlayerTest, PlayWithoutASoundDoesNothing) {
  // A sound whose file failed to load arrives as nil; the game must go on without it.
  player_.SetSacrifice(S("silence"), 5);
  EXPECT_EQ(TickAt(1000.0), Names{"silence"});
  now_ = 1000.4e6;
  EXPECT_NO_THROW(player_.Play(nullptr));
  // The nil play at 1000.4 did not restart the interval, so 1000.6 is 0.6 s after the sacrifice at
  // 1000.0.
  EXPECT_EQ(TickAt(1000.6), Names{"silence"}) << "a nil play starts nothing, so the quiet interval goes on";
}

TEST_F(SoundPlayerTest, GivesItsVersion) { EXPECT_EQ(player_.VersionInfo(), "2012-05-19,1"); }

}  // namespace
