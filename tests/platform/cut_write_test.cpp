#include "platform/cut_write.h"

#include "platform/atomic_file.h"
#include "platform/cut_write_record.h"
#include "platform/files.h"
#include "platform/lasting_file_key.h"
#include "platform/temporary_names.h"
#include "tests/platform/loop_ext4.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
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
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + " ";
  return text;
}

void write_text(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

fs::path records() { return platform::cut_write_records_folder(); }

// A file of two names in two folders: parts/p.fig and other/h.fig, the
// records folder empty.
struct TwoNames {
  TempDir dir;
  fs::path part;
  fs::path other;
  explicit TwoNames(const std::string& text)
      : part(dir.write("parts/p.fig", text)), other(dir.path() / "other" / "h.fig") {
    fs::create_directories(other.parent_path());
    fs::create_hard_link(part, other);
    fs::remove_all(records());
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

constexpr auto kTold = platform::CutWriteLook::kTellsUser;
constexpr auto kQuiet = platform::CutWriteLook::kQuiet;

bool is_record_name(const std::string& name) {
  return name.find('.') == std::string::npos && !name.starts_with(platform::kOwnFolderSaveMark);
}

std::vector<std::string> record_names() {
  std::vector<std::string> names = names_in(records());
  std::erase_if(names, [](const std::string& name) { return !is_record_name(name); });
  return names;
}

std::size_t records_left() { return record_names().size(); }

// Everything in the records folder but records: copies, files being
// written.
std::vector<std::string> not_records() {
  std::vector<std::string> names = names_in(records());
  std::erase_if(names, is_record_name);
  return names;
}

// The one record there, and its copies.
fs::path the_record() {
  const std::vector<std::string> names = record_names();
  return names.size() == 1 ? records() / names[0] : fs::path();
}
fs::path copy_of(std::string_view which) { return the_record().string() + std::string(which); }

// Sets an environment variable for as long as it lives.
class EnvSet {
 public:
  EnvSet(const char* name, const std::string& value) : name_(name) {
    if (const char* was = std::getenv(name)) was_ = was;
    ::setenv(name, value.c_str(), 1);
  }
  ~EnvSet() {
    if (was_) ::setenv(name_, was_->c_str(), 1);
    else ::unsetenv(name_);
  }
  EnvSet(const EnvSet&) = delete;
  EnvSet& operator=(const EnvSet&) = delete;

 private:
  const char* name_;
  std::optional<std::string> was_;
};

// A save killed at each step of its write over a file of two names: the
// next look at the file, by either name, leaves both names reading one
// whole text, the new one once the record is in place and whole copies
// stand, and says whether the file's bytes had been touched. No copy
// stands without its record, nothing is ever left beside the file, and a
// later save leaves nothing in the records folder.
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
        EXPECT_EQ(names_in(file.part.parent_path()), std::vector<std::string>{"p.fig"});
        for (const std::string& copy : not_records())
          if (!copy.starts_with(platform::kOwnFolderSaveMark)) {
            EXPECT_EQ(records_left(), 1u) << copy << " without its record";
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
        EXPECT_EQ(joined(names_in(records())), "") << "left in the records folder";
      }
    }
  }
}

// The file is synced before anything that names its texts goes: the
// copies, their folder synced, and then the record.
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

// The save a traced child makes (below): the target's path in the
// environment.
constexpr const char* kTracedSave = "KOBU_TRACED_CUT_SAVE";

