/*
 * Exercises folder listing, file status, bounded reading, exclusive copying and creating, and the
 * wording of write failures. The tests that touch the disk build their own TempDir, call one
 * platform function on it, and often use read_file to confirm what is left there. Names go in as
 * host UTF-8 and come back from listings as Shift-JIS. Failure shows as an empty result or false
 * rather than an exception, so both outcomes are checked side by side.
 */
#include "platform/files.h"

#include "platform/path_map.h"
#include "platform/text_codec.h"
#include "tests/support/blocking_pipe.h"
#include "tests/support/wait_deadline.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace {

using test_support::TempDir;

std::vector<std::string> names(const std::vector<platform::FolderEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.name);
  return out;
}

TEST(Files, WildcardsMatchWithoutRegardToCase) {
  TempDir dir;
  for (const char* n : {"a.loc", "B.LOC", "c.fig", "d.loc.bak", "noext", "\xE9\x83\xA8.loc"}) dir.write(n, "x");
  using V = std::vector<std::string>;
  // The order is by byte value: "B" is 0x42, "a" is 0x61 and the Shift-JIS lead byte is 0x95.
  // "d.loc.bak" stays out because the pattern has to match to the end of the name.
  EXPECT_EQ(names(platform::list_folder(dir.path(), "*.LOC")), (V{"B.LOC", "a.loc", "\x95\x94.loc"}));
  EXPECT_EQ(names(platform::list_folder(dir.path(), "?.fig")), (V{"c.fig"}));
  // One "?" stands for one character, not one byte: the last name has a character of three bytes
  // in UTF-8 and two in Shift-JIS, and it still matches.
  EXPECT_EQ(names(platform::list_folder(dir.path(), "?.loc")), (V{"B.LOC", "a.loc", "\x95\x94.loc"}));
  // As on Windows, "*.*" takes in names without a dot, so "noext" is among the six.
  EXPECT_EQ(platform::list_folder(dir.path(), "*.*").size(), 6u);
  EXPECT_TRUE(platform::list_folder(dir.path() / "missing", "*").empty());
}

TEST(Files, StoredPatternResolvesItsFolder) {
  TempDir dir;
  dir.write("Data/x.loc", "x");
  dir.write("Data/y.fig", "y");
  platform::path_map().map_drive('Q', dir.path());
  const auto found = platform::list_matching("Q:\\data\\*.LOC", "/");
  // The drive map is shared state, so it is cleared before the first assertion that could leave
  // the test early and pass the Q: mapping on to later tests.
  platform::path_map().clear();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "x.loc");
  // The pattern says "data" while the disk has "Data"; the host path carries the spelling found on
  // disk.
  EXPECT_EQ(found[0].host, dir.path() / "Data" / "x.loc");
}

TEST(Files, StatusGivesSizeTimeAndKind) {
  TempDir dir;
  const auto file = dir.write("f.bin", std::string(5000, 'z'));
  const auto st = platform::file_status(file);
  ASSERT_TRUE(st);
  EXPECT_EQ(st->size, 5000u);
  EXPECT_FALSE(st->is_directory);
  const auto age = std::chrono::system_clock::now() - st->modified;
  // The absolute value allows for a file time slightly ahead of the clock read here as well as
  // behind it.
  EXPECT_LT(std::chrono::abs(age), std::chrono::minutes(5));
  EXPECT_TRUE(platform::file_status(dir.path())->is_directory);
  EXPECT_FALSE(platform::file_status(dir.path() / "none"));
}

TEST(Files, SizesBeyondFourGigabytesAreKept) {
  TempDir dir;
  const auto file = dir.path() / "sparse";
  // The file has to exist before it can be resized, so the inner write runs first. Growing it
  // stores no data on file systems with sparse files. A size cut to 32 bits would come out as 1
  // GiB + 7 instead of 5 GiB + 7.
  std::filesystem::resize_file(dir.write("sparse", ""), (std::uint64_t{5} << 30) + 7);
  EXPECT_EQ(platform::file_status(file)->size, (std::uint64_t{5} << 30) + 7);
  EXPECT_FALSE(platform::read_file(file, 1 << 20)) << "larger than the limit";
}

TEST(Files, ReadFileGivesBytesOrNothing) {
  TempDir dir;
  // The length is given because the literal holds a NUL, where a plain C string would end after
  // "a". The CR LF pair shows that no line-end translation takes place.
  const std::string bytes("a\0b\r\nc", 6);
  EXPECT_EQ(platform::read_file(dir.write("x", bytes)), bytes);
  EXPECT_FALSE(platform::read_file(dir.path() / "missing"));
  EXPECT_EQ(platform::read_file(dir.path() / "x", 6), bytes) << "exactly the bound";
  // One byte over the bound gives nothing at all, not the first five bytes.
  EXPECT_FALSE(platform::read_file(dir.path() / "x", 5));
  // An empty file gives an empty string, which is distinct from the nullopt of a failed read, and
  // it fits even a bound of zero.
  EXPECT_EQ(platform::read_file(dir.write("empty", ""), 0), "");
  std::filesystem::create_symlink(dir.path() / "x", dir.path() / "link");
  EXPECT_EQ(platform::read_file(dir.path() / "link", 6), bytes) << "a link to a file is read";
}

