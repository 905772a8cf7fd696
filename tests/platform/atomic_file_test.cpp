#include "platform/atomic_file.h"

#include "platform/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

using test_support::TempDir;

std::size_t entries_in(const std::filesystem::path& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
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
  // A child process whose file-size limit makes the write fail part-way.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool saved = platform::write_file_atomic(target, std::string(1 << 20, 'n'));
    _exit(saved ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed save reported success";
  EXPECT_EQ(platform::read_file(target), "old");
  EXPECT_EQ(entries_in(dir.path()), 1u) << "temporary file left behind";
}

TEST(AtomicFile, MissingFolderFailsCleanly) {
  TempDir dir;
  platform::AtomicFileWriter writer(dir.path() / "no" / "x.fig");
  EXPECT_FALSE(writer.write("x"));
  EXPECT_FALSE(writer.commit());
}

}  // namespace
