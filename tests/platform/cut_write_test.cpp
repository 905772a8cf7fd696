#include "platform/cut_write.h"

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/places.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::CutWriteRepair;
using platform::CutWriteStep;
using test_support::TempDir;

// Numbered lines, so that a text mixed of the two differs from both.
std::string lines_of(const std::string& word, std::size_t size) {
  std::string text;
  for (int n = 0; text.size() < size; ++n) text += word + " line " + std::to_string(n) + "\r\n";
  text.resize(size);
  return text;
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + " ";
  return text;
}

// A file of two names in two folders: parts/p.fig and other/h.fig.
struct TwoNames {
  TempDir dir;
  fs::path part;
  fs::path other;
  explicit TwoNames(const std::string& text)
      : part(dir.write("parts/p.fig", text)), other(dir.path() / "other" / "h.fig") {
    fs::create_directories(other.parent_path());
    fs::create_hard_link(part, other);
  }
};

// Saves the text through the name in a child that kills itself at the
// step and offset given; true when it was so killed.
bool save_killed_at(const fs::path& name, const std::string& text, CutWriteStep step, std::uint64_t offset) {
  const pid_t child = fork();
  if (child == 0) {
    platform::set_cut_write_step_hook([&](CutWriteStep at, std::uint64_t where) {
      if (at == step && where == offset) raise(SIGKILL);
    });
    platform::write_file_atomic(name, text);
    _exit(0);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

fs::path records() { return platform::user_state_folder() / "cut-writes"; }

std::size_t records_left() {
  std::error_code ec;
  if (!fs::exists(records(), ec)) return 0;
  return names_in(records()).size();
}

// A save killed at each step of its write over a file of two names: the
// next look at the file, by either name, leaves both names reading one
// whole text, the new one once the record is in place and whole copies
// stand beside it, and says whether the file's bytes had been touched.
// A later save by the name leaves nothing beside the file but where the
// writer was killed between removing its record and its copies.
TEST(CutWrite, AWriteCutAtAnyStepIsWholeAtTheNextLook) {
  constexpr std::uint64_t kChunk = 1 << 16;
  struct Sizes {
    std::size_t old_size, new_size;
  };
  struct Case {
    CutWriteStep step;
    std::uint64_t offset;  // kLast: the last chunk of the text written
    CutWriteRepair repair;
    bool new_text;
    bool touched;
    std::size_t left_beside;  // names beside the file after the next save
  };
  constexpr std::uint64_t kLast = ~std::uint64_t{0};
  const Case cases[] = {
      {CutWriteStep::kOldCopy, 0, CutWriteRepair::kNone, false, false, 0},
      {CutWriteStep::kOldCopy, kChunk, CutWriteRepair::kNone, false, false, 0},
      {CutWriteStep::kOldCopy, kLast, CutWriteRepair::kNone, false, false, 0},
      {CutWriteStep::kRecorded, 0, CutWriteRepair::kKeptOld, false, false, 0},
      {CutWriteStep::kCopiesWhole, 0, CutWriteRepair::kFinished, true, false, 0},
      {CutWriteStep::kOverwrite, 0, CutWriteRepair::kFinished, true, false, 0},
      {CutWriteStep::kOverwrite, kChunk, CutWriteRepair::kFinished, true, true, 0},
      {CutWriteStep::kOverwrite, 2 * kChunk, CutWriteRepair::kFinished, true, true, 0},
      {CutWriteStep::kOverwrite, kLast, CutWriteRepair::kFinished, true, true, 0},
      {CutWriteStep::kFileWhole, 0, CutWriteRepair::kFinished, true, true, 0},
      // The copies of a write whose record is gone name no file any more.
      {CutWriteStep::kRecordRemoved, 0, CutWriteRepair::kNone, true, false, 2},
  };
  for (const Sizes sizes : {Sizes{300'000, 420'000}, Sizes{420'000, 200'000}}) {
    const std::string old_text = lines_of("old", sizes.old_size);
    const std::string new_text = lines_of("new", sizes.new_size);
    for (const Case& c : cases) {
      for (const bool by_other_name : {false, true}) {
        SCOPED_TRACE("old " + std::to_string(sizes.old_size) + ", new " + std::to_string(sizes.new_size) +
                     ", step " + std::to_string(static_cast<int>(c.step)) + " at " + std::to_string(c.offset) +
                     (by_other_name ? ", looked at by the other name" : ", looked at by the name written"));
        TwoNames file(old_text);
        const std::size_t copied = c.step == CutWriteStep::kOldCopy ? sizes.old_size : sizes.new_size;
        const std::uint64_t offset = c.offset == kLast ? (copied - 1) / kChunk * kChunk : c.offset;
        ASSERT_TRUE(save_killed_at(file.part, new_text, c.step, offset));
        const auto outcome = platform::repair_cut_write(by_other_name ? file.other : file.part);
        EXPECT_EQ(outcome.repair, c.repair);
        EXPECT_EQ(outcome.touched, c.touched);
        const std::string& expected = c.new_text ? new_text : old_text;
        EXPECT_TRUE(platform::read_file(file.part) == expected) << "parts/p.fig holds no whole text";
        EXPECT_TRUE(platform::read_file(file.other) == expected) << "other/h.fig holds no whole text";
        EXPECT_EQ(records_left(), 0u);
        if (c.repair != CutWriteRepair::kNone) {
          EXPECT_EQ(outcome.file, file.part);
        }
        ASSERT_TRUE(platform::write_file_atomic(file.part, "third"));
        EXPECT_EQ(platform::read_file(file.other), "third");
        EXPECT_EQ(names_in(file.part.parent_path()).size(), 1 + c.left_beside) << joined(names_in(file.part.parent_path()));
      }
    }
  }
}

// A save of the file by its other name finishes the cut write first, and
// then writes its own text; the next look finds nothing to do.
TEST(CutWrite, TheNextSaveByTheOtherNameFinishesFirst) {
  const std::string old_text = lines_of("old", 200'000);
  const std::string new_text = lines_of("new", 300'000);
  TwoNames file(old_text);
  ASSERT_TRUE(save_killed_at(file.part, new_text, CutWriteStep::kOverwrite, 1 << 16));
  EXPECT_EQ(records_left(), 1u);
  ASSERT_TRUE(platform::write_file_atomic(file.other, "later"));
  EXPECT_EQ(platform::read_file(file.part), "later");
  EXPECT_EQ(records_left(), 0u);
  EXPECT_EQ(names_in(file.part.parent_path()), std::vector<std::string>{"p.fig"});
  EXPECT_EQ(platform::repair_cut_write(file.part).repair, CutWriteRepair::kNone);
}

// A file another program changed after the cut (its bytes neither text
// nor a mix of them) is left as it is, and so are both whole copies.
TEST(CutWrite, AFileChangedSinceIsLeftWithBothCopies) {
  const std::string old_text = lines_of("old", 200'000);
  const std::string new_text = lines_of("new", 300'000);
  TwoNames file(old_text);
  ASSERT_TRUE(save_killed_at(file.part, new_text, CutWriteStep::kOverwrite, 1 << 16));
  const std::string theirs = lines_of("theirs", 250'000);
  {
    std::ofstream out(file.other, std::ios::binary | std::ios::in);
    out.write(theirs.data(), static_cast<std::streamsize>(theirs.size()));
  }
  const auto outcome = platform::repair_cut_write(file.other);
  EXPECT_EQ(outcome.repair, CutWriteRepair::kLeft);
  EXPECT_TRUE(outcome.touched);
  EXPECT_TRUE(platform::read_file(file.part) == platform::read_file(file.other));
  EXPECT_TRUE(platform::read_file(file.part)->starts_with(theirs)) << "the other program's text was written over";
  EXPECT_TRUE(platform::read_file(outcome.old_text) == old_text);
  EXPECT_TRUE(platform::read_file(outcome.new_text) == new_text);
  EXPECT_EQ(outcome.old_text.parent_path(), file.part.parent_path());
  EXPECT_EQ(records_left(), 0u);
}

// A small file system of its own, mounted where the test may mount one.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const fs::path& at) : at_(at) {
    fs::create_directories(at);
    mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=2m") == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  bool mounted() const { return mounted_; }
  // Fills the file system until only `free` bytes are left.
  void leave_free(std::uint64_t free) const {
    struct statvfs info{};
    ASSERT_EQ(::statvfs(at_.c_str(), &info), 0);
    const std::uint64_t available = info.f_bavail * info.f_bsize;
    ASSERT_GT(available, free);
    std::ofstream filler(at_ / "filler", std::ios::binary);
    const std::string block(available - free, 'f');
    filler.write(block.data(), static_cast<std::streamsize>(block.size()));
  }

 private:
  fs::path at_;
  bool mounted_ = false;
};

// A full disk met at each stage of a write over a file of two names: the
// save fails with the system's reason, both names keep the old text and
// nothing is left beside them.
TEST(CutWrite, AFullDiskLeavesNothingBesideTheFile) {
  constexpr std::uint64_t kOld = 200 * 1024, kNew = 300 * 1024;
  const std::string old_text = lines_of("old", kOld);
  const std::string new_text = lines_of("new", kNew);
  struct Case {
    const char* stage;
    std::uint64_t free;
  };
  for (const Case c : {Case{"the new text", 100 * 1024}, Case{"the old text's copy", kNew + 100 * 1024},
                       Case{"the write over the file", kNew + kOld + 40 * 1024}}) {
    SCOPED_TRACE(c.stage);
    TempDir dir;
    const SmallFileSystem small(dir.path() / "small");
    if (!small.mounted()) GTEST_SKIP() << "no file system may be mounted here (not root)";
    const fs::path part = dir.write("small/p.fig", old_text);
    fs::create_hard_link(part, part.parent_path() / "h.fig");
    small.leave_free(c.free);
    std::error_code why;
    EXPECT_FALSE(platform::write_file_atomic(part, new_text, {}, &why));
    EXPECT_EQ(why, std::errc::no_space_on_device) << why.message();
    EXPECT_TRUE(platform::read_file(part) == old_text);
    EXPECT_TRUE(platform::read_file(part.parent_path() / "h.fig") == old_text);
    EXPECT_EQ(joined(names_in(part.parent_path())), "filler h.fig p.fig ");
    EXPECT_EQ(records_left(), 0u);
  }
}

}  // namespace
