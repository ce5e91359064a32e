// With no pictures, sounds or cursors at all the game still starts, plays and keeps its records.
// (Its own program: the asset caches live for the whole process.)
#include "MainWindowFixture.h"
#include "TempFolder.h"
#include "framework/Dispatch.h"

namespace {
class WithoutAssets : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    SetApplicationBundleResourcesOverride(empty.Path());
    SetUnhandledErrorHandler([this](const std::exception& error) { errors.push_back(error.what()); });
  }
  void TearDown() override {
    SetUnhandledErrorHandler(nullptr);
    MainWindowTest::TearDown();
  }
  TempFolder empty;
  std::vector<std::string> errors;
};
}  // namespace

TEST_F(WithoutAssets, TheGameStartsPlaysAndSolves) {
  Open();
  Tick(3);
  EXPECT_EQ(Buttons(), "+-+");
  StartKnownGame();
  Play(Solve());
  EXPECT_TRUE(Board().IsOperationAvail());
  EXPECT_EQ(ShortRecord(), 2);
  EXPECT_EQ(Data(), "100020");
  EXPECT_TRUE(errors.empty()) << errors.front();
}
