#include "platform/path_map.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using test_support::TempDir;

class PathMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("parts/a.fig", "a");
    dir.write("models/house.fig", "h");
    dir.write("\xE9\x83\xA8\xE5\x93\x81/\xE3\x82\xBD\xE3\x83\x95\xE3\x82\xA1.fig", "s");  // 部品/ソファ.fig
    dir.write("share/data/x.fig", "x");
  }
  TempDir dir;
  platform::PathMap map;
};

TEST_F(PathMapTest, RelativeWindowsPathFindsFileWithoutRegardToCase) {
  const auto found = map.find_existing("..\\Parts\\A.FIG", dir.path() / "models");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, dir.path() / "parts" / "a.fig");
}

TEST_F(PathMapTest, ShiftJisNameFindsItsUtf8File) {
  // "部品\\ソファ.fig": the second byte of ソ (0x83 0x5C) is a backslash.
  const auto found = map.find_existing("\x95\x94\x95\x69\\\x83\x5C\x83\x74\x83\x40.fig", dir.path());
  ASSERT_TRUE(found);
  EXPECT_EQ(found->filename().string(), "\xE3\x82\xBD\xE3\x83\x95\xE3\x82\xA1.fig");
}

TEST_F(PathMapTest, RootsResolveOnlyThroughTheTable) {
  EXPECT_FALSE(map.find_existing("C:\\x.fig", dir.path()));
  EXPECT_FALSE(map.find_existing("\\\\srv\\share\\data\\x.fig", dir.path()));
  map.map_drive('c', dir.path() / "share");
  map.map_unc("\\\\SRV\\Share", dir.path() / "share");
  for (const char* stored : {"C:\\data\\x.fig", "c:/DATA/X.FIG", "\\\\srv\\share\\data\\x.fig",
                             "file:///C:/data/x.fig", "file://srv/share/data/x.fig", "file:C:\\data\\x%2Efig",
                             "\\\\?\\C:\\data\\x.fig", "\\\\?\\unc\\srv\\share\\data\\x.fig",
                             "\\\\.\\C:\\data\\x.fig", "//./UNC/srv/share/data/x.fig"}) {
    const auto found = map.find_existing(stored, "/nonexistent");
    ASSERT_TRUE(found) << stored;
    EXPECT_EQ(*found, dir.path() / "share" / "data" / "x.fig") << stored;
  }
  EXPECT_FALSE(map.find_existing("D:\\data\\x.fig", dir.path()));
  EXPECT_FALSE(map.find_existing("\\\\?\\D:\\data\\x.fig", dir.path()));
  // Behind a prefix only a drive or a share names a file; a "file:" name
  // holds a path, not another "file:" name.
  dir.write("file:y.fig", "");
  for (const char* stored : {"\\\\.\\share\\data\\x.fig", "\\\\?\\share\\data\\x.fig", "file:file:y.fig"})
    EXPECT_FALSE(map.find_existing(stored, dir.path())) << stored;
  // A "file:" name of a host path names it from the host's root.
  EXPECT_EQ(map.find_existing("file://" + (dir.path() / "share/data/x.fig").string(), "/nonexistent"),
            dir.path() / "share" / "data" / "x.fig");
  map.clear();
  EXPECT_FALSE(map.find_existing("C:\\data\\x.fig", dir.path()));
}

TEST_F(PathMapTest, DotsFoldLexicallyAndStopAtTheRoot) {
  map.map_drive('C', dir.path() / "share");
  const auto found = map.find_existing("C:\\..\\..\\data\\.\\x.fig", dir.path());
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, dir.path() / "share" / "data" / "x.fig");
}

TEST_F(PathMapTest, MissingFilesAndEmptyPathsAreNotFound) {
  EXPECT_FALSE(map.find_existing("parts\\b.fig", dir.path()));
  EXPECT_FALSE(map.find_existing("", dir.path()));
  EXPECT_FALSE(map.find_existing("nowhere\\a.fig", dir.path()));
}

