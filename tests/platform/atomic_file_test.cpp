#include "platform/atomic_file.h"

#include "platform/cut_write_record.h"
#include "platform/files.h"
#include "platform/process_place.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

using test_support::TempDir;

// The start of the temporary names a writer of this place with the pid
// gives the target.
std::string marked(const std::string& target, pid_t pid) {
  return "." + target + ".kobu-save-" + platform::process_place() + "-" + std::to_string(pid) + "-";
}

std::size_t entries_in(const std::filesystem::path& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

// A child process that saved 1 MiB under a 4 KiB file-size limit, with the
// limit's signal as given: its pid and wait status, the pid -1 when it
// could not be run.
struct EndedSave {
  pid_t pid = -1;
  int status = 0;
};
EndedSave save_past_size_limit(const std::filesystem::path& target, void (*on_limit)(int)) {
  EndedSave save;
  save.pid = fork();
  if (save.pid == 0) {
    std::signal(SIGXFSZ, on_limit);
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::error_code why;
    const bool saved = platform::write_file_atomic(target, std::string(1 << 20, 'n'), {}, &why);
    _exit(saved ? 1 : why == std::errc::file_too_large ? 0 : 2);
  }
  if (save.pid > 0 && waitpid(save.pid, &save.status, 0) != save.pid) save.pid = -1;
  return save;
}

// A child process killed in the middle of a save, its text partly written.
EndedSave killed_save(const std::filesystem::path& target) {
  EndedSave save;
  save.pid = fork();
  if (save.pid == 0) {
    platform::AtomicFileWriter writer(target);
    writer.write(std::string(1 << 20, 'n'));
    raise(SIGKILL);
    _exit(1);
  }
  if (save.pid > 0 && waitpid(save.pid, &save.status, 0) != save.pid) save.pid = -1;
  return save;
}

TEST(AtomicFile, CommitReplacesTheTarget) {
  TempDir dir;
  const auto target = dir.write("model.fig", "old");
  ASSERT_TRUE(platform::write_file_atomic(target, "new\r\n"));
  EXPECT_EQ(platform::read_file(target), "new\r\n");
  EXPECT_EQ(entries_in(dir.path()), 1u);
}

TEST(AtomicFile, AbandonedWriteLeavesTheOldFile) {
  TempDir dir;
  const auto target = dir.write("model.fig", "old");
  {
    platform::AtomicFileWriter writer(target);
    ASSERT_TRUE(writer.write("first half"));
    // the caller meets an error and returns without committing
  }
  EXPECT_EQ(platform::read_file(target), "old");
  EXPECT_EQ(entries_in(dir.path()), 1u);
}

// The write fails part-way, as it would for a full disk, whether the
// limit's signal is ignored or left at its default (a writer ignores it
// itself); the child exits 0 when the save said so and gave the system's
// reason.
TEST(AtomicFile, FailedDiskWriteLeavesTheOldFile) {
  for (void (*on_limit)(int) : {SIG_IGN, SIG_DFL}) {
    SCOPED_TRACE(on_limit == SIG_IGN ? "signal ignored" : "signal at its default");
    TempDir dir;
    const auto target = dir.write("model.fig", "old");
    const EndedSave save = save_past_size_limit(target, on_limit);
    ASSERT_GT(save.pid, 0);
    ASSERT_TRUE(WIFEXITED(save.status)) << "the save ended the process";
    EXPECT_NE(WEXITSTATUS(save.status), 1) << "the failed save reported success";
    EXPECT_NE(WEXITSTATUS(save.status), 2) << "the failed save gave another reason";
    EXPECT_EQ(platform::read_file(target), "old");
    EXPECT_EQ(entries_in(dir.path()), 1u) << "temporary file left behind";
  }
}

// A save killed part way leaves its temporary file and the old model; the
// next save removes it.
TEST(AtomicFile, KilledSaveLeftoverGoesWithTheNextSave) {
  TempDir dir;
  const auto target = dir.write("model.fig", "old");
  const EndedSave save = killed_save(target);
  ASSERT_GT(save.pid, 0);
  ASSERT_TRUE(WIFSIGNALED(save.status)) << "the save should have been killed";
  std::filesystem::path leftover;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename().string().starts_with(marked("model.fig", save.pid))) leftover = e.path();
  ASSERT_FALSE(leftover.empty()) << "no leftover of the killed save";
  EXPECT_GT(std::filesystem::file_size(leftover), 0u);
  EXPECT_EQ(platform::read_file(target), "old");
  ASSERT_TRUE(platform::write_file_atomic(target, "new"));
  EXPECT_FALSE(std::filesystem::exists(leftover));
  EXPECT_EQ(platform::read_file(target), "new");
}