TEST(Files, ReadFileRefusesPipesAndFoldersWithoutWaiting) {
  TempDir dir;
  const auto pipe = dir.path() / "pipe";
  ASSERT_TRUE(test_support::make_pipe(pipe));
  std::filesystem::create_symlink(pipe, dir.path() / "to-pipe");
  // Both start with a value so that nullopt afterwards proves the reads ran and refused.
  std::optional<std::string> from_pipe = "unread", from_link = "unread";
  // Opening a pipe for reading normally waits for a writer, and none comes here, so the reads run
  // under a deadline instead of hanging the test run.
  EXPECT_TRUE(test_support::ends_within(test_support::kWaitDeadline, pipe, [&] {
    from_pipe = platform::read_file(pipe, 1 << 20);
    from_link = platform::read_file(dir.path() / "to-pipe", 1 << 20);
  }));
  EXPECT_EQ(from_pipe, std::nullopt);
  EXPECT_EQ(from_link, std::nullopt);
  EXPECT_FALSE(platform::read_file(dir.path(), 1 << 20)) << "a folder";
  EXPECT_FALSE(platform::read_file("/dev/zero", 1 << 20)) << "a device";
}

}  // namespace

namespace {

TEST(Files, ExclusiveCopyNeverOverwrites) {
  TempDir dir;
  dir.write("src.png", std::string("img\0bytes", 9));
  dir.write("kept.png", "old");
  std::filesystem::create_directory(dir.path() / "folder");
  std::filesystem::create_symlink(dir.path() / "src.png", dir.path() / "link.png");

  ASSERT_TRUE(platform::copy_file_exclusive(dir.path() / "src.png", dir.path() / "copy.png"));
  EXPECT_EQ(platform::read_file(dir.path() / "copy.png"), std::string("img\0bytes", 9));
  EXPECT_FALSE(platform::copy_file_exclusive(dir.path() / "src.png", dir.path() / "kept.png"));
  EXPECT_EQ(platform::read_file(dir.path() / "kept.png"), "old");
  // Only regular files are copied; a link to one counts as that file.
  EXPECT_FALSE(platform::copy_file_exclusive(dir.path() / "folder", dir.path() / "f2"));
  // A refused copy must not leave an empty target behind, since that would block a later exclusive
  // copy to the same name.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "f2"));
  EXPECT_FALSE(platform::copy_file_exclusive(dir.path() / "missing", dir.path() / "m2"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "m2"));
  EXPECT_TRUE(platform::copy_file_exclusive(dir.path() / "link.png", dir.path() / "via_link.png"));
  // The copy holds the bytes of the linked file and is a file of its own, not another link.
  EXPECT_FALSE(std::filesystem::is_symlink(dir.path() / "via_link.png"));
  // A target in a missing folder cannot be created.
  EXPECT_FALSE(platform::copy_file_exclusive(dir.path() / "src.png", dir.path() / "none" / "x.png"));
}

TEST(Files, ExclusiveCreateHasOneWinner) {
  TempDir dir;
  const auto target = dir.path() / "room.fig.loc";
  ::umask(022);
  ASSERT_TRUE(platform::create_file_exclusive(target, "sato\r\n7\r\n"));
  EXPECT_EQ(platform::read_file(target), "sato\r\n7\r\n");
  // Under the umask of 022 set above, 0666 comes down to 0644: the owner writes, the others only
  // read.
  EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read | std::filesystem::perms::others_read);
  // The second claimant loses and the first one's bytes stay.
  EXPECT_FALSE(platform::create_file_exclusive(target, "suzuki\r\n9\r\n"));
  EXPECT_EQ(platform::read_file(target), "sato\r\n7\r\n");
  EXPECT_FALSE(platform::create_file_exclusive(dir.path() / "none" / "x.loc", "x"));
  // A dangling link is not followed to create its target.
  std::filesystem::create_symlink(dir.path() / "elsewhere", dir.path() / "link.loc");
  EXPECT_FALSE(platform::create_file_exclusive(dir.path() / "link.loc", "x"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "elsewhere"));
}

// The reasons a save meets most are told in the user's words, each its
// own, with the system's text after them; any other in the system's text.
TEST(Files, AWriteFailureIsToldWithTheSystemsReason) {
  const struct {
    std::errc error;
    const char* words;  // UTF-8; empty for the system's text alone
  } cases[] = {
      {std::errc::permission_denied, "書き込みが許されていません。"},
      {std::errc::operation_not_permitted, "書き込みが許されていません。"},
      {std::errc::read_only_file_system, "読み取り専用の媒体です。"},
      {std::errc::no_space_on_device, "空き容量が足りません。"},
      {std::errc::not_a_directory, "フォルダーのはずの名前がファイルです。"},
      {std::errc::io_error, ""},
  };
  for (const auto& c : cases) {
    // make_error_code gives the generic category; the second expectation below repeats the value
    // under the system category, and both have to read the same.
    const std::error_code why = std::make_error_code(c.error);
    SCOPED_TRACE(why.message());
    const std::string system = platform::utf8_to_cp932(why.message());
    const std::string words = platform::utf8_to_cp932(c.words);
    EXPECT_EQ(platform::write_failure_text(why), words.empty() ? system : words + " (" + system + ")");
    // The same reason as the system's own code, as std::filesystem gives it.
    EXPECT_EQ(platform::write_failure_text({why.value(), std::system_category()}),
              platform::write_failure_text(why));
  }
  // A default error code means no error, so there is nothing to tell.
  EXPECT_EQ(platform::write_failure_text({}), "");
}

}  // namespace
