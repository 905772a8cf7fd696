/*
 * Checks how a view claims, honours and releases the lock beside a model: a small text file, named
 * like the model with ".loc" added, that holds a user name and a run number. LockModelFile answers
 * 0 when the view may go on, 1 for a missing model, 2 for read-only and 3 when nobody is logged
 * in, and leaves the name to show in lock_holder. Whether a lock counts as the view's own hangs on
 * both name and run number, and releasing follows the same rule. The fixture's manual clock and
 * the file times set by hand decide a lock's age, so no test has to wait.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "tests/support/blocking_pipe.h"
#include "tests/support/wait_deadline.h"
#include "tests/support/temp_dir.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

using xview_test::OwnerWindow;
namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Gives each test a fresh folder with one model, room.fig, and no lock. The order of the fields
// matters: folder is taken from temp, and scoped from clock, so each must be declared after its
// source.
class Locks : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(folder / "room.fig") << "trunk\r\n";
    model = (folder / "room.fig").string();
    lock = folder / "room.fig.loc";
    // Whole seconds: file times and the clock then agree to the millisecond.
    start = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    clock.set(start);
  }
  void TearDown() override {
  }
  // The stream is a temporary, closed at the end of its statement. The time is set only after
  // that, since a later write would move it again. Binary mode keeps the "\r\n" bytes as given.
  void WriteLock(const fs::path& path, const std::string& bytes, std::chrono::system_clock::time_point written) {
    std::ofstream(path, std::ios::binary) << bytes;
    fs::last_write_time(path, std::chrono::file_clock::from_sys(written));
  }
  // A link whose own time (not its target's) is given.
  void WriteLink(const fs::path& target, std::chrono::system_clock::time_point written) {
    fs::create_symlink(target, lock);
    const auto since = written.time_since_epoch();
    // Zero nanoseconds lose nothing, as the tests pass start, which is cut to whole seconds.
    const timespec times[2] = {{std::chrono::duration_cast<std::chrono::seconds>(since).count(), 0},
                               {std::chrono::duration_cast<std::chrono::seconds>(since).count(), 0}};
    // Without AT_SYMLINK_NOFOLLOW the call would date the target and leave the link with its
    // creation time.
    ASSERT_EQ(::utimensat(AT_FDCWD, lock.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
  }
  std::string Bytes(const fs::path& path) const { return platform::read_file(path).value_or("<none>"); }

  test_support::TempDir temp;
  const fs::path folder = temp.path();
  fs::path lock;
  std::string model;
  std::chrono::system_clock::time_point start;
  platform::ManualClock clock;
  platform::ScopedClock scoped{clock};
  OwnerWindow owner;
};

TEST_F(Locks, FirstClaimWinsAndOthersReadOnly) {
  XView view{owner.handle(), nullptr};
  view.user_name = "sato";
  // Zero in a lock means own in every view of that user, so a view that wrote zero could not keep
  // its second run out.
  ASSERT_NE(view.run_number, 0);
  EXPECT_EQ(view.LockModelFile(model.c_str()), 0);
  const std::string written = "sato\r\n" + std::to_string(view.run_number) + "\r\n";
  EXPECT_EQ(Bytes(lock), written);
  EXPECT_TRUE(view.lock_holder.empty());

  // The same view again: its own lock, left as it was.
  const auto stamp = fs::last_write_time(lock);
  clock.advance(milliseconds(5000));
  EXPECT_EQ(view.LockModelFile(model.c_str()), 0);
  EXPECT_EQ(Bytes(lock), written);
  EXPECT_EQ(fs::last_write_time(lock), stamp);

  // The same name in another running view holds no claim on it.
  XView other{owner.handle(), nullptr};
  // The name differs in letter case only, which still counts as the same user, so the run number
  // alone makes the claim fail. The holder is then told as the file spells it, "sato".
  other.user_name = "SATO";
  other.run_number = view.run_number + 1;
  EXPECT_EQ(other.LockModelFile(model.c_str()), 2);
  EXPECT_EQ(other.lock_holder, "sato");
  EXPECT_EQ(Bytes(lock), written);
}

TEST_F(Locks, AgeDecidesWhetherALockIsHonoured) {
  struct Case {
    long long age_ms;
    int result;
    bool replaced;
  };
  // The limit is three hours: 3 * 60 * 60 * 1000 = 10'800'000 ms. At exactly that age the lock
  // still holds, and one millisecond more lets it be replaced. An age of -60'000 is a lock dated a
  // minute ahead of the clock, which holds too.
  for (const Case c : {Case{10'800'000, 2, false}, Case{10'800'001, 0, true}, Case{-60'000, 2, false}}) {
    SCOPED_TRACE(c.age_ms);
    WriteLock(lock, "suzuki\t\"x\"\r\n42\r\n", start);
    clock.set(start + milliseconds(c.age_ms));
    XView view{owner.handle(), nullptr};
    view.user_name = "sato";
    EXPECT_EQ(view.LockModelFile(model.c_str()), c.result);
    // Of the first line only the first field, up to the tab, is the holder. A lock taken over
    // leaves no holder to show.
    EXPECT_EQ(view.lock_holder, c.replaced ? "" : "suzuki");
    EXPECT_EQ(Bytes(lock), c.replaced ? "sato\r\n" + std::to_string(view.run_number) + "\r\n" : "suzuki\t\"x\"\r\n42\r\n");
    fs::remove(lock);
  }
}

TEST_F(Locks, RunNumberZeroIsOwnInEveryViewOfThatUser) {
  // Each line is cut at its first comma, and blanks and quotes around the name are dropped: the
  // lines read as Sato and 0. The lock is then the user's own whatever the view's run number, and
  // its bytes stay as they are.
  WriteLock(lock, " \"Sato\" ,extra\r\n0,9\r\n", start);
  XView view{owner.handle(), nullptr};
  view.user_name = "sato";
  EXPECT_EQ(view.LockModelFile(model.c_str()), 0);
  EXPECT_EQ(Bytes(lock), " \"Sato\" ,extra\r\n0,9\r\n");
}

TEST_F(Locks, LoginStatesAndMissingModels) {
  XView view{owner.handle(), nullptr};
  view.lock_holder = "stale";
  // The model is missing as well, yet the answer is 3: the login is looked at before the file.
  // Even this early answer must clear a holder left from an earlier call.
  EXPECT_EQ(view.LockModelFile((folder / "missing.fig").string().c_str()), 3);  // nobody logged in
  EXPECT_TRUE(view.lock_holder.empty());
  EXPECT_FALSE(fs::exists(folder / "missing.fig.loc"));

  view.user_name = "sato";
  EXPECT_EQ(view.LockModelFile((folder / "missing.fig").string().c_str()), 1);
  EXPECT_FALSE(fs::exists(folder / "missing.fig.loc"));

  view.read_only_login = 1;
  // A read-only login gets 0, not 2, but claims nothing: only the holder's text tells that the
  // model is read-only, and no lock is written.
  EXPECT_EQ(view.LockModelFile(model.c_str()), 0);
  EXPECT_EQ(view.lock_holder, "#Read_Only");
  EXPECT_FALSE(fs::exists(lock));
}

TEST_F(Locks, UnwritableOrUnreadableLockOpensReadOnly) {
  XView view{owner.handle(), nullptr};
  view.user_name = "sato";
  // An honoured lock that cannot be read is never taken for an own one.
  fs::create_directory(lock);
  // A folder in the lock's place is fresh but yields no name, so the fixed text "#Read_Only"
  // stands in for the holder.
  EXPECT_EQ(view.LockModelFile(model.c_str()), 2);
  EXPECT_EQ(view.lock_holder, "#Read_Only");
  fs::remove(lock);
  // A lock that cannot be created: a dangling link holds its name.
  fs::create_symlink(folder / "gone", lock);
  EXPECT_EQ(view.LockModelFile(model.c_str()), 2);
  EXPECT_EQ(view.lock_holder, "#Read_Only");
  // Creating the lock must not go through the link, or the new file would appear at the link's
  // target.
  EXPECT_FALSE(fs::exists(folder / "gone"));
  fs::remove(lock);
  if (::geteuid() == 0) GTEST_SKIP() << "folder rights do not bind the superuser";
  // Without the write right no file can be created in the folder, while the model in it can still
  // be found.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(view.LockModelFile(model.c_str()), 2);
  EXPECT_EQ(view.lock_holder, "#Read_Only");
  EXPECT_FALSE(fs::exists(lock));
}

// A lock file that is a link never shows or changes what it points at:
// fresh, it makes the model read-only; old, the link itself is replaced.
TEST_F(Locks, LinkIsJudgedByItselfAndItsTargetNeverTouched) {
  const fs::path secret = folder / "secret.txt";
  // The target is ten hours older than the link. Judged by the target's time, the lock would be 13
  // hours old in the first case and be replaced, so the answer 2 shows that the link's own time
  // counts.
  WriteLock(secret, "TOP-SECRET\r\n0\r\n", start - std::chrono::hours(10));
  const auto secret_time = fs::last_write_time(secret);
  struct Case {
    long long age_ms;
    int result;
    const char* holder;
  };
  for (const Case c : {Case{10'800'000, 2, "#Read_Only"}, Case{10'800'001, 0, ""}}) {
    SCOPED_TRACE(c.age_ms);
    WriteLink(secret, start);
    clock.set(start + milliseconds(c.age_ms));
    XView view{owner.handle(), nullptr};
    // The target holds this very name with run number 0. Read through the link, it would pass as
    // the user's own lock and give 0 in the first case.
    view.user_name = "TOP-SECRET";
    EXPECT_EQ(view.LockModelFile(model.c_str()), c.result);
    EXPECT_EQ(view.lock_holder, c.holder);
    EXPECT_EQ(fs::is_symlink(lock), c.result == 2);
    const std::string own = "TOP-SECRET\r\n" + std::to_string(view.run_number) + "\r\n";
    // In the first case the link is still there and Bytes reads the target through it; in the
    // second a regular file with the view's own claim has taken its place.
    EXPECT_EQ(Bytes(lock), c.result == 0 ? own : "TOP-SECRET\r\n0\r\n");
    EXPECT_EQ(Bytes(secret), "TOP-SECRET\r\n0\r\n");
    EXPECT_EQ(fs::last_write_time(secret), secret_time);
    // Never taken for the user's own, though the target names this user.
    EXPECT_EQ(view.DeleteOwnLockFile(model.c_str(), "TOP-SECRET", view.run_number), c.result);
    fs::remove(lock);
  }
  WriteLink(secret, start);
  XView view{owner.handle(), nullptr};
  view.user_name = "TOP-SECRET";
  view.run_number = 5;
  view.SetModelFilePath(model.c_str(), 1);
  view.RemoveOwnLockFiles();
  EXPECT_TRUE(fs::is_symlink(lock));
  EXPECT_TRUE(fs::exists(secret));
}

// Nobody writes to a pipe: reading one as a lock would wait for ever.
TEST_F(Locks, PipeAsLockNeverBlocks) {
  // The first round puts the pipe itself in the lock's place, the second a link to a pipe. Both
  // must be turned down without waiting for a writer.
  for (const bool through_link : {false, true}) {
    SCOPED_TRACE(through_link);
    const fs::path pipe = through_link ? folder / "pipe" : lock;
    ASSERT_TRUE(test_support::make_pipe(pipe));
    if (through_link) WriteLink(pipe, start);
    XView view{owner.handle(), nullptr};
    view.user_name = "sato";
    int result = -1;
    EXPECT_TRUE(test_support::ends_within(test_support::kWaitDeadline, pipe, [&] {
      result = view.LockModelFile(model.c_str());
      view.DeleteOwnLockFile(model.c_str(), "sato", 0);
    }));
    EXPECT_EQ(result, 2);
    EXPECT_EQ(view.lock_holder, "#Read_Only");
    fs::remove(lock);
    // In the first round pipe and lock are one path, already removed; fs::remove then just returns
    // false.
    fs::remove(pipe);
  }
}

TEST_F(Locks, ReleasingTakesOnlyOwnLocks) {
  XView view{owner.handle(), nullptr};
  struct Case {
    const char* content;
    int result;
  };
  // With name "sato" and run 7, a lock is own if the name matches in any case and the run is 7 or
  // 0. Another run (8) or another user with the same run (suzuki, 7) keeps its lock.
  for (const Case c : {Case{"sato\r\n7\r\n", 0}, Case{"SATO\r\n0\r\n", 0}, Case{"sato\r\n8\r\n", 2},
                       Case{"suzuki\r\n7\r\n", 2}}) {
    SCOPED_TRACE(c.content);
    WriteLock(lock, c.content, start);
    EXPECT_EQ(view.DeleteOwnLockFile(model.c_str(), "sato", 7), c.result);
    EXPECT_EQ(fs::exists(lock), c.result == 2);
    fs::remove(lock);
  }
  // The lock file itself may be named, in any letter case.
  WriteLock(folder / "b.fig.LOC", "sato\r\n7\r\n", start);
  EXPECT_EQ(view.ReleaseLockFile((folder / "b.fig.LOC").string().c_str(), "sato", 7), 0);
  EXPECT_FALSE(fs::exists(folder / "b.fig.LOC"));
  // Nothing to release counts as done: 0 comes back for a missing model as well as for a model
  // without a lock.
  EXPECT_EQ(view.DeleteOwnLockFile((folder / "none.fig").string().c_str(), "sato", 7), 0);
  EXPECT_EQ(view.DeleteOwnLockFile(model.c_str(), "sato", 7), 0);  // model without lock
}

TEST_F(Locks, RemovingOwnLocksKeepsOthersAndForgetsTheUser) {
  XView view{owner.handle(), nullptr};
  view.user_name = "sato";
  view.run_number = 7;
  // The model's path tells RemoveOwnLockFiles which folder to go through. It takes locks there for
  // other models too, even though no a.fig or b.fig stands beside them.
  view.SetModelFilePath(model.c_str(), 1);
  WriteLock(folder / "a.fig.loc", "sato\r\n7\r\n", start);
  WriteLock(folder / "b.fig.LOC", "Sato\r\n0\r\n", start);
  WriteLock(folder / "c.fig.loc", "sato\r\n8\r\n", start);
  WriteLock(folder / "d.fig.loc", "suzuki\r\n7\r\n", start);
  view.RemoveOwnLockFiles();
  EXPECT_FALSE(fs::exists(folder / "a.fig.loc"));
  EXPECT_FALSE(fs::exists(folder / "b.fig.LOC"));
  EXPECT_TRUE(fs::exists(folder / "c.fig.loc"));
  EXPECT_TRUE(fs::exists(folder / "d.fig.loc"));
  EXPECT_TRUE(view.user_name.empty());
}

TEST_F(Locks, ResetReleasesTheUsersLockBeforeForgettingTheUser) {
  XView view{owner.handle(), nullptr};
  view.user_name = "sato";
  view.SetModelFilePath(model.c_str(), 1);
  ASSERT_EQ(view.LockModelFile(model.c_str()), 0);
  ASSERT_TRUE(fs::exists(lock));
  // The lock has to go while user_name is still set: ownership is matched by name, so once the
  // name is cleared the lock could not be known as the view's own and would stay behind.
  view.ResetModel();
  EXPECT_FALSE(fs::exists(lock));
  EXPECT_TRUE(view.user_name.empty());

  // A view that goes takes its own locks with it.
  {
    XView other{owner.handle(), nullptr};
    other.user_name = "sato";
    other.SetModelFilePath(model.c_str(), 1);
    ASSERT_EQ(other.LockModelFile(model.c_str()), 0);
    ASSERT_TRUE(fs::exists(lock));
  }
  EXPECT_FALSE(fs::exists(lock));
}

}  // namespace
