/*
 * Checks deleting, removing, protecting and creating folders, mostly on a temporary folder mapped
 * as T:. The tests act through stored paths and then look at the host's files, because a result of
 * 1 or 0 does not always tell what is left on disk. The refusal tests place files where a wrong
 * deletion would take them and check that they survive.
 */
#include "common/files/folder_ops.h"

#include "tests/common/files/mapped_drive.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

class FolderOps : public MappedDrive {};

// Clears write permission for owner, group and others. On a folder this also blocks removing its
// entries for an ordinary user, so contents must be written first.
void make_read_only(const fs::path& p) {
  fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

// A read-only file is deleted all the same, but a folder is refused and stays.
TEST_F(FolderOps, DeleteFileForce) {
  make_read_only(dir.write("ro.txt", "x"));
  fs::create_directory(host("sub"));
  EXPECT_EQ(file_delete_force("T:\\ro.txt"), 1);
  EXPECT_FALSE(fs::exists(host("ro.txt")));
  EXPECT_EQ(file_delete_force("T:\\sub"), 0);
  EXPECT_TRUE(fs::is_directory(host("sub")));
  EXPECT_EQ(file_delete_force("T:\\missing"), 0);
  EXPECT_EQ(file_delete_force(""), 0);
}

TEST_F(FolderOps, RemoveFolderForce) {
  dir.write("f.txt", "x");
  fs::create_directory(host("empty"));
  make_read_only(host("empty"));
  dir.write("full/keep.txt", "x");
  EXPECT_EQ(folder_remove_force("T:\\f.txt"), 0);
  EXPECT_TRUE(fs::exists(host("f.txt")));
  EXPECT_EQ(folder_remove_force("T:\\empty\\"), 1);
  EXPECT_FALSE(fs::exists(host("empty")));
  // A caller that needs the folder gone must check for it, since 1 is also returned here.
  EXPECT_EQ(folder_remove_force("T:\\full"), 1);  // not empty: left, as documented
  EXPECT_TRUE(fs::exists(host("full/keep.txt")));
}

TEST_F(FolderOps, DeleteTreeRemovesLinksWithoutFollowingThem) {
  test_support::TempDir outside;
  outside.write("precious.txt", "keep me");
  outside.write("deep/also.txt", "keep me too");
  dir.write("tree/a.txt", "a");
  make_read_only(dir.write("tree/sub/b.txt", "b"));
  dir.write("tree/sub/deeper/c.txt", "c");
  // An ordinary user cannot delete c.txt while its folder is read-only, so the tree deletion has
  // to restore write permission on the way down.
  make_read_only(host("tree/sub/deeper"));
  fs::create_directory_symlink(outside.path(), host("tree/sub/to_outside"));
  fs::create_symlink(outside.path() / "precious.txt", host("tree/file_link"));

  EXPECT_EQ(folder_delete_tree("T:\\tree\\"), 1);
  // symlink_status looks at the entry itself, so a link left in place of the folder would count as
  // present.
  EXPECT_FALSE(fs::exists(fs::symlink_status(host("tree"))));
  EXPECT_TRUE(fs::exists(outside.path() / "precious.txt"));
  EXPECT_TRUE(fs::exists(outside.path() / "deep/also.txt"));
  EXPECT_TRUE(fs::exists(host("")));
}

TEST_F(FolderOps, DeleteTreeRefusesRootsAndLinkedFolders) {
  dir.write("keep.txt", "x");
  test_support::TempDir outside;
  outside.write("precious.txt", "keep me");
  fs::create_directory_symlink(outside.path(), host("link"));
  // These are roots in several spellings, including T:\x\..\, which folds back to T:\, and a
  // share's root. In the last one the folder to delete is itself a link, which is refused, whereas
  // links further down a tree are removed.
  for (const char* refused : {"", "T:\\", "T:", "T:/", "T:\\x\\..\\", "\\", "/", "\\\\srv\\share\\", "T:\\link\\"}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(folder_delete_tree(refused), 0);
  }
  EXPECT_EQ(folder_delete_tree(nullptr), 0);
  EXPECT_TRUE(fs::exists(host("keep.txt")));
  EXPECT_TRUE(fs::exists(outside.path() / "precious.txt"));
}

TEST_F(FolderOps, DeleteTreeRefusesTheHomeFolderAndWhatHoldsIt) {
  // A stand-in home below the temporary folder, so a fault cannot reach the real one.
  const char* old = std::getenv("HOME");
  // Copied because setenv may invalidate the text getenv returned.
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  dir.write("users/me/file.txt", "x");
  setenv("HOME", host("users/me").c_str(), 1);
  EXPECT_EQ(folder_delete_tree("T:\\users\\me\\"), 0);
  // The parent is refused because it holds the home folder, and a different case in "Users" does
  // not get past the check.
  EXPECT_EQ(folder_delete_tree("T:\\Users\\"), 0);
  if (saved)
    setenv("HOME", saved->c_str(), 1);
  else
    unsetenv("HOME");
  EXPECT_TRUE(fs::exists(host("users/me/file.txt")));
}

TEST_F(FolderOps, ProgramFolderAndWhatHoldsItAreProtected) {
  // The running test program's own folder serves as the program folder; reading it from /proc ties
  // this test to Linux.
  const fs::path program = fs::read_symlink("/proc/self/exe").parent_path();
  const std::string stored = platform::host_to_stored(program);
  const std::string parent = platform::host_to_stored(program.parent_path());
  EXPECT_EQ(folder_is_protected(stored.c_str()), 1);
  EXPECT_EQ(folder_is_protected(parent.c_str()), 1);
  EXPECT_EQ(folder_is_protected("\\"), 1);
  fs::create_directory(host("plain"));
  EXPECT_EQ(folder_is_protected("T:\\plain\\"), 0);
  EXPECT_EQ(folder_is_protected("T:\\"), 1);
}

TEST_F(FolderOps, CreateFoldersAlongThePath) {
  dir.write("a/existing.txt", "x");
  // "表" (0x95 0x5C) is one name, not two.
  EXPECT_EQ(path_create_folders("T:\\a\\b\\\x95\x5C\\"), 1);
  EXPECT_TRUE(fs::is_directory(host("a/b/\xE8\xA1\xA8")));
  EXPECT_TRUE(fs::exists(host("a/existing.txt")));
  // The last name becomes a folder even without a separator after it.
  EXPECT_EQ(path_create_folders("T:/x/y"), 1);
  EXPECT_TRUE(fs::is_directory(host("x/y")));
  EXPECT_EQ(path_create_folders("Z:\\unmapped\\"), 1);
}

}  // namespace
