#include "platform/atomic_file.h"

#include "platform/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

using test_support::TempDir;

std::size_t entries_in(const std::filesystem::path& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

// A child process that saved 1 MiB under a 4 KiB file-size limit, with the
// limit's signal ignored (the write fails) or left to kill it: its pid and
// wait status, the pid -1 when it could not be run.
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
    const bool saved = platform::write_file_atomic(target, std::string(1 << 20, 'n'));
    _exit(saved ? 1 : 0);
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

TEST(AtomicFile, FailedDiskWriteLeavesTheOldFile) {
  TempDir dir;
  const auto target = dir.write("model.fig", "old");
  // The write fails part-way; the child exits 0 when the save said so.
  const EndedSave save = save_past_size_limit(target, SIG_IGN);
  ASSERT_GT(save.pid, 0);
  ASSERT_TRUE(WIFEXITED(save.status));
  EXPECT_EQ(WEXITSTATUS(save.status), 0) << "the failed save reported success";
  EXPECT_EQ(platform::read_file(target), "old");
  EXPECT_EQ(entries_in(dir.path()), 1u) << "temporary file left behind";
}

// A save killed by the file-size limit leaves its temporary file, as
// large as what was written, and the old model; the next save removes it.
TEST(AtomicFile, KilledSaveLeftoverGoesWithTheNextSave) {
  TempDir dir;
  const auto target = dir.write("model.fig", "old");
  const EndedSave save = save_past_size_limit(target, SIG_DFL);
  ASSERT_GT(save.pid, 0);
  ASSERT_TRUE(WIFSIGNALED(save.status)) << "the save should have been killed";
  std::filesystem::path leftover;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename().string().starts_with(".model.fig.tmp" + std::to_string(save.pid) + "-")) leftover = e.path();
  ASSERT_FALSE(leftover.empty()) << "no leftover of the killed save";
  EXPECT_EQ(std::filesystem::file_size(leftover), 4096u);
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

// Only this target's temporary files whose writer is gone are removed:
// a running writer's (this process, a sleeping child) and other names stay.
TEST(AtomicFile, NextSaveKeepsRunningWritersAndOtherNames) {
  TempDir dir;
  const auto target = dir.write("model.fig", "old");
  const pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const SleepingChild sleeping;
  const pid_t sleeper = sleeping.pid;
  ASSERT_GT(sleeper, 0);
  const std::string dead = std::to_string(gone);
  struct Case {
    std::string name;
    bool removed;
  };
  const Case cases[] = {
      {".model.fig.tmp" + dead + "-0", true},
      {".model.fig.tmp" + dead + "-17", true},
      {".model.fig.tmp" + std::to_string(sleeper) + "-0", false},
      {".other.fig.tmp" + dead + "-0", false},
      {".model.fig.tmp" + dead, false},
      {".model.fig.tmp" + dead + "-0x", false},
      {".model.fig.tmp" + dead + "-0.bak", false},
      {"model.fig.tmp" + dead + "-0", false},
      {".model.fig.tmp0-0", false},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // This process's own names, which its next temporary file must skip.
  for (int n = 0; n < 32; ++n)
    all.push_back({".model.fig.tmp" + std::to_string(::getpid()) + "-" + std::to_string(n), false});
  for (const Case& c : all) dir.write(c.name, "part");
  // Another user's leftover (where this test may hand one over).
  const auto foreign = dir.write(".model.fig.tmp" + dead + "-5", "part");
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

TEST(AtomicFile, MissingFolderFailsCleanly) {
  TempDir dir;
  platform::AtomicFileWriter writer(dir.path() / "no" / "x.fig");
  EXPECT_FALSE(writer.write("x"));
  EXPECT_FALSE(writer.commit());
}

}  // namespace
