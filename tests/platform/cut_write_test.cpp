#include "platform/cut_write.h"

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/lasting_file_key.h"
#include "platform/places.h"
#include "tests/platform/loop_ext4.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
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

constexpr auto kTold = platform::CutWriteLook::kTellsUser;

// The whole copies a write keeps beside the file's name.
std::vector<std::string> copies_beside(const fs::path& name) {
  std::vector<std::string> copies;
  for (const std::string& entry : names_in(name.parent_path()))
    if (entry.find(".kobu-old-") != std::string::npos || entry.find(".kobu-new-") != std::string::npos)
      copies.push_back(entry);
  return copies;
}

std::size_t records_left() {
  std::error_code ec;
  if (!fs::exists(records(), ec)) return 0;
  return names_in(records()).size();
}

// A save killed at each step of its write over a file of two names: the
// next look at the file, by either name, leaves both names reading one
// whole text, the new one once the record is in place and whole copies
// stand beside it, and says whether the file's bytes had been touched. No
// copy stands beside the file without its record, and a later save by the
// name leaves nothing beside it.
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
  };
  constexpr std::uint64_t kLast = ~std::uint64_t{0};
  const Case cases[] = {
      {CutWriteStep::kOldCopy, 0, CutWriteRepair::kNone, false, false},
      {CutWriteStep::kOldCopy, kChunk, CutWriteRepair::kNone, false, false},
      {CutWriteStep::kOldCopy, kLast, CutWriteRepair::kNone, false, false},
      {CutWriteStep::kRecorded, 0, CutWriteRepair::kKeptOld, false, false},
      {CutWriteStep::kCopiesWhole, 0, CutWriteRepair::kFinished, true, false},
      {CutWriteStep::kOverwrite, 0, CutWriteRepair::kFinished, true, false},
      {CutWriteStep::kOverwrite, kChunk, CutWriteRepair::kFinished, true, true},
      {CutWriteStep::kOverwrite, 2 * kChunk, CutWriteRepair::kFinished, true, true},
      {CutWriteStep::kOverwrite, kLast, CutWriteRepair::kFinished, true, true},
      {CutWriteStep::kFileSynced, 0, CutWriteRepair::kFinished, true, true},
      // The file proven the new text by its digest alone.
      {CutWriteStep::kCopiesRemoved, 0, CutWriteRepair::kFinished, true, true},
      {CutWriteStep::kRecordRemoved, 0, CutWriteRepair::kNone, true, false},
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
        if (!copies_beside(file.part).empty()) {
          EXPECT_EQ(records_left(), 1u) << "copies without their record: " << joined(copies_beside(file.part));
        }
        const auto outcome = platform::repair_cut_write(by_other_name ? file.other : file.part, kTold);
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
        EXPECT_EQ(names_in(file.part.parent_path()), std::vector<std::string>{"p.fig"});
      }
    }
  }
}