// A process that runs until the guard goes.
struct SleepingChild {
  SleepingChild() : pid(fork()) {
    if (pid == 0) {
      pause();
      _exit(0);
    }
  }
  ~SleepingChild() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  SleepingChild(const SleepingChild&) = delete;
  SleepingChild& operator=(const SleepingChild&) = delete;
  pid_t pid;
};

// Only this target's temporary files of this place whose writer is gone are
// removed: a running writer's (this process, a sleeping child), those
// written where the pid means nothing here, and other names stay.
TEST(AtomicFile, NextSaveRemovesOnlyLeftoversOfThisPlace) {
  TempDir dir;
  const auto target = dir.write("model.fig", "old");
  const pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const SleepingChild sleeping;
  const pid_t sleeper = sleeping.pid;
  ASSERT_GT(sleeper, 0);
  const std::string place = platform::process_place();
  ASSERT_EQ(place.size(), 16u);
  std::string elsewhere = place;
  elsewhere[0] = elsewhere[0] == '0' ? '1' : '0';
  const std::string dead = std::to_string(gone);
  const std::string here = marked("model.fig", gone);
  const std::string other = ".model.fig.kobu-save-" + elsewhere + "-" + dead + "-";
  struct Case {
    std::string name;
    bool removed;
  };
  const Case cases[] = {
      {here + "0", true},
      {here + "17", true},
      {marked("model.fig", sleeper) + "0", false},
      {other + "0", false},  // another machine's or namespace's live save
      {".model.fig.kobu-save-unplaced-" + dead + "-0", false},
      {".model.fig.kobu-save-" + place.substr(1) + "-" + dead + "-0", false},
      {".model.fig.kobu-save-" + place + "0-" + dead + "-0", false},
      {marked("other.fig", gone) + "0", false},
      {here, false},
      {here + "0x", false},
      {here + "0.bak", false},
      {here.substr(1) + "0", false},
      {marked("model.fig", 0) + "0", false},
      // A person's own files, and the older unmarked form.
      {".model.fig.tmp" + dead + "-12", false},
      {".model.fig.tmp" + dead + "-0", false},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // This process's own names, which its next temporary file must skip.
  for (int n = 0; n < 32; ++n) all.push_back({marked("model.fig", ::getpid()) + std::to_string(n), false});
  for (const Case& c : all) dir.write(c.name, "part");
  // Another user's leftover (where this test may hand one over).
  const auto foreign = dir.write(here + "5", "part");
  const bool handed = ::chown(foreign.c_str(), ::getuid() + 1, static_cast<gid_t>(-1)) == 0;
  all.push_back({foreign.filename().string(), !handed});
  EXPECT_TRUE(platform::write_file_atomic(target, "new"));
  EXPECT_EQ(platform::read_file(target), "new");
  for (const Case& c : all) {
    EXPECT_EQ(std::filesystem::exists(dir.path() / c.name), !c.removed) << c.name;
    if (!c.removed) {
      EXPECT_EQ(platform::read_file(dir.path() / c.name), "part") << c.name;
    }
  }
}

// A name near the folder entry limit still saves, and its leftover still
// goes: the temporary name keeps only the start of the target's.
TEST(AtomicFile, LongNamesSaveAndLoseTheirLeftovers) {
  TempDir dir;
  const std::string name = std::string(246, 'a') + ".fig";
  const std::string kana = std::string(199, 'b') + "\xe3\x81\x82" + std::string(46, 'c');  // cut inside a character
  for (const std::string& n : {name, kana}) {
    SCOPED_TRACE(n.size());
    const auto target = dir.write(n, "old");
    const EndedSave save = killed_save(target);
    ASSERT_GT(save.pid, 0);
    ASSERT_TRUE(WIFSIGNALED(save.status));
    EXPECT_EQ(entries_in(dir.path()), 2u) << "no leftover of the killed save";
    ASSERT_TRUE(platform::write_file_atomic(target, "new"));
    EXPECT_EQ(platform::read_file(target), "new");
    EXPECT_EQ(entries_in(dir.path()), 1u) << "leftover kept";
    std::filesystem::remove(target);
  }
}

// Processes that see each other's ids share a place; a process in a pid
// namespace of its own (where this test may make one) has another.
TEST(ProcessPlace, SameForProcessesThatSeeEachOther) {
  const std::string place = platform::process_place();
  ASSERT_EQ(place.size(), 16u);
  EXPECT_EQ(place.find_first_not_of("0123456789abcdef"), std::string::npos);
  // Each child reports its place through a pipe.
  auto place_of_child = [](bool own_namespace) -> std::string {
    int fds[2];
    if (pipe(fds) != 0) return "pipe";
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      if (own_namespace && unshare(CLONE_NEWPID) != 0) _exit(2);
      const pid_t inner = own_namespace ? fork() : 0;
      if (inner == 0) {
        const std::string p = platform::process_place();
        _exit(write(fds[1], p.data(), p.size()) == static_cast<ssize_t>(p.size()) ? 0 : 1);
      }
      int status = 0;
      _exit(inner > 0 && waitpid(inner, &status, 0) == inner && WIFEXITED(status) ? WEXITSTATUS(status) : 1);
    }
    close(fds[1]);
    std::string got;
    char buffer[64];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2) return "no namespace";
    return got;
  };
  EXPECT_EQ(place_of_child(false), place);
  const std::string inside = place_of_child(true);
  if (inside == "no namespace") GTEST_SKIP() << "no pid namespace may be made here";
  EXPECT_EQ(inside.size(), 16u);
  EXPECT_NE(inside, place);
}

