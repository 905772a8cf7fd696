/*
 * Checks the folders a process may use for private temporary files, and the cursor setting. The
 * PrivateTemp tests work in a scratch folder made before each test and removed after it, and steer
 * the lookup through TMPDIR, which ScopedEnv changes and puts back. They cover a usable TMPDIR, a
 * linked one, an unset one and folders with open permissions. The last test drives the cursor back
 * end, which is process-wide state and is detached again at the end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/session/cursors.h"
#include "platform/session/private_temp.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    had_ = std::getenv(name) != nullptr;
    if (value != nullptr) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  // Tells a variable that was unset from one that was set but empty; old_ is empty in both cases.
  bool had_ = false;
};

class PrivateTemp : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folder.
    base = fs::temp_directory_path() / ("kobu-private-test-" + std::to_string(getpid()));
    fs::create_directories(base);
  }
  void TearDown() override { fs::remove_all(base); }
  fs::path base;
};

TEST_F(PrivateTemp, TmpdirIsUsedWithATrailingSlash) {
  ScopedEnv env("TMPDIR", base.c_str());
  EXPECT_EQ(platform::private_temp_folder(), base.string() + "/");
}

TEST_F(PrivateTemp, ALinkedTmpdirIsRefused) {
  const fs::path link = base / "link";
  fs::create_directory_symlink(base, link);
  ScopedEnv env("TMPDIR", link.c_str());
  EXPECT_EQ(platform::private_temp_folder(), "");
}

TEST_F(PrivateTemp, FoldersAreMadeClosedAndOpenOnesAreNotPrivate) {
  const fs::path made = base / "own";
  ASSERT_TRUE(platform::ensure_private_folder(made.string()));
  struct stat st {};
  ASSERT_EQ(lstat(made.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  const fs::path open = base / "open";
  fs::create_directory(open);
  // The mode is set outright because the one create_directory gives depends on the umask.
  chmod(open.c_str(), 0755);
  EXPECT_FALSE(platform::ensure_private_folder(open.string()));
  const fs::path link = base / "to-own";
  fs::create_directory_symlink(made, link);
  EXPECT_FALSE(platform::is_private_folder(link.string()));
}

TEST_F(PrivateTemp, WithoutTmpdirAUserFolderOfTheSystemTemporaryFolder) {
  ScopedEnv env("TMPDIR", nullptr);
  const std::string folder = platform::private_temp_folder();
  EXPECT_EQ(folder, "/tmp/kobu-" + std::to_string(getuid()) + "/");
  EXPECT_TRUE(platform::is_private_folder(folder.substr(0, folder.size() - 1)));
}

// Test programs run side by side; the program's per-user work folder would
// let one read the layouts and downloads another wrote.
TEST(TestProgramTemp, EachTestProgramKeepsItsWorkFilesInAFreshFolderOfItsOwn) {
  // The folder ends in a slash, so parent_path() merely drops that slash and filename() then
  // yields the last folder name.
  const fs::path folder = fs::path(platform::private_temp_folder()).parent_path();
  EXPECT_EQ(folder.filename().string().rfind("kobu-tests-", 0), 0u) << folder;
}

TEST(Cursors, SettingReturnsThePreviousShapeAndTellsTheBackEnd) {
  platform::CursorShape seen = platform::CursorShape::arrow;
  platform::set_cursor_backend([&seen](platform::CursorShape s) { seen = s; });
  // Gives a known starting shape, whatever ran before.
  platform::set_cursor(platform::CursorShape::arrow);
  EXPECT_EQ(platform::set_cursor(platform::CursorShape::wait), platform::CursorShape::arrow);
  EXPECT_EQ(seen, platform::CursorShape::wait);
  EXPECT_EQ(platform::current_cursor(), platform::CursorShape::wait);
  // The back end holds a reference to the local seen, so it must go before the test returns.
  platform::set_cursor_backend(nullptr);
  platform::set_cursor(platform::CursorShape::arrow);
}

}  // namespace