TEST_F(PathMapTest, WritingKeepsExistingCaseAndNeedsTheFolders) {
  const auto existing = map.for_writing("PARTS\\A.Fig", dir.path());
  ASSERT_TRUE(existing);
  EXPECT_EQ(*existing, dir.path() / "parts" / "a.fig");
  const auto fresh = map.for_writing("Parts\\New.fig", dir.path());
  ASSERT_TRUE(fresh);
  EXPECT_EQ(*fresh, dir.path() / "parts" / "New.fig");
  // What stands in the way is told.
  std::error_code why;
  EXPECT_FALSE(map.for_writing("nofolder\\x.fig", dir.path(), &why));
  EXPECT_EQ(why, std::errc::no_such_file_or_directory);
  EXPECT_FALSE(map.for_writing("parts\\a.fig\\x.fig", dir.path(), &why));
  EXPECT_EQ(why, std::errc::not_a_directory);
}

// Names that exist keep their found case; from the first missing one on,
// the rest is taken as written.
TEST_F(PathMapTest, TheHostFormNeedsOnlyAMappedRoot) {
  map.map_drive('C', dir.path() / "share");
  const struct {
    const char* stored;
    fs::path host;
  } cases[] = {
      {"PARTS\\A.Fig", dir.path() / "parts" / "a.fig"},
      {"Parts\\New.fig", dir.path() / "parts" / "New.fig"},
      {"Sub\\NoThere.fig", dir.path() / "Sub" / "NoThere.fig"},
      {"sub\\deeper\\..\\x.fig", dir.path() / "sub" / "x.fig"},
      {"C:\\DATA\\gone\\x.fig", dir.path() / "share" / "data" / "gone" / "x.fig"},
      {"\x95\x94\x95\x69\\\x83\x5C\\", dir.path() / "\xE9\x83\xA8\xE5\x93\x81" / "\xE3\x82\xBD"},  // 部品\ソ\, a folder not made yet
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    const auto host = map.host_form(c.stored, dir.path());
    ASSERT_TRUE(host);
    EXPECT_EQ(*host, c.host);
  }
  EXPECT_FALSE(map.host_form("D:\\data\\x.fig", dir.path()));
  EXPECT_FALSE(map.host_form("", dir.path()));
}

// The table read backwards: a host file below a mapped folder is named by
// its share or drive, the deepest such folder winning; of entries naming
// one folder a share wins, then the first share by name or drive by
// letter; the host's root is no one's; any other file is named rooted.
TEST_F(PathMapTest, AHostFileIsNamedByTheShareOrDriveThatHoldsIt) {
  const fs::path share = dir.path() / "share";
  map.map_drive('T', share);
  map.map_unc("\\\\Srv\\Share", share);
  map.map_drive('D', share / "data");
  map.map_unc("\\\\b\\same", dir.path() / "same");
  map.map_unc("\\\\a\\same", dir.path() / "same");
  map.map_drive('V', dir.path() / "two");
  map.map_drive('U', dir.path() / "two");
  map.map_drive('Z', "/");
  std::filesystem::create_directory_symlink(share, dir.path() / "link");
  const auto rooted = [](const fs::path& host) {
    std::string text = platform::host_to_stored(host);
    for (char& c : text)
      if (c == '/') c = '\\';
    return text;
  };
  const struct {
    fs::path host;
    std::string stored;
  } cases[] = {
      {share / "p.fig", "\\\\Srv\\Share\\p.fig"},
      {share / "models" / "r.fig", "\\\\Srv\\Share\\models\\r.fig"},
      {share / "sub" / ".." / "p.fig", "\\\\Srv\\Share\\p.fig"},
      {share, "\\\\Srv\\Share\\"},
      {share / "data" / "x.fig", "D:\\x.fig"},
      {dir.path() / "link" / "data" / "x.fig", "D:\\x.fig"},
      {dir.path() / "same" / "x.fig", "\\\\a\\same\\x.fig"},
      {dir.path() / "two" / "x.fig", "U:\\x.fig"},
      {share / "\xE9\x83\xA8\xE5\x93\x81", "\\\\Srv\\Share\\\x95\x94\x95\x69"},  // 部品
      {dir.path() / "shared" / "x.fig", rooted(dir.path() / "shared" / "x.fig")},
      {dir.path() / "parts" / "a.fig", rooted(dir.path() / "parts" / "a.fig")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host.string());
    EXPECT_EQ(map.stored_form(c.host), c.stored);
  }
  // Each names its file again.
  for (const fs::path& existing : {share / "data" / "x.fig", dir.path() / "parts" / "a.fig"})
    EXPECT_EQ(map.find_existing(map.stored_form(existing), "/nonexistent"), existing);
}

}  // namespace
