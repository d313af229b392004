// One Tillview on a shop folder: the lock file's flock turns a second one away, naming the process
// that holds it; the kernel lets the lock go when its holder is killed; a link or a pipe planted in
// the lock file's place is refused, never followed or waited on.
#include "cli/shop_lock.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "shop_folder.h"

namespace tillview::testing {
namespace {

std::string AlreadyRunning(pid_t holder) {
  return "Tillview is already running on this shop folder (process " + std::to_string(holder) + ")";
}

TEST(ShopFolderLock, TurnsASecondAwayNamingTheHolderAndIsFreeOnceItEnds) {
  ShopFolder shop;
  {
    const ShopFolderLock first(shop.Path());
    ASSERT_EQ(first.Refusal(), "");
    EXPECT_EQ(ShopFolderHolder(shop.Path()), getpid());
    // The way back from a process that holds the register's port to its shop's panel.
    EXPECT_EQ(ShopFolderOf(getpid()), std::filesystem::canonical(shop.Path()));
    const ShopFolderLock second(shop.Path());
    EXPECT_EQ(second.Refusal(), AlreadyRunning(getpid()));
  }
  EXPECT_EQ(ShopFolderOf(getpid()), std::nullopt);
  const ShopFolderLock again(shop.Path());
  EXPECT_EQ(again.Refusal(), "") << "the lock outlived its holder";
}

// A Tillview killed outright leaves its lock file, but not its lock.
TEST(ShopFolderLock, AHolderKilledOutrightLeavesNoLockBehind) {
  ShopFolder shop;
  int held[2];
  ASSERT_EQ(pipe(held), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const ShopFolderLock lock(shop.Path());
    const char word = lock.Refusal().empty() ? 'y' : 'n';
    [[maybe_unused]] const ssize_t written = write(held[1], &word, 1);
    pause();
    _exit(0);
  }
  char word = 0;
  ASSERT_EQ(read(held[0], &word, 1), 1);
  ASSERT_EQ(word, 'y');
  {
    const ShopFolderLock second(shop.Path());
    EXPECT_EQ(second.Refusal(), AlreadyRunning(holder));
  }
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  close(held[0]);
  close(held[1]);
  const ShopFolderLock after(shop.Path());
  EXPECT_EQ(after.Refusal(), "");
  EXPECT_EQ(ShopFolderHolder(shop.Path()), getpid());
}

struct PlantedCase {
  const char* name;
  void (*plant)(const std::filesystem::path& lockFile, const std::filesystem::path& elsewhere);
  const char* refusal;  // the end of the words
};

class PlantedLockFile : public ::testing::TestWithParam<PlantedCase> {};

TEST_P(PlantedLockFile, IsRefusedAndLeftAsItIs) {
  ShopFolder shop;
  const std::filesystem::path elsewhere = shop.Path() / "someone-elses-file";
  std::ofstream(elsewhere) << "theirs\n";
  const std::filesystem::path lockFile = shop.Path() / kShopLockFileName;
  GetParam().plant(lockFile, elsewhere);

  const ShopFolderLock lock(shop.Path());
  EXPECT_TRUE(lock.Refusal().ends_with(GetParam().refusal)) << lock.Refusal();
  std::ifstream in(elsewhere);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "theirs\n");
}

INSTANTIATE_TEST_SUITE_P(
    Plants, PlantedLockFile,
    ::testing::Values(PlantedCase{"SymbolicLink",
                                  [](const std::filesystem::path& lockFile,
                                     const std::filesystem::path& elsewhere) {
                                    std::filesystem::create_symlink(elsewhere, lockFile);
                                  },
                                  "is a symbolic link, which Tillview does not follow"},
                      PlantedCase{
                          "NamedPipe",
                          [](const std::filesystem::path& lockFile, const std::filesystem::path&) {
                            mkfifo(lockFile.c_str(), 0600);
                          },
                          "is not a regular file"}),
    [](const ::testing::TestParamInfo<PlantedCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tillview::testing