// The umask a save would otherwise give its file by, set for a test's life.
struct UmaskOf022 {
  UmaskOf022() : before(::umask(022)) {}
  ~UmaskOf022() { ::umask(before); }
  UmaskOf022(const UmaskOf022&) = delete;
  UmaskOf022& operator=(const UmaskOf022&) = delete;
  mode_t before;
};

struct stat stat_of(const std::filesystem::path& path) {
  struct stat info{};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info;
}

mode_t mode_of(const std::filesystem::path& path) { return stat_of(path).st_mode & 07777; }

// A replaced file keeps its mode; a new one takes the default, or the mode
// of the file it is written like, which a replaced one takes as well.
TEST(AtomicFile, TheWrittenFileKeepsOrTakesItsMode) {
  const UmaskOf022 umask;
  struct Case {
    mode_t before;      // 0: no file yet
    mode_t like;        // 0: none given
    mode_t after;
  };
  for (const Case c : {Case{0600, 0, 0600}, Case{0640, 0, 0640}, Case{0751, 0, 0751}, Case{0, 0, 0644},
                       Case{0, 0600, 0600}, Case{0644, 0600, 0600}, Case{0, 0640, 0640}}) {
    SCOPED_TRACE(std::to_string(c.before) + " like " + std::to_string(c.like));
    TempDir dir;
    const auto target = dir.path() / "model.png";
    if (c.before != 0) std::filesystem::permissions(dir.write("model.png", "old"), std::filesystem::perms(c.before));
    std::filesystem::path like;
    if (c.like != 0) std::filesystem::permissions(like = dir.write("model.fig", "m"), std::filesystem::perms(c.like));
    ASSERT_TRUE(platform::write_file_atomic(target, "new", like));
    EXPECT_EQ(platform::read_file(target), "new");
    EXPECT_EQ(mode_of(target), c.after);
  }
  TempDir dir;
  const auto target = dir.path() / "model.png";
  ASSERT_TRUE(platform::write_file_atomic(target, "new", dir.path() / "missing.fig"));
  EXPECT_EQ(mode_of(target), 0644u) << "a file to be like that is not there gives the default";
}

TEST(AtomicFile, AnotherUsersFileKeepsItsOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "only a process with the right may give a file another owner";
  TempDir dir;
  const auto target = dir.write("model.fig", "old");
  const auto like = dir.write("like.fig", "m");
  ASSERT_EQ(::chown(target.c_str(), 4321, 4322), 0);
  ASSERT_EQ(::chown(like.c_str(), 4323, 4324), 0);
  ASSERT_TRUE(platform::write_file_atomic(target, "new"));
  EXPECT_EQ(stat_of(target).st_uid, 4321u);
  EXPECT_EQ(stat_of(target).st_gid, 4322u);
  ASSERT_TRUE(platform::write_file_atomic(target, "newer", like));
  EXPECT_EQ(stat_of(target).st_uid, 4323u);
  EXPECT_EQ(stat_of(target).st_gid, 4324u);
}

