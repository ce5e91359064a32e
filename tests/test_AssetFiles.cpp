// What lies in place of an asset file cannot stall or exhaust the game: a FIFO (which would
// block an ordinary open until someone writes to it) and a huge sparse file (which would be
// read whole) give no picture, sound or resource file, at once.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "TempFolder.h"
#include "Watchdog.h"
#include "framework/FolderItem.h"
#include "framework/Picture.h"
#include "framework/ResourceFork.h"
#include "framework/Sound.h"

namespace {

using namespace std::chrono_literals;

struct Loader {
  const char* what;
  const char* asset;  // a real asset of this kind, in the resources folder
  std::function<bool(const FolderItem&)> loads;
};

const Loader kLoaders[] = {
    {"picture", "FieldPict1.png", [](const FolderItem& f) { return Picture::Open(f) != nullptr; }},
    {"sound", "MoveSnd1.wav", [](const FolderItem& f) { return Sound::Open(f) != nullptr; }},
    {"resource file", "Zorvane.rsrc", [](const FolderItem& f) { return ResourceFork::Open(f) != nullptr; }},
};

std::filesystem::path Resource(const char* name) {
  return std::filesystem::path(std::getenv("ZORVANE_SOURCE_DIR")) / "resources" / name;
}

class AssetFiles : public ::testing::Test {
 protected:
  std::filesystem::path Fifo(const std::string& name) const {
    const std::filesystem::path path = folder_.Path() / name;
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
  }

  // A file of the given length that holds no data blocks: a real asset's bytes at its start,
  // then a hole.
  std::filesystem::path Sparse(const std::string& name, const char* asset, off_t length) const {
    const std::filesystem::path path = folder_.Path() / name;
    std::filesystem::copy_file(Resource(asset), path);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::ftruncate(fd, length), 0);
    ::close(fd);
    return path;
  }

  TempFolder folder_;
  ScopedRecordingSoundBackend backend_;
};

TEST_F(AssetFiles, RealAssetsStillLoad) {
  for (const Loader& loader : kLoaders) EXPECT_TRUE(loader.loads(FolderItem(Resource(loader.asset)))) << loader.what;
}

TEST_F(AssetFiles, AFifoInPlaceOfAnAssetGivesNothingAndNeverBlocks) {
  Watchdog watchdog("opening a FIFO as an asset", 60s);
  for (const Loader& loader : kLoaders) {
    EXPECT_FALSE(loader.loads(FolderItem(Fifo(std::string("fifo-") + loader.asset)))) << loader.what;
  }
}

TEST_F(AssetFiles, AHugeSparseFileIsRefusedBeforeItIsRead) {
  Watchdog watchdog("opening a huge sparse file as an asset", 60s);
  constexpr off_t k64GiB = off_t{64} << 30;
  for (const Loader& loader : kLoaders) {
    EXPECT_FALSE(loader.loads(FolderItem(Sparse(std::string("huge-") + loader.asset, loader.asset, k64GiB))))
        << loader.what;
  }
}

TEST_F(AssetFiles, AFolderOrADeviceIsNoAsset) {
  Watchdog watchdog("opening a folder or a device as an asset", 60s);
  for (const Loader& loader : kLoaders) {
    EXPECT_FALSE(loader.loads(FolderItem(folder_.Path()))) << loader.what << " from a folder";
    const std::filesystem::path device = folder_.Path() / (std::string("zero-") + loader.asset);
    std::filesystem::create_symlink("/dev/zero", device);
    EXPECT_FALSE(loader.loads(FolderItem(device))) << loader.what << " from a link to /dev/zero";
  }
}

}  // namespace
