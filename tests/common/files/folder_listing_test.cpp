/*
 * Checks the two functions that list names in a folder, against a fixture of four files and three
 * folders. folder_list returns either files or folders along with a count and a size total, while
 * file_list_find mixes both kinds and takes over an earlier list. Each list is an array of C
 * strings that the test passes on to name_list_free or to the next file_list_find.
 */
#include "common/files/folder_listing.h"

#include "tests/common/files/mapped_drive.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Copies the texts, so the result stays valid after the list is freed.
std::vector<std::string> names_of(char** list, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.emplace_back(list[i]);
  return out;
}

class FolderListing : public MappedDrive {
 protected:
  void SetUp() override {
    MappedDrive::SetUp();
    dir.write("a.fig", "abc");
    dir.write("B.FIG", "abcde");
    dir.write("_skip.fig", "ab");
    dir.write("c.txt", "x");
    for (const char* d : {"dir1", "_dir", "sub.fig"}) fs::create_directory(host(d));
  }
};

// Names come in byte order: "B" (0x42), "_" (0x5F), "a" (0x61). Pattern and skipped prefix ignore
// case, so "_S" drops _skip.fig and the total falls from 5 + 2 + 3 = 10 to 8. An empty prefix
// skips nothing, and folders add no size.
TEST_F(FolderListing, FilesOrFoldersWithSizeAndSkippedPrefix) {
  const struct {
    const char* pattern;
    int folders;
    const char* skip;
    std::vector<std::string> names;
    double total;
  } cases[] = {
      {"*.fig", 0, nullptr, {"B.FIG", "_skip.fig", "a.fig"}, 10},
      {"*.FIG", 0, "_S", {"B.FIG", "a.fig"}, 8},
      {"*", 1, nullptr, {"_dir", "dir1", "sub.fig"}, 0},
      {"*.fig", 1, "", {"sub.fig"}, 0},
      {"*", 1, "_", {"dir1", "sub.fig"}, 0},
      {"?.txt", 0, nullptr, {"c.txt"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + (c.folders ? " folders" : " files"));
    // Starting at -1 shows that the call writes both results, even when the right value is 0.
    int count = -1;
    double total = -1;
    char** list = folder_list("T:\\", c.pattern, c.folders, &count, &total, c.skip);
    EXPECT_EQ(names_of(list, count), c.names);
    EXPECT_EQ(total, c.total);
    list = name_list_free(list, count);
    EXPECT_EQ(list, nullptr);
  }
}

TEST_F(FolderListing, NothingListedGivesNull) {
  int count = -1;
  double total = -1;
  EXPECT_EQ(folder_list("T:\\", "*.none", 0, &count, &total, nullptr), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(folder_list("T:\\missing\\", "*", 0, &count, nullptr, nullptr), nullptr);
  EXPECT_EQ(count, 0);
}

TEST_F(FolderListing, TotalCountsWholeSizesOfLargeFiles) {
  // A size cut to 32 bits would count as 7. The double total holds whole numbers exactly up to
  // 2^53, far above this one.
  fs::resize_file(dir.write("huge.fig", ""), (std::uint64_t{4} << 30) + 7);  // sparse
  int count = 0;
  double total = 0;
  char** list = folder_list("T:\\", "h*", 0, &count, &total, nullptr);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(total, static_cast<double>((std::uint64_t{4} << 30) + 7));
  name_list_free(list, count);
}

TEST_F(FolderListing, FindListsFilesAndFoldersUpToTheMaximum) {
  int count = 0;
  char** list = folder_list("T:\\", "*", 0, &count, nullptr, nullptr);  // replaced below
  ASSERT_EQ(count, 4);
  // A maximum of 0 means no limit: the four files and three folders all appear. The old list must
  // not be used after this call, so its result replaces the pointer.
  list = file_list_find(list, "T:\\", "*", &count, 0);
  EXPECT_EQ(names_of(list, count),
            (std::vector<std::string>{"B.FIG", "_dir", "_skip.fig", "a.fig", "c.txt", "dir1", "sub.fig"}));
  list = file_list_find(list, "T:\\", "*", &count, 2);
  EXPECT_EQ(count, 3);  // stops once the count exceeds the maximum
  // Three files match, and so does the folder sub.fig.
  list = file_list_find(list, "T:\\", "*.fig", &count, 0);
  EXPECT_EQ(count, 4);
  list = file_list_find(list, "T:\\", "*.none", &count, 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(count, 0);
}

}  // namespace