// A save through a link (of a link, relative or absolute) writes the file
// it names, beside that file, where a leftover of that file's name goes
// too; the links stay links. A loop of links is no file to write.
TEST(AtomicFile, ASaveThroughALinkWritesTheFileItNames) {
  TempDir dir;
  const auto real = dir.write("shared/real.fig", "old");
  std::filesystem::permissions(real, std::filesystem::perms(0600));
  std::filesystem::create_directory(dir.path() / "mine");
  const auto link = dir.path() / "mine" / "l.fig";
  const auto chain = dir.path() / "mine" / "chain.fig";
  std::filesystem::create_symlink("../shared/real.fig", link);
  std::filesystem::create_symlink(link, chain);
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const auto leftover = dir.write("shared/" + marked("real.fig", gone) + "0", "killed");
  const auto beside_link = dir.write("mine/" + marked("real.fig", gone) + "0", "not ours to clear");

  ASSERT_TRUE(platform::write_file_atomic(link, "through the link"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(platform::read_file(real), "through the link");
  EXPECT_EQ(mode_of(real), 0600u);
  EXPECT_FALSE(std::filesystem::exists(leftover));
  EXPECT_TRUE(std::filesystem::exists(beside_link));
  EXPECT_EQ(entries_in(dir.path() / "shared"), 1u);
  EXPECT_EQ(entries_in(dir.path() / "mine"), 3u);

  ASSERT_TRUE(platform::write_file_atomic(chain, "through two"));
  EXPECT_TRUE(std::filesystem::is_symlink(chain));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(platform::read_file(real), "through two");

  const auto loop = dir.path() / "loop.fig";
  std::filesystem::create_symlink("loop.fig", loop);
  EXPECT_FALSE(platform::write_file_atomic(loop, "x"));
  EXPECT_TRUE(std::filesystem::is_symlink(loop));
}

// Asked to replace a link, the writer puts a plain file of the default
// mode in the link's place and never touches what it names: a file, one of
// two names (which a write through would write in place), a FIFO, a
// nothing, a loop.
TEST(AtomicFile, AReplacedLinkBecomesAPlainFileAndWhatItNamedStays) {
  const UmaskOf022 umask;
  TempDir dir;
  const auto real = dir.write("shared/real.fig", "old");
  std::filesystem::permissions(real, std::filesystem::perms(0600));
  const auto twice = dir.write("shared/twice.fig", "old");
  std::filesystem::create_hard_link(twice, dir.path() / "shared" / "twice2.fig");
  const auto fifo = dir.path() / "shared" / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  std::filesystem::create_directory(dir.path() / "mine");
  const char* const named[] = {"../shared/real.fig", "../shared/twice.fig", "../shared/fifo", "../shared/none.fig",
                               "loop.fig"};
  for (const char* target : named) {
    SCOPED_TRACE(target);
    const auto link = dir.path() / "mine" / (target == std::string("loop.fig") ? "loop.fig" : "l.fig");
    std::filesystem::remove(link);
    std::filesystem::create_symlink(target, link);
    ASSERT_TRUE(platform::write_file_atomic(link, "in the link's place", {}, nullptr, nullptr, {},
                                            platform::AtLink::kReplace));
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_EQ(platform::read_file(link), "in the link's place");
    EXPECT_EQ(mode_of(link), 0644u);
    EXPECT_EQ(platform::read_file(real), "old");
    EXPECT_EQ(mode_of(real), 0600u);
    EXPECT_EQ(platform::read_file(twice), "old");
    EXPECT_EQ(entries_in(dir.path() / "shared"), 4u);
    EXPECT_EQ(entries_in(dir.path() / "mine"), 1u);
    std::filesystem::remove(link);
  }
}

// A write that fails whoever runs it gives the system's reason.
TEST(AtomicFile, AFailedWriteGivesTheSystemsReason) {
  TempDir dir;
  const auto plain = dir.write("plain.txt", "x");
  std::filesystem::create_directories(dir.path() / "taken.fig" / "inside");
  std::filesystem::create_symlink("loop.fig", dir.path() / "loop.fig");
  const struct {
    std::filesystem::path target;
    std::errc reason;
  } cases[] = {
      {dir.path() / "no" / "x.fig", std::errc::no_such_file_or_directory},
      {plain / "x.fig", std::errc::not_a_directory},
      {dir.path() / "taken.fig", std::errc::is_a_directory},  // met only when the file takes its place
      {dir.path() / "loop.fig", std::errc::too_many_symbolic_link_levels},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    std::error_code why;
    EXPECT_FALSE(platform::write_file_atomic(c.target, "x", {}, &why));
    EXPECT_EQ(why, c.reason) << why.message();
  }
  EXPECT_EQ(entries_in(dir.path()), 3u) << "temporary file left behind";
}

TEST(AtomicFile, MissingFolderFailsCleanly) {
  TempDir dir;
  platform::AtomicFileWriter writer(dir.path() / "no" / "x.fig");
  EXPECT_FALSE(writer.write("x"));
  EXPECT_FALSE(writer.commit());
}

}  // namespace

namespace {

// A file with a second name (hard link): written in place, so that both
// names read the new text as one file, whose state the writer reports.
TEST(AtomicFile, AFileOfTwoNamesStaysOneFile) {
  TempDir dir;
  const auto target = dir.write("model.fig", "old text");
  const auto other = dir.path() / "other.fig";
  std::filesystem::create_hard_link(target, other);
  const auto before = platform::file_state(target);
  ASSERT_TRUE(before);
  for (const std::string text : {"new", "a longer text than before"}) {
    SCOPED_TRACE(text);
    platform::FileState written;
    ASSERT_TRUE(platform::write_file_atomic(other, text, {}, nullptr, &written));
    EXPECT_EQ(platform::read_file(target), text);
    EXPECT_EQ(platform::read_file(other), text);
    EXPECT_EQ(written.id, before->id);
    EXPECT_EQ(platform::file_state(target), written);
    EXPECT_EQ(entries_in(dir.path()), 2u) << "temporary or old text left behind";
  }
}

// A single name is replaced by a new file; the state given is the new
// file's as it stands under the name.
TEST(AtomicFile, WrittenStateIsTheFileUnderTheName) {
  TempDir dir;
  const auto target = dir.write("model.fig", "old");
  const auto before = platform::file_state(target);
  platform::FileState written;
  ASSERT_TRUE(platform::write_file_atomic(target, "new text", {}, nullptr, &written));
  EXPECT_NE(written.id, before->id);
  EXPECT_EQ(platform::file_state(target), written);
  EXPECT_EQ(written.stamp.size, 8u);
}

// A write in place that fails part way (here at the file-size limit, after
// the new text was whole in the temporary file) puts the old text back: no
// name reads a cut text, and nothing is left beside the file.
TEST(AtomicFile, AFailedWriteInPlaceKeepsTheOldText) {
  TempDir dir;
  const std::string old_text(8192, 'o');
  const auto target = dir.write("model.fig", old_text);
  const auto other = dir.path() / "other.fig";
  std::filesystem::create_hard_link(target, other);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    platform::AtomicFileWriter writer(target);
    // Whole blocks go straight to the temporary file, before the limit.
    const bool written = writer.write(std::string(32768, 'n'));
    rlimit limit{16384, 16384};
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool committed = writer.commit();
    _exit(!written ? 3 : committed ? 1 : writer.error() == std::errc::file_too_large ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: reported success, 2: another reason, 3: the text did not go out";
  EXPECT_TRUE(platform::read_file(target) == old_text) << "the file lost its text";
  EXPECT_TRUE(platform::read_file(other) == old_text) << "the other name lost its text";
  EXPECT_EQ(entries_in(dir.path()), 2u) << "temporary or old text left behind";
}

// The caller's last look at the target comes after the new text is on
// disk and before anything of the target is touched: a change made in that
// window (through the hook) is seen, and a refusal leaves every name, and
// nothing beside them, as it was.
TEST(AtomicFile, TheLastCheckComesJustBeforeTheReplace) {
  for (const bool two_names : {false, true}) {
    for (const bool still : {true, false}) {
      SCOPED_TRACE(std::string(two_names ? "two names" : "one name") + (still ? ", as checked" : ", changed"));
      TempDir dir;
      const auto target = dir.write("model.fig", "old");
      if (two_names) std::filesystem::create_hard_link(target, dir.path() / "other.fig");
      bool changed_in_window = false;
      platform::set_before_replace_hook([&](const std::filesystem::path& at) {
        EXPECT_EQ(at, target);
        // One name: the new text beside the file. Two names: the other
        // name beside it, the record and both texts in the records folder.
        EXPECT_EQ(entries_in(dir.path()), 2u) << "the new text is not yet beside the file";
        if (two_names) {
          EXPECT_EQ(entries_in(platform::cut_write_records_folder()), 3u) << "the texts are not yet whole";
        }
        changed_in_window = !still;
      });
      std::error_code why;
      const bool saved =
          platform::write_file_atomic(target, "new", {}, &why, nullptr, [&] { return !changed_in_window; });
      platform::set_before_replace_hook({});
      EXPECT_EQ(saved, still);
      EXPECT_EQ(platform::read_file(target), still ? "new" : "old");
      if (two_names) {
        EXPECT_EQ(platform::read_file(dir.path() / "other.fig"), still ? "new" : "old");
      }
      if (!still) {
        EXPECT_EQ(why, platform::target_changed_error());
      }
      EXPECT_EQ(entries_in(dir.path()), two_names ? 2u : 1u) << "temporary file left behind";
      if (two_names) {
        EXPECT_EQ(entries_in(platform::cut_write_records_folder()), 0u) << "a record or a text left behind";
      }
    }
  }
}

}  // namespace

namespace {

// A pipe, a device node or a socket where the target should be (or where
// its link points) is neither written through nor replaced, whether it
// stood there from the start or came in the last window before the
// replace; the node stays what it was and nothing is left beside it.
TEST(AtomicFile, NoPipeDeviceOrSocketIsWrittenThroughOrReplaced) {
  enum class Node { kPipe, kDevice, kSocket };
  for (const Node node : {Node::kPipe, Node::kDevice, Node::kSocket}) {
    for (const bool through_link : {false, true}) {
      for (const bool in_window : {false, true}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(node)) + (through_link ? " through a link" : "") +
                     (in_window ? ", come in the last window" : ""));
        TempDir dir;
        const auto target = dir.path() / "model.fig";
        const auto node_path = through_link ? dir.path() / "node" : target;
        if (through_link) std::filesystem::create_symlink("node", target);
        if (in_window) dir.write(node_path.filename().string(), "old");
        const auto make_node = [&] {
          std::filesystem::remove(node_path);
          switch (node) {
            case Node::kPipe: return ::mkfifo(node_path.c_str(), 0600) == 0;
            // The numbers of the system's null device, made in the test's own folder.
            case Node::kDevice: return ::mknod(node_path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
            case Node::kSocket: return ::mknod(node_path.c_str(), S_IFSOCK | 0600, 0) == 0;
          }
          return false;
        };
        if (!in_window && !make_node()) GTEST_SKIP() << "no such node may be made here";
        bool made = true;
        if (in_window) platform::set_before_replace_hook([&](const std::filesystem::path&) { made = make_node(); });
        std::error_code why;
        const bool saved = platform::write_file_atomic(target, "new", {}, &why);
        platform::set_before_replace_hook({});
        if (!made) GTEST_SKIP() << "no such node may be made here";
        EXPECT_FALSE(saved);
        EXPECT_EQ(why, platform::not_plain_file_error()) << why.message();
        struct stat info{};
        ASSERT_EQ(::lstat(node_path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & S_IFMT, node == Node::kPipe     ? S_IFIFO
                                         : node == Node::kDevice ? S_IFCHR
                                                                 : S_IFSOCK);
        EXPECT_EQ(std::filesystem::is_symlink(target), through_link);
        EXPECT_EQ(entries_in(dir.path()), through_link ? 2u : 1u) << "temporary file left behind";
      }
    }
  }
}

// Within a batch a folder is listed for leftovers once: those found then go
// as each of their files is saved, and one that comes later waits for the
// next batch; outside a batch every save looks again.
TEST(AtomicFile, ABatchListsAFolderOnce) {
  TempDir dir;
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const auto leftover = [&](const std::string& name) { return dir.write(marked(name, gone) + "0", "killed"); };
  const auto a = leftover("a.fig");
  const auto b = leftover("b.fig");
  {
    const platform::WriteBatch batch;
    const platform::WriteBatch inner;
    ASSERT_TRUE(platform::write_file_atomic(dir.path() / "a.fig", "a"));
    EXPECT_FALSE(std::filesystem::exists(a));
    EXPECT_TRUE(std::filesystem::exists(b)) << "another file's leftover went";
    const auto late = leftover("c.fig");
    ASSERT_TRUE(platform::write_file_atomic(dir.path() / "b.fig", "b"));
    EXPECT_FALSE(std::filesystem::exists(b));
    ASSERT_TRUE(platform::write_file_atomic(dir.path() / "c.fig", "c"));
    EXPECT_TRUE(std::filesystem::exists(late)) << "the folder was listed again";
  }
  ASSERT_TRUE(platform::write_file_atomic(dir.path() / "c.fig", "c"));
  EXPECT_EQ(entries_in(dir.path()), 3u);
}

}  // namespace