TEST(CutWrite, TracedSave) {
  const char* target = std::getenv(kTracedSave);
  if (target == nullptr) GTEST_SKIP() << "run by TheSystemCallsOfASaveComeInOrder";
  ASSERT_TRUE(platform::write_file_atomic(target, lines_of("new", 300'000)));
}

// The same order as the system sees it: the file's fsync, the copies'
// unlinks, the records folder's fsync, the record's unlink and the
// folder's fsync again, in this order and none missing.
TEST(CutWrite, TheSystemCallsOfASaveComeInOrder) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "no strace here";
  TwoNames file(lines_of("old", 200'000));
  const fs::path log = file.dir.path() / "trace";
  // The leak check cannot run under a tracer.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  const std::string command = "env ASAN_OPTIONS='" + std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0' " +
                              std::string(kTracedSave) + "='" + file.part.string() + "' strace -f -y -qq -o '" +
                              log.string() + "' -e trace=fsync,fdatasync,unlink,unlinkat '/proc/" +
                              std::to_string(::getpid()) + "/exe' --gtest_filter=CutWrite.TracedSave >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_EQ(platform::read_file(file.other), lines_of("new", 300'000));
  std::vector<std::string> calls;
  std::ifstream in(log);
  const std::string folder = records().string();
  for (std::string line; std::getline(in, line);) {
    if (line.find(" = 0") == std::string::npos) continue;
    const bool sync = line.find("fsync(") != std::string::npos || line.find("fdatasync(") != std::string::npos;
    const bool unlink = line.find("unlink") != std::string::npos;
    if (sync && line.find("<" + file.part.string() + ">") != std::string::npos) calls.push_back("file synced");
    else if (sync && line.find("<" + folder + ">") != std::string::npos) calls.push_back("folder synced");
    else if (unlink && (line.find(".old\"") != std::string::npos || line.find(".new\"") != std::string::npos))
      calls.push_back("copy removed");
    else if (unlink && line.find(folder + "/") != std::string::npos &&
             line.find(platform::kOwnFolderSaveMark) == std::string::npos)
      calls.push_back("record removed");
  }
  // From the file's sync on.
  const auto from = std::find(calls.begin(), calls.end(), "file synced");
  ASSERT_NE(from, calls.end()) << joined(calls);
  const std::vector<std::string> tail(from, calls.end());
  const std::vector<std::string> expected{"file synced",   "copy removed",   "copy removed",
                                          "folder synced", "record removed", "folder synced"};
  EXPECT_EQ(tail, expected) << joined(calls);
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
  EXPECT_EQ(joined(names_in(records())), "");
  EXPECT_EQ(names_in(file.part.parent_path()), std::vector<std::string>{"p.fig"});
  EXPECT_EQ(platform::repair_cut_write(file.part, kTold).repair, CutWriteRepair::kNone);
}

// A save handed the file's text as last known takes its digest for the
// copy aside only while the file is still in that state: the digest a
// save hands on is right, and a change since (even of the same size, in
// another program) is read for its own.
TEST(CutWrite, TheOldTextsDigestIsKnownOnlyForTheFileAsItWas) {
  const std::string first = lines_of("first", 200'000);
  const std::string second = lines_of("second", 200'000);
  const std::string theirs = lines_of("theirs", 200'000);
  struct Case {
    const char* what;
    bool changed_since;
  };
  for (const Case& c : {Case{"the file as the last save left it", false},
                        Case{"the file changed since by another program", true}}) {
    SCOPED_TRACE(c.what);
    TwoNames file(lines_of("old", 150'000));
    std::optional<platform::KnownText> known;
    ASSERT_TRUE(platform::write_file_atomic(file.part, first, {}, nullptr, nullptr, {},
                                            platform::AtLink::kWriteThrough, &known));
    ASSERT_TRUE(known.has_value());
    EXPECT_EQ(known->digest, platform::text_digest_of(first));
    EXPECT_EQ(known->state, platform::file_state(file.part));
    if (c.changed_since) {
      // Past the file system's clock tick: the change takes a stamp of its
      // own, as any change not made at once after the save's.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      write_text(file.other, theirs);
    }
    const std::string old_text = *platform::read_file(file.part);
    const pid_t child = fork();
    if (child == 0) {
      platform::set_cut_write_step_hook([](CutWriteStep at, std::uint64_t) {
        if (at == CutWriteStep::kCopiesWhole) raise(SIGKILL);
      });
      std::optional<platform::KnownText> text = known;
      platform::write_file_atomic(file.part, second, {}, nullptr, nullptr, {}, platform::AtLink::kWriteThrough,
                                  &text);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::optional<platform::CutWriteRecord> record =
        platform::read_cut_write_record(platform::read_file(the_record()).value_or(""));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->old_hash, platform::text_digest_of(old_text));
    EXPECT_EQ(record->new_hash, platform::text_digest_of(second));
    EXPECT_EQ(platform::repair_cut_write(file.other, kTold).repair, CutWriteRepair::kFinished);
    EXPECT_TRUE(platform::read_file(file.part) == second);
  }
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
  EXPECT_EQ(outcome.old_text.parent_path(), records());
  EXPECT_EQ(records_left(), 0u);
}

// A look that cannot prove the file whole keeps the record for a look
// that tells the user, and meanwhile every save of the file is refused.
TEST(CutWrite, AQuietLookKeepsWhatItCannotProve) {
  const std::string old_text = lines_of("old", 200'000);
  TwoNames file(old_text);
  ASSERT_TRUE(save_killed_at(file.part, lines_of("new", 300'000), CutWriteStep::kOverwrite, 1 << 16));
  const std::string mixed = *platform::read_file(file.part);
  ASSERT_TRUE(fs::remove(copy_of(".new")));
  EXPECT_EQ(platform::repair_cut_write(file.other, kQuiet).repair, CutWriteRepair::kUnproven);
  EXPECT_EQ(records_left(), 1u);
  std::error_code why;
  EXPECT_FALSE(platform::write_file_atomic(file.other, "later", {}, &why));
  EXPECT_EQ(why, std::errc::device_or_resource_busy) << why.message();
  EXPECT_EQ(platform::read_file(file.part), mixed);
  EXPECT_EQ(records_left(), 1u);
  EXPECT_EQ(platform::repair_cut_write(file.other, kTold).repair, CutWriteRepair::kUnproven);
  EXPECT_EQ(records_left(), 0u);
  ASSERT_TRUE(platform::write_file_atomic(file.other, "later"));
  EXPECT_EQ(platform::read_file(file.part), "later");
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

// A full disk met at each stage of a write over a file of two names, the
// records folder on the file's file system or on one of its own: the save
// fails with the system's reason (the records folder's, where it is that
// folder that is full), both names keep the old text and nothing is left
// beside them or in the records folder.
TEST(CutWrite, AFullDiskLeavesNothingBehind) {
  constexpr std::uint64_t kOld = 200 * 1024, kNew = 300 * 1024;
  const std::string old_text = lines_of("old", kOld);
  const std::string new_text = lines_of("new", kNew);
  struct Case {
    const char* stage;
    bool records_apart;  // the records folder alone on the small file system
    std::uint64_t free;
    bool records_full;
  };
  for (const Case c : {Case{"the new text", false, 100 * 1024, true},
                       Case{"the old text's copy", false, kNew + 100 * 1024, true},
                       Case{"the write over the file", false, kNew + kOld + 40 * 1024, false},
                       Case{"the copies' place apart, the new text", true, 100 * 1024, true},
                       Case{"the copies' place apart, the old text's copy", true, kNew + 100 * 1024, true}}) {
    SCOPED_TRACE(c.stage);
    TempDir dir;
    const SmallFileSystem small(dir.path() / "small");
    if (!small.mounted()) GTEST_SKIP() << "no file system may be mounted here (not root)";
    const EnvSet state("XDG_STATE_HOME", (dir.path() / "small/state").string());
    const fs::path part = dir.write(c.records_apart ? "big/p.fig" : "small/p.fig", old_text);
    fs::create_hard_link(part, part.parent_path() / "h.fig");
    small.leave_free(c.free);
    std::error_code why;
    EXPECT_FALSE(platform::write_file_atomic(part, new_text, {}, &why));
    EXPECT_EQ(why, std::errc::no_space_on_device) << why.message();
    EXPECT_EQ(platform::is_records_folder_error(why), c.records_full) << why.message();
    EXPECT_TRUE(platform::read_file(part) == old_text);
    EXPECT_TRUE(platform::read_file(part.parent_path() / "h.fig") == old_text);
    EXPECT_EQ(joined(names_in(part.parent_path())), c.records_apart ? "h.fig p.fig " : "filler h.fig p.fig state ");
    EXPECT_EQ(joined(names_in(records())), "");
  }
}

// A look at a file of two names whose save was cut in its write over the
// bytes, after whatever happened between: no name is left reading a mixed
// text unless the look says so (kUnproven, kLeft, kMixedCopy: the view's
// box), nothing is written from a copy that is not proven, no other file
// is written, and a record goes only once its file is proven or told of.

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
  platform::LastingFileKey key;
  // Files no look may write, with their bytes.
  std::vector<std::pair<fs::path, std::string>> bystanders;
};

platform::LastingFileKey key_of(const fs::path& file) {
  const platform::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  return fd ? platform::lasting_file_key(fd.get()).value_or(platform::LastingFileKey{}) : platform::LastingFileKey{};
}

Cut cut_two_names(const fs::path& root) {
  Cut cut{root / "top/parts/p.fig", root / "other/h.fig", {}, {}, {}, {}};
  fs::create_directories(cut.part.parent_path());
  fs::create_directories(cut.other.parent_path());
  write_text(cut.part, kOldText);
  fs::create_hard_link(cut.part, cut.other);
  EXPECT_TRUE(save_killed_at(cut.part, kNewText, CutWriteStep::kOverwrite, kCutAt));
  cut.mixed = platform::read_file(cut.part).value_or("");
  EXPECT_TRUE(cut.mixed != kOldText && cut.mixed != kNewText) << "the cut left no mixed text";
  cut.key = key_of(cut.part);
  cut.look = cut.part;
  return cut;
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
  write_text(restored, text);
  const std::uint64_t inode = platform::file_id(restored)->inode;
  if (simulate) {
    platform::set_lasting_file_key_hook([inode, cut_inode = cut.key.inode](platform::LastingFileKey& key) {
      if (key.inode == inode) key.inode = cut_inode;
    });
  } else if (inode != cut.key.inode) {
    return false;
  }
  cut.look = restored;
  cut.bystanders.emplace_back(restored, text);
  return true;
}

// A save of the new file by a second name is not refused.
void the_new_file_saves(Cut& cut) {
  fs::create_hard_link(cut.look, cut.look.parent_path() / "second.fig");
  std::error_code why;
  EXPECT_TRUE(platform::write_file_atomic(cut.look, "later", {}, &why)) << why.message();
  EXPECT_EQ(platform::read_file(cut.look.parent_path() / "second.fig"), "later");
}

// The cut file's next look finishes it, whatever another file's look did.
void the_cut_file_is_finished(Cut& cut) {
  EXPECT_EQ(platform::repair_cut_write(cut.other, kTold).repair, CutWriteRepair::kFinished);
  EXPECT_TRUE(platform::read_file(cut.part) == kNewText);
  EXPECT_TRUE(platform::read_file(cut.other) == kNewText);
  EXPECT_EQ(joined(names_in(records())), "");
  for (const auto& [file, text] : cut.bystanders)
    EXPECT_TRUE(platform::read_file(file) == text) << file << " was written";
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

// The cut's record put back in a form an earlier program wrote: the
// first two with their copies beside the file under the names that
// program gave them, in a folder of the mode given; the third with them
// beside the record, proven by SHA-256.
void as_earlier_form(Cut& cut, int form, fs::perms folder_mode) {
  const std::optional<platform::CutWriteRecord> record =
      platform::read_cut_write_record(platform::read_file(the_record()).value_or(""));
  ASSERT_TRUE(record);
  const fs::path old_copy = platform::temporary_beside(cut.part, "x", platform::kOldTextMark);
  const fs::path new_copy = platform::temporary_beside(cut.part, "x", platform::kNewTextMark);
  if (form < 3) {
    fs::rename(copy_of(".old"), old_copy);
    fs::rename(copy_of(".new"), new_copy);
    fs::remove(the_record());
  }
  std::string text;
  const auto field = [&text](const std::string& value) { text += value + '\0'; };
  const auto sha256_hex = [](const std::string& bytes) {
    return platform::digest_hex(platform::text_digest_of(bytes, platform::DigestAlgorithm::kSha256));
  };
  const auto optional = [](const auto& value) { return value ? std::to_string(*value) : std::string(); };
  char hex_name[64];
  fs::path at = the_record();
  if (form == 1) {
    std::snprintf(hex_name, sizeof hex_name, "%llx-%llx", static_cast<unsigned long long>(cut.key.device),
                  static_cast<unsigned long long>(cut.key.inode));
    for (const std::string& value : {std::string("kobu cut write 1"), cut.part.string(), old_copy.string(),
                                     new_copy.string(), std::to_string(kOldText.size()), std::to_string(kNewText.size())})
      field(value);
  } else if (form == 2) {
    std::snprintf(hex_name, sizeof hex_name, "%s-%llx", cut.key.file_system.c_str(),
                  static_cast<unsigned long long>(cut.key.inode));
    for (const std::string& value :
         {std::string("kobu cut write 2"), cut.key.file_system, std::to_string(cut.key.inode),
          optional(cut.key.generation), optional(cut.key.birth_ns), cut.part.string(), old_copy.string(),
          new_copy.string(), std::to_string(kOldText.size()), std::to_string(kNewText.size()), sha256_hex(kOldText),
          sha256_hex(kNewText)})
      field(value);
  } else {
    for (const std::string& value :
         {std::string("kobu cut write 3"), cut.key.file_system, std::to_string(cut.key.inode),
          optional(cut.key.generation), optional(cut.key.birth_ns), cut.part.string(),
          std::to_string(kOldText.size()), std::to_string(kNewText.size()), sha256_hex(kOldText),
          sha256_hex(kNewText)})
      field(value);
  }
  if (form < 3) at = records() / hex_name;
  write_text(at, text);
  fs::permissions(cut.part.parent_path(), folder_mode);
}

enum class Needs { kNothing, kMount, kOtherUser, kRoot };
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
  Needs needs = Needs::kNothing;
};

bool is_told(CutWriteRepair repair) {
  return repair == CutWriteRepair::kUnproven || repair == CutWriteRepair::kLeft ||
         repair == CutWriteRepair::kMixedCopy;
}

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
  fs::remove_all(records());
  if (row.before_cut) row.before_cut();
  Cut cut = cut_two_names(place.root);
  const bool set_up = row.between(place, cut);
  if (!set_up) {
    platform::set_lasting_file_key_hook({});
    return false;
  }
  const platform::CutWriteOutcome outcome = platform::repair_cut_write(cut.look, kTold);
  platform::set_cut_write_step_hook({});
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
    EXPECT_TRUE(*text == kNewText || *text == kOldText || is_told(outcome.repair) || row.then)
        << name << " is left mixed unseen";
    EXPECT_EQ(text->find("theirs"), std::string::npos) << name << " was written from a copy not of the writer";
  }
  for (const auto& [file, text] : cut.bystanders)
    EXPECT_TRUE(platform::read_file(file) == text) << file << " was written";
  EXPECT_EQ(records_left(), row.records);
  if (row.records == 0 && !is_told(outcome.repair)) {
    EXPECT_EQ(joined(not_records()), "") << "copies left without their record";
  }
  if (row.then) row.then(place, cut);
  platform::set_lasting_file_key_hook({});
  return true;
}

void run_rows(const std::vector<Row>& rows) {
  const bool root = ::geteuid() == 0;
  const bool other_user = as_other_user([] { return true; }).has_value();
  std::string left_out;
  for (const Row& row : rows) {
    if ((row.needs == Needs::kRoot && !root) || (row.needs == Needs::kOtherUser && !other_user)) {
      left_out += std::string(" \"") + row.what + "\"";
      continue;
    }
    EXPECT_TRUE(run_row(row, row.needs == Needs::kRoot ? Needs::kNothing : row.needs))
        << row.what << " could not be set up";
  }
  if (!left_out.empty()) std::printf("rows left out here:%s\n", left_out.c_str());
}

const std::vector<CutWriteRepair> kFinished{CutWriteRepair::kFinished};
const std::vector<CutWriteRepair> kUnproven{CutWriteRepair::kUnproven};
const std::vector<CutWriteRepair> kNothing{CutWriteRepair::kNone};

// The look's key made that of the cut file (file system, inode and, as
// asked, generation and birth) for the file at `path`: another file
// system of the same key, as a block copy of the disk has.
void give_cut_key(const fs::path& path, const Cut& cut, bool same_birth) {
  const std::uint64_t inode = platform::file_id(path)->inode;
  platform::set_lasting_file_key_hook([inode, key = cut.key, same_birth](platform::LastingFileKey& seen) {
    if (seen.inode != inode) return;
    seen.file_system = key.file_system;
    seen.inode = key.inode;
    seen.generation = key.generation;
    seen.birth_ns = same_birth ? key.birth_ns : std::optional<std::int64_t>(key.birth_ns.value_or(0) + 1);
    if (!same_birth && !key.birth_ns) seen.generation = key.generation.value_or(0) + 1;
  });
}

// A copy of the cut file's folders elsewhere (its file holding `text`),
// given the cut file's key: the look is at the copy.
bool block_copy(Place& place, Cut& cut, const std::string& text, bool same_birth) {
  const fs::path copy = place.dir.path() / "copy/top/parts/p.fig";
  fs::create_directories(copy.parent_path());
  write_text(copy, text);
  give_cut_key(copy, cut, same_birth);
  cut.look = copy;
  cut.bystanders.emplace_back(copy, text);
  return true;
}

TEST(CutWriteLook, MovedRenamedOrOtherFilesCutsAreFinishedOrTold) {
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
  // Another file on the cut inode of a file system of the cut one's
  // device number: at another path, of another text, born otherwise or,
  // where the file systems keep no birth, alike. The first inode is the
  // other file's, the second the cut one's.
  struct KeyMap {
    std::uint64_t other = 0, cut = 0;
    bool renumbered = false;
  };
  const auto mapped = std::make_shared<KeyMap>();
  const auto keys_by_device = [mapped](bool births_kept) {
    return [mapped, births_kept] {
      *mapped = {};
      platform::set_lasting_file_key_hook([mapped, births_kept](platform::LastingFileKey& key) {
        if (mapped->renumbered) key.device += 0x10000;
        key.file_system = "d" + std::to_string(key.device);
        if (!births_kept) key.generation = key.birth_ns = std::nullopt;
        if (mapped->other != 0 && key.inode == mapped->other) key.inode = mapped->cut;
      });
    };
  };
  const auto another_on_the_number = [mapped](Place& place, Cut& cut) {
    const fs::path other = place.dir.path() / "second/top/parts/q.fig";
    fs::create_directories(other.parent_path());
    write_text(other, lines_of("another", 350'000));
    mapped->other = platform::file_id(other)->inode;
    mapped->cut = cut.key.inode;
    cut.look = other;
    cut.bystanders.emplace_back(other, lines_of("another", 350'000));
    return true;
  };
  const auto replace_new_copy = [](const std::function<bool(const fs::path&)>& with) {
    return [with](Place&, Cut&) {
      const fs::path copy = copy_of(".new");
      return fs::remove(copy) && with(copy);
    };
  };
  const auto then_finished = [](Place&, Cut& cut) { the_cut_file_is_finished(cut); };
  const std::vector<Row> rows = {
      {"the file's folder renamed, looked at there",
       [&](Place& place, Cut& cut) { return rename_part_folder(place, cut) && (cut.look = cut.part, true); },
       kFinished, Names::kNew, 0},
      {"the file's folder renamed, looked at by the other name",
       [&](Place& place, Cut& cut) { return rename_part_folder(place, cut) && (cut.look = cut.other, true); },
       kFinished, Names::kNew, 0},
      {"a folder above both names renamed, looked at by the other name",
       [](Place& place, Cut& cut) {
         fs::rename(place.root, place.dir.path() / "files2");
         cut.part = place.dir.path() / "files2/top/parts/p.fig";
         cut.look = cut.other = place.dir.path() / "files2/other/h.fig";
         return true;
       },
       kFinished, Names::kNew, 0},
      {"both copies removed",
       [](Place&, Cut&) { return fs::remove(copy_of(".old")) && fs::remove(copy_of(".new")); }, kUnproven,
       Names::kAsCut, 0},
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
      {"another file system on the cut one's device number, its file on the cut inode (simulated)",
       another_on_the_number, kNothing, Names::kAsCut, 1, then_finished, keys_by_device(true)},
      {"the same, file systems that keep no birth nor generation (simulated)", another_on_the_number, kNothing,
       Names::kAsCut, 1, then_finished, keys_by_device(false)},
      {"a file system named by its device number renumbered, the cut file's folder moved, another file on its "
       "inode looked at (simulated)",
       [&](Place& place, Cut& cut) {
         mapped->renumbered = true;
         return rename_part_folder(place, cut) && another_on_the_number(place, cut);
       },
       kNothing, Names::kAsCut, 1, then_finished, keys_by_device(false)},
      {"two file systems of one key, the copy made before the cut (simulated)",
       [](Place& place, Cut& cut) { return block_copy(place, cut, kOldText, true); }, kNothing, Names::kAsCut, 1,
       then_finished},
      {"two file systems of one key, the copy made after the cut (simulated)",
       [](Place& place, Cut& cut) { return block_copy(place, cut, cut.mixed, true); },
       {CutWriteRepair::kMixedCopy}, Names::kAsCut, 1, then_finished},
      {"two file systems of one key, the copy's file written anew since (simulated)",
       [](Place& place, Cut& cut) { return block_copy(place, cut, cut.mixed, false); }, kNothing, Names::kAsCut, 1,
       then_finished},
      {"the new copy replaced by another file of the same size",
       replace_new_copy([](const fs::path& copy) { return write_text(copy, kPlanted), true; }), kUnproven,
       Names::kAsCut, 0},
      {"the new copy replaced by a hard link to a file open to all, of the copy's very bytes",
       [](Place& place, Cut&) {
         const fs::path open_to_all = place.dir.path() / "open.fig";
         fs::copy_file(copy_of(".new"), open_to_all);
         fs::permissions(open_to_all, fs::perms::all);
         return fs::remove(copy_of(".new")) && (fs::create_hard_link(open_to_all, copy_of(".new")), true);
       },
       kUnproven, Names::kAsCut, 0},
      {"the new copy given to another owner, of the copy's very bytes",
       [](Place&, Cut&) { return ::chown(copy_of(".new").c_str(), 65534, 65534) == 0; }, kUnproven,
       Names::kAsCut, 0, {}, {}, Needs::kRoot},
      {"the new copy written over after the look proved it",
       [](Place&, Cut&) {
         platform::set_cut_write_step_hook([](CutWriteStep step, std::uint64_t) {
           if (step == CutWriteStep::kCopiesProven) write_text(copy_of(".new"), kPlanted);
         });
         return true;
       },
       kFinished, Names::kNew, 0},
      {"the cut inode given to a restored old text (simulated)",
       [](Place&, Cut& cut) { return new_file_on_cut_inode(cut, kOldText, true); }, kNothing, Names::kGone, 1,
       [](Place&, Cut& cut) { the_new_file_saves(cut); }},
      {"the cut inode given to another text (simulated)",
       [](Place&, Cut& cut) { return new_file_on_cut_inode(cut, lines_of("restored", 350'000), true); }, kNothing,
       Names::kGone, 1, [](Place&, Cut& cut) { the_new_file_saves(cut); }},
      {"a record of the second form naming the user's own files as its copies",
       [](Place& place, Cut& cut) {
         as_earlier_form(cut, 2, fs::perms::owner_all);
         // A backup of the file and a note of the user's, of the sizes and
         // digests the record gives.
         const std::optional<platform::CutWriteRecord> record =
             platform::read_cut_write_record(*platform::read_file(records() / names_in(records()).front()));
         for (const fs::path& copy : {record->old_text, record->new_text}) {
           const fs::path own = place.dir.path() / (copy == record->old_text ? "p.fig.bak" : "notes.txt");
           fs::rename(copy, own);
           cut.bystanders.emplace_back(own, *platform::read_file(own));
         }
         std::string text = *platform::read_file(records() / names_in(records()).front());
         for (const auto& [own, bytes] : cut.bystanders) {
           const std::string copy = own.filename() == "notes.txt" ? record->new_text.string() : record->old_text.string();
           text.replace(text.find(copy), copy.size(), own.string());
         }
         write_text(records() / names_in(records()).front(), text);
         return true;
       },
       kUnproven, Names::kAsCut, 0},
      // Control rows.
      {"a plain cut, looked at by the name written", [](Place&, Cut&) { return true; }, kFinished, Names::kNew, 0},
      {"a plain cut, looked at by the other name", [](Place&, Cut& cut) { return cut.look = cut.other, true; },
       kFinished, Names::kNew, 0},
      {"the file's folder renamed, looked at by the name written, a second look by the other name",
       [&](Place& place, Cut& cut) { return rename_part_folder(place, cut) && (cut.look = cut.part, true); },
       kFinished, Names::kNew, 0,
       [](Place&, Cut& cut) { EXPECT_EQ(platform::repair_cut_write(cut.other, kTold).repair, CutWriteRepair::kNone); }},
      {"the new copy alone removed", [](Place&, Cut&) { return fs::remove(copy_of(".new")); },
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
      {"a record of the first form, its copies in a folder of the user's alone",
       [](Place&, Cut& cut) { return as_earlier_form(cut, 1, fs::perms::owner_all), true; }, kFinished, Names::kNew,
       0},
      {"a record of the second form, its copies in a folder of the user's alone, looked at by the other name",
       [](Place&, Cut& cut) { return as_earlier_form(cut, 2, fs::perms::owner_all), (cut.look = cut.other, true); },
       kFinished, Names::kNew, 0},
      {"a record of the third form, proven by SHA-256, looked at by the other name",
       [](Place&, Cut& cut) { return as_earlier_form(cut, 3, fs::perms::owner_all), (cut.look = cut.other, true); },
       kFinished, Names::kNew, 0},
      {"a record of the first form, its copies in a folder others may write",
       [](Place&, Cut& cut) { return as_earlier_form(cut, 1, fs::perms::all), true; }, kUnproven, Names::kAsCut, 0},
      {"a record of the second form, its copies in a folder others may write",
       [](Place&, Cut& cut) { return as_earlier_form(cut, 2, fs::perms::all), true; }, kUnproven, Names::kAsCut, 0},
  };
  run_rows(rows);
}

// A block copy of the place's image, mounted beside it for a row.
std::unique_ptr<test_support::LoopExt4> block_copy_image;

TEST(CutWriteLook, RealFileSystemsMountedAgainCopiedOrAnotherOnItsNumber) {
  // The image copied block by block while unmounted: a file system of the
  // very same UUID, inodes and births, mounted beside the first.
  const auto block_copy_mounted = [](Place& place, Cut& cut) {
    const int number = place.image->number();
    place.image->unmount();
    fs::copy_file(place.dir.path() / "a.img", place.dir.path() / "b.img");
    if (!place.image->mount(place.root, number)) return false;
    auto copy = std::make_unique<test_support::LoopExt4>(place.dir.path() / "b.img", false);
    const fs::path at = place.dir.path() / "copy";
    if (!copy->mount(at)) return false;
    cut.look = at / "top/parts/p.fig";
    cut.bystanders.emplace_back(cut.look, cut.mixed);
    block_copy_image = std::move(copy);
    return true;
  };
  const std::vector<Row> rows = {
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
           write_text(file, lines_of("another", 300'000));
           if (platform::file_id(file)->inode != cut.key.inode) continue;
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
         cut.bystanders.clear();
         the_cut_file_is_finished(cut);
       }},
      {"a block copy of the disk mounted beside it, made after the cut", block_copy_mounted,
       {CutWriteRepair::kMixedCopy}, Names::kAsCut, 1,
       [](Place&, Cut& cut) {
         the_cut_file_is_finished(cut);
         block_copy_image.reset();
       }},
      {"the cut inode given to a restored old text",
       [](Place&, Cut& cut) { return new_file_on_cut_inode(cut, kOldText, false); }, kNothing, Names::kGone, 1,
       [](Place&, Cut& cut) { the_new_file_saves(cut); }},
      {"the cut inode given to another text",
       [](Place&, Cut& cut) { return new_file_on_cut_inode(cut, lines_of("restored", 350'000), false); },
       kNothing, Names::kGone, 1, [](Place&, Cut& cut) { the_new_file_saves(cut); }},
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

TEST(CutWriteLook, CopiesAnotherUserPutAreNeverWrittenFrom) {
  // Where an earlier program kept the copies beside the file, in a folder
  // the other user may write.
  const auto plant = [](bool hard_link) {
    return [hard_link](Place&, Cut& cut) {
      as_earlier_form(cut, 2, fs::perms::all);
      const fs::path copy = [&] {
        for (const std::string& name : names_in(cut.part.parent_path()))
          if (name.find(".kobu-new-") != std::string::npos) return cut.part.parent_path() / name;
        return fs::path();
      }();
      const std::optional<bool> planted = as_other_user([&] {
        const fs::path theirs = cut.part.parent_path() / ".mine";
        write_text(hard_link ? theirs : fs::path(copy.string() + ".x"), kPlanted);
        return ::unlink(copy.c_str()) == 0 &&
               (hard_link ? ::link(theirs.c_str(), copy.c_str()) : ::rename((copy.string() + ".x").c_str(), copy.c_str())) == 0;
      });
      return planted.value_or(false);
    };
  };
  const std::vector<Row> rows = {
      {"the new copy replaced by another user's file of the same size", plant(false), kUnproven, Names::kAsCut, 0,
       {}, {}, Needs::kOtherUser},
      {"the new copy replaced by a hard link to another user's file", plant(true), kUnproven, Names::kAsCut, 0, {},
       {}, Needs::kOtherUser},
  };
  if (!as_other_user([] { return true; })) GTEST_SKIP() << "the test may not become another user";
  run_rows(rows);
}

// An entry at the file's record name that this program cannot read: every
// look and save returns at once, tells it, keeps it, and writes nothing.
TEST(CutWriteLook, AnUnreadableRecordIsKeptToldAndRefusesSaves) {
  struct Kind {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const auto text = [](const std::string& bytes) { return [bytes](const fs::path& at) { write_text(at, bytes); }; };
  const std::string whole = [] {
    platform::CutWriteRecord record;
    record.key.file_system = "d1";
    record.file = "/a";
    record.old_hash = record.new_hash = platform::TextDigest{};
    return platform::cut_write_record_text(record);
  }();
  std::string later = whole;
  later.replace(0, std::string_view("kobu cut write 4").size(), "kobu cut write 9");
  const Kind kinds[] = {
      {"a pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
      {"a link", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }},
      {"a folder", [](const fs::path& at) { fs::create_directory(at); }},
      {"half a record", text(whole.substr(0, whole.size() / 2))},
      {"random bytes", text(std::string("\x8f\x01kobu\xff\x00\x12", 9))},
      {"an empty file", text("")},
      {"a later format", text(later)},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.what);
    TwoNames file(kOldText);
    ASSERT_TRUE(save_killed_at(file.part, kNewText, CutWriteStep::kOverwrite, kCutAt));
    const std::string mixed = *platform::read_file(file.part);
    const fs::path entry = the_record();
    fs::remove(entry);
    kind.make(entry);
    for (const fs::path& name : {file.part, file.other}) {
      const auto start = std::chrono::steady_clock::now();
      const platform::CutWriteOutcome outcome = platform::repair_cut_write(name, kTold);
      std::error_code why;
      EXPECT_FALSE(platform::write_file_atomic(name, "later", {}, &why));
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
      EXPECT_EQ(outcome.repair, CutWriteRepair::kUnreadable);
      EXPECT_EQ(outcome.record, entry);
      EXPECT_EQ(why, platform::unreadable_record_error()) << why.message();
      std::error_code ec;
      EXPECT_TRUE(fs::exists(fs::symlink_status(entry, ec))) << "the entry was removed";
      EXPECT_EQ(platform::read_file(file.part), mixed);
      EXPECT_EQ(names_in(file.part.parent_path()), std::vector<std::string>{"p.fig"});
    }
    fs::remove_all(records());
  }
}

// Two saves of the file at once, by its two names: one waits or is
// refused, and both names read one whole text, with nothing left behind.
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
  EXPECT_EQ(joined(names_in(records())), "");
  EXPECT_EQ(names_in(file.part.parent_path()), std::vector<std::string>{"p.fig"});
}

}  // namespace