// The file is synced before anything that names its texts goes: the
// copies, and then their record.
TEST(CutWrite, TheFileIsSyncedBeforeTheCopiesAndThenTheRecordGo) {
  TwoNames file(lines_of("old", 200'000));
  std::vector<CutWriteStep> steps;
  platform::set_cut_write_step_hook([&](CutWriteStep step, std::uint64_t) {
    if (steps.empty() || steps.back() != step) steps.push_back(step);
  });
  const bool saved = platform::write_file_atomic(file.part, lines_of("new", 300'000));
  platform::set_cut_write_step_hook({});
  ASSERT_TRUE(saved);
  const std::vector<CutWriteStep> expected{CutWriteStep::kOldCopy,   CutWriteStep::kRecorded,
                                           CutWriteStep::kCopiesWhole, CutWriteStep::kOverwrite,
                                           CutWriteStep::kFileSynced, CutWriteStep::kCopiesRemoved,
                                           CutWriteStep::kRecordRemoved};
  EXPECT_EQ(steps, expected);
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
  EXPECT_EQ(platform::repair_cut_write(file.part, kTold).repair, CutWriteRepair::kNone);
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
  const auto outcome = platform::repair_cut_write(file.other, kTold);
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

// A look at a file of two names whose save was cut in its write over the
// bytes, after whatever happened between: no name is left reading a mixed
// text unless the look says so (kUnproven, kLeft: the view's box), nothing
// is written from a copy the writer did not make, no other file is
// written, and a record goes only once its file is proven or told of.

const std::string kOldText = lines_of("old", 300'000);
const std::string kNewText = lines_of("new", 420'000);
constexpr std::uint64_t kCutAt = 1 << 16;

// Where the cut file lives: a folder of the test's, or an ext4 image of
// its own mounted there.
struct Place {
  TempDir dir;
  std::unique_ptr<test_support::LoopExt4> image;
  fs::path root = dir.path() / "files";
};

// top/parts/p.fig and other/h.fig under the place's root, cut.
struct Cut {
  fs::path part, other, look;
  std::string mixed;
  std::uint64_t inode = 0;
  // Files no look may write, with their bytes.
  std::vector<std::pair<fs::path, std::string>> bystanders;
};

Cut cut_two_names(const fs::path& root) {
  Cut cut{root / "top/parts/p.fig", root / "other/h.fig", {}, {}, 0, {}};
  fs::create_directories(cut.part.parent_path());
  fs::create_directories(cut.other.parent_path());
  std::ofstream(cut.part, std::ios::binary) << kOldText;
  fs::create_hard_link(cut.part, cut.other);
  EXPECT_TRUE(save_killed_at(cut.part, kNewText, CutWriteStep::kOverwrite, kCutAt));
  cut.mixed = platform::read_file(cut.part).value_or("");
  EXPECT_TRUE(cut.mixed != kOldText && cut.mixed != kNewText) << "the cut left no mixed text";
  cut.inode = fs::status(cut.part).type() == fs::file_type::regular ? platform::file_id(cut.part)->inode : 0;
  cut.look = cut.part;
  return cut;
}

fs::path copy_beside(const Cut& cut, std::string_view mark) {
  for (const std::string& name : copies_beside(cut.part))
    if (name.find(mark) != std::string::npos) return cut.part.parent_path() / name;
  return {};
}

// A text no name may ever read, of the new copy's size.
const std::string kPlanted = lines_of("theirs", kNewText.size());

// Runs the act as user and group 65534 in a child: nothing where the test
// may not become that user, else whether the act did what it meant to.
std::optional<bool> as_other_user(const std::function<bool()>& act) {
  constexpr int kNotAllowed = 77;
  const pid_t child = fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(kNotAllowed);
    _exit(act() ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return false;
  if (WEXITSTATUS(status) == kNotAllowed) return std::nullopt;
  return WEXITSTATUS(status) == 0;
}

// Another file made where the cut file was: the names removed, the text
// written anew; on a real file system it may take the cut file's freed
// inode, else the look is made to see it there. False where neither.
bool new_file_on_cut_inode(Cut& cut, const std::string& text, bool simulate) {
  fs::remove(cut.part);
  fs::remove(cut.other);
  const fs::path restored = cut.part.parent_path().parent_path().parent_path() / "restored.fig";
  std::ofstream(restored, std::ios::binary) << text;
  const std::uint64_t inode = platform::file_id(restored)->inode;
  if (simulate) {
    platform::set_lasting_file_key_hook([inode, cut_inode = cut.inode](platform::LastingFileKey& key) {
      if (key.inode == inode) key.inode = cut_inode;
    });
  } else if (inode != cut.inode) {
    return false;
  }
  cut.look = restored;
  cut.bystanders.emplace_back(restored, text);
  return true;
}

// A save of the new file by a second name is not refused as busy.
void the_new_file_saves(Place&, Cut& cut) {
  fs::create_hard_link(cut.look, cut.look.parent_path() / "second.fig");
  std::error_code why;
  EXPECT_TRUE(platform::write_file_atomic(cut.look, "later", {}, &why)) << why.message();
  EXPECT_EQ(platform::read_file(cut.look.parent_path() / "second.fig"), "later");
}

// Mounts the place's image again through another loop device.
bool remount_elsewhere(Place& place) {
  const int was = place.image->number();
  const fs::path at = place.root;
  place.image->unmount();
  for (int number = 0; number < 8; ++number)
    if (number != was && place.image->mount(at, number)) return true;
  return false;
}

enum class Needs { kNothing, kMount, kOtherUser };
enum class Names { kNew, kAsCut, kGone };

struct Row {
  const char* what;
  // What happens between the cut and the look; false where the row cannot
  // be set up here.
  std::function<bool(Place&, Cut&)> between;
  std::vector<CutWriteRepair> repairs;  // any of them
  Names names;
  std::size_t records;
  // A later look, with its own checks.
  std::function<void(Place&, Cut&)> then = {};
  // Set up before the cut.
  std::function<void()> before_cut = {};
};

bool is_told(CutWriteRepair repair) { return repair == CutWriteRepair::kUnproven || repair == CutWriteRepair::kLeft; }

// Runs the row; false where it could not be set up here.
bool run_row(const Row& row, Needs needs) {
  SCOPED_TRACE(row.what);
  Place place;
  if (needs == Needs::kMount) {
    place.image = std::make_unique<test_support::LoopExt4>(place.dir.path() / "a.img");
    if (!place.image->made() || !place.image->mount(place.root)) return false;
  }
  if (needs == Needs::kOtherUser) {
    // The other user may reach parts/ and write there, not in other/.
    for (const fs::path& folder : {fs::temp_directory_path(), place.dir.path()})
      fs::permissions(folder, fs::perms::others_exec, fs::perm_options::add);
  }
  if (row.before_cut) row.before_cut();
  Cut cut = cut_two_names(place.root);
  if (needs == Needs::kOtherUser) fs::permissions(cut.part.parent_path(), fs::perms::all);
  const bool set_up = row.between(place, cut);
  if (!set_up) {
    platform::set_lasting_file_key_hook({});
    return false;
  }
  const platform::CutWriteOutcome outcome = platform::repair_cut_write(cut.look, kTold);
  platform::set_lasting_file_key_hook({});
  EXPECT_NE(std::find(row.repairs.begin(), row.repairs.end(), outcome.repair), row.repairs.end())
      << "repair " << static_cast<int>(outcome.repair);
  for (const fs::path& name : {cut.part, cut.other}) {
    const std::optional<std::string> text = platform::read_file(name);
    if (row.names == Names::kGone) continue;
    if (!text) {
      ADD_FAILURE() << name << " cannot be read";
      continue;
    }
    EXPECT_TRUE(*text == (row.names == Names::kNew ? kNewText : cut.mixed)) << name << " is not as expected";
    EXPECT_TRUE(*text == kNewText || *text == kOldText || is_told(outcome.repair))
        << name << " is left mixed unseen";
    EXPECT_EQ(text->find("theirs"), std::string::npos) << name << " was written from a copy not of the writer";
  }
  for (const auto& [file, text] : cut.bystanders)
    EXPECT_TRUE(platform::read_file(file) == text) << file << " was written";
  EXPECT_EQ(records_left(), row.records);
  if (row.then) row.then(place, cut);
  return true;
}

const std::vector<CutWriteRepair> kFinished{CutWriteRepair::kFinished};
const std::vector<CutWriteRepair> kUnproven{CutWriteRepair::kUnproven};
const std::vector<CutWriteRepair> kNothing{CutWriteRepair::kNone};

TEST(CutWriteLook, MovedRenumberedOrStrippedCutsAreFinishedOrTold) {
  const auto rename_part_folder = [](Place&, Cut& cut) {
    fs::rename(cut.part.parent_path(), cut.part.parent_path().parent_path() / "moved");
    cut.part = cut.part.parent_path().parent_path() / "moved/p.fig";
    return true;
  };
  // A file system that gives no identity of its own.
  const auto name_by_device = [] {
    platform::set_lasting_file_key_hook(
        [](platform::LastingFileKey& key) { key.file_system = "d" + std::to_string(key.device); });
  };
  const auto renumber = [](Place&, Cut&) {
    platform::set_lasting_file_key_hook([](platform::LastingFileKey& key) {
      key.device += 0x10000;
      key.file_system = "d" + std::to_string(key.device);
    });
    return true;
  };
  const Row rows[] = {
      {"the file's folder renamed, looked at there",
       [&](Place& place, Cut& cut) { return rename_part_folder(place, cut) && (cut.look = cut.part, true); },
       kFinished, Names::kNew, 0},
      {"the file's folder renamed, looked at by the other name",
       [&](Place& place, Cut& cut) { return rename_part_folder(place, cut) && (cut.look = cut.other, true); },
       kUnproven, Names::kAsCut, 0},
      {"a folder above renamed",
       [](Place& place, Cut& cut) {
         fs::rename(place.root / "top", place.root / "top2");
         cut.look = cut.part = place.root / "top2/parts/p.fig";
         return true;
       },
       kFinished, Names::kNew, 0},
      {"both copies removed",
       [](Place&, Cut& cut) { return fs::remove(copy_beside(cut, ".kobu-old-")) && fs::remove(copy_beside(cut, ".kobu-new-")); },
       kUnproven, Names::kAsCut, 0},
      {"the file system's device number changed (simulated)",
       [](Place&, Cut&) {
         platform::set_lasting_file_key_hook([](platform::LastingFileKey& key) { key.device += 0x10000; });
         return true;
       },
       kFinished, Names::kNew, 0},
      {"a file system named by its device number, renumbered (simulated), looked at by the name written",
       renumber, kFinished, Names::kNew, 0, {}, name_by_device},
      {"a file system named by its device number, renumbered (simulated), looked at by the other name",
       [&](Place& place, Cut& cut) { return renumber(place, cut) && (cut.look = cut.other, true); }, kFinished,
       Names::kNew, 0, {}, name_by_device},
      {"the new copy replaced by another file of the same size",
       [](Place&, Cut& cut) {
         const fs::path copy = copy_beside(cut, ".kobu-new-");
         std::ofstream(copy, std::ios::binary | std::ios::trunc) << kPlanted;
         return true;
       },
       kUnproven, Names::kAsCut, 0},
      {"the cut inode given to a restored old text (simulated)",
       [](Place&, Cut& cut) { return new_file_on_cut_inode(cut, kOldText, true); }, kNothing, Names::kGone, 0,
       the_new_file_saves},
      {"the cut inode given to another text (simulated)",
       [](Place&, Cut& cut) { return new_file_on_cut_inode(cut, lines_of("restored", 350'000), true); }, kNothing,
       Names::kGone, 0, the_new_file_saves},
      // Control rows.
      {"a plain cut, looked at by the name written", [](Place&, Cut&) { return true; }, kFinished, Names::kNew, 0},
      {"a plain cut, looked at by the other name", [](Place&, Cut& cut) { return cut.look = cut.other, true; },
       kFinished, Names::kNew, 0},
      {"the new copy alone removed", [](Place&, Cut& cut) { return fs::remove(copy_beside(cut, ".kobu-new-")); },
       {CutWriteRepair::kUnproven, CutWriteRepair::kLeft}, Names::kAsCut, 0},
      {"a second cut during the repair",
       [](Place&, Cut& cut) {
         const pid_t child = fork();
         if (child == 0) {
           platform::set_cut_write_step_hook([](CutWriteStep at, std::uint64_t where) {
             if (at == CutWriteStep::kOverwrite && where == 2 * kCutAt) raise(SIGKILL);
           });
           platform::repair_cut_write(cut.part, kTold);
           _exit(0);
         }
         int status = 0;
         return waitpid(child, &status, 0) == child;
       },
       // Where the repair wrote no chunk past the cut, it ended whole.
       {CutWriteRepair::kFinished, CutWriteRepair::kNone}, Names::kNew, 0},
      {"a record of the earlier form",
       [](Place&, Cut& cut) {
         const fs::path old_copy = copy_beside(cut, ".kobu-old-"), new_copy = copy_beside(cut, ".kobu-new-");
         fs::remove_all(records());
         fs::create_directories(records());
         struct stat info{};
         ::stat(cut.part.c_str(), &info);
         char name[64];
         std::snprintf(name, sizeof name, "%llx-%llx", static_cast<unsigned long long>(info.st_dev),
                       static_cast<unsigned long long>(info.st_ino));
         std::string text;
         for (const std::string& field : {std::string("kobu cut write 1"), cut.part.string(), old_copy.string(),
                                          new_copy.string(), std::to_string(kOldText.size()),
                                          std::to_string(kNewText.size())})
           text += field + '\0';
         std::ofstream(records() / name, std::ios::binary) << text;
         return true;
       },
       kFinished, Names::kNew, 0},
  };
  for (const Row& row : rows) EXPECT_TRUE(run_row(row, Needs::kNothing)) << row.what << " could not be set up";
}

TEST(CutWriteLook, AFileSystemMountedAgainOrAnotherOnItsNumber) {
  const Row rows[] = {
      {"mounted again through another loop device",
       [](Place& place, Cut&) { return remount_elsewhere(place); }, kFinished, Names::kNew, 0},
      {"another file system's file of the same device number and inode",
       [](Place& place, Cut& cut) {
         const int number = place.image->number();
         place.image->unmount();
         auto other = std::make_unique<test_support::LoopExt4>(place.dir.path() / "b.img");
         if (!other->mount(place.root, number)) return false;
         fs::create_directories(place.root / "top/parts");
         fs::create_directories(place.root / "other");
         for (int n = 0; n < 200; ++n) {
           const fs::path file = place.root / "top/parts" / ("f" + std::to_string(n));
           std::ofstream(file, std::ios::binary) << lines_of("another", 300'000);
           if (platform::file_id(file)->inode != cut.inode) continue;
           cut.look = file;
           cut.bystanders.emplace_back(file, lines_of("another", 300'000));
           std::swap(place.image, other);
           return true;
         }
         return false;
       },
       kNothing, Names::kGone, 1,
       [](Place& place, Cut& cut) {
         // The cut file system back, on the same number: its record is
         // there still.
         const int number = place.image->number();
         place.image.reset();
         place.image = std::make_unique<test_support::LoopExt4>(place.dir.path() / "a.img", false);
         ASSERT_TRUE(place.image->mount(place.root, number));
         EXPECT_EQ(platform::repair_cut_write(cut.part, kTold).repair, CutWriteRepair::kFinished);
         EXPECT_TRUE(platform::read_file(cut.part) == kNewText);
         EXPECT_TRUE(platform::read_file(cut.other) == kNewText);
         EXPECT_EQ(records_left(), 0u);
       }},
      {"the cut inode given to a restored old text",
       [](Place&, Cut& cut) { return new_file_on_cut_inode(cut, kOldText, false); }, kNothing, Names::kGone, 0,
       the_new_file_saves},
      {"the cut inode given to another text",
       [](Place&, Cut& cut) { return new_file_on_cut_inode(cut, lines_of("restored", 350'000), false); },
       kNothing, Names::kGone, 0, the_new_file_saves},
  };
  {
    TempDir dir;
    test_support::LoopExt4 probe(dir.path() / "probe.img");
    if (!probe.made() || !probe.mount(dir.path() / "probe")) GTEST_SKIP() << "no ext4 image may be mounted here";
  }
  // A loop device taken by another process meanwhile, or an inode not
  // given again, leaves a row out rather than failing it.
  std::string left_out;
  for (const Row& row : rows)
    if (!run_row(row, Needs::kMount)) left_out += std::string(" \"") + row.what + "\"";
  if (!left_out.empty()) GTEST_SKIP() << "rows that could not be set up here:" << left_out;
}

TEST(CutWriteLook, ACopyReplacedByAnotherUserIsNeverWrittenFrom) {
  const auto plant = [](bool hard_link) {
    return [hard_link](Place&, Cut& cut) {
      const fs::path copy = copy_beside(cut, ".kobu-new-");
      const std::optional<bool> planted = as_other_user([&] {
        const fs::path theirs = cut.part.parent_path() / ".mine";
        std::ofstream(hard_link ? theirs : fs::path(copy.string() + ".x"), std::ios::binary) << kPlanted;
        return ::unlink(copy.c_str()) == 0 &&
               (hard_link ? ::link(theirs.c_str(), copy.c_str()) : ::rename((copy.string() + ".x").c_str(), copy.c_str())) == 0;
      });
      return planted.value_or(false);
    };
  };
  const Row rows[] = {
      {"the new copy replaced by another user's file of the same size", plant(false), kUnproven, Names::kAsCut, 0},
      {"the new copy replaced by a hard link to another user's file", plant(true), kUnproven, Names::kAsCut, 0},
  };
  if (!as_other_user([] { return true; })) GTEST_SKIP() << "the test may not become another user";
  for (const Row& row : rows) EXPECT_TRUE(run_row(row, Needs::kOtherUser)) << row.what << " could not be set up";
}

// Two saves of the file at once, by its two names: one waits or is
// refused, and both names read one whole text, with nothing left beside.
TEST(CutWrite, TwoWritersAtOnceLeaveOneWholeText) {
  TwoNames file(lines_of("old", 300'000));
  const std::string first = lines_of("first", 350'000), second = lines_of("second", 250'000);
  std::vector<pid_t> writers;
  for (const auto& [name, text] : {std::pair{file.part, first}, std::pair{file.other, second}}) {
    const pid_t child = fork();
    if (child == 0) {
      platform::set_cut_write_step_hook([](CutWriteStep at, std::uint64_t) {
        if (at == CutWriteStep::kCopiesWhole) ::usleep(100'000);
      });
      _exit(platform::write_file_atomic(name, text) ? 0 : 1);
    }
    writers.push_back(child);
  }
  int saved = 0;
  for (const pid_t writer : writers) {
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    saved += WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  EXPECT_GE(saved, 1);
  const std::optional<std::string> text = platform::read_file(file.part);
  EXPECT_TRUE(text == first || text == second);
  EXPECT_TRUE(platform::read_file(file.other) == text);
  EXPECT_EQ(records_left(), 0u);
  EXPECT_EQ(names_in(file.part.parent_path()), std::vector<std::string>{"p.fig"});
}

}  // namespace
