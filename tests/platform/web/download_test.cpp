/*
 * Downloads from a local misbehaving server and checks both the result and what is left on disk.
 * The fixture starts the server, gives each test an empty folder and names a target in it; tests
 * then tighten a copy of quick_limits() to provoke one kind of failure. Counting the folder's
 * entries after a failure also catches partial files under other names. The scheme test at the end
 * needs no server, since its addresses must be turned down.
 */
#include "platform/web/download.h"

#include "tests/platform/web/local_server.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using platform::DownloadLimits;
using platform::download_to_file;
using test_support::LocalServer;
using test_support::TempDir;

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::size_t entries_in(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

DownloadLimits quick_limits() {
  DownloadLimits l;
  l.connect_timeout = std::chrono::milliseconds(2000);
  l.total_timeout = std::chrono::milliseconds(10'000);
  return l;
}

// The target path is built from dir, so dir must stay declared before it. A server that did not
// start fails SetUp, and the test body is then skipped.
class DownloadTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.running()); }
  LocalServer server{LocalServer::misbehaving()};
  TempDir dir;
  fs::path target = dir.path() / "got.bin";
};

TEST_F(DownloadTest, FollowsUpToTheRedirectLimit) {
  EXPECT_TRUE(download_to_file(server.url("/hop/5"), target, quick_limits()));
  EXPECT_EQ(read_all(target), "arrived");
  // Clears the first result, so that the count below shows what the failed download left.
  fs::remove(target);
  EXPECT_FALSE(download_to_file(server.url("/hop/6"), target, quick_limits()));
  EXPECT_EQ(entries_in(dir.path()), 0u);
}

TEST_F(DownloadTest, FailuresLeaveNothingBehind) {
  DownloadLimits small = quick_limits();
  // With 1000 bytes allowed, the 5000-byte stream has to be stopped while it arrives.
  small.max_bytes = 1000;
  DownloadLimits impatient = quick_limits();
  impatient.total_timeout = std::chrono::milliseconds(500);
  const struct {
    const char* path;
    DownloadLimits limits;
  } cases[] = {
      {"/partial", quick_limits()},    // connection dropped mid-body
      {"/stream/5000", small},         // body above the size limit, no length announced
      {"/silent", impatient},          // total time limit
      {"/to-file", quick_limits()},    // redirect to another scheme
      {"/nothing-here", quick_limits()},  // 404
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(download_to_file(server.url(c.path), target, c.limits));
    // Eight seconds is less than the ten of quick_limits(), so a case that merely ran into that
    // total limit would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
    EXPECT_EQ(entries_in(dir.path()), 0u);
  }
}

// A server that accepts and then says nothing ends the transfer at the
// speed limit, or sooner when the caller cancels, long before the total
// limit.
TEST_F(DownloadTest, SilentServerEndsAtTheSpeedLimitOrACancel) {
  DownloadLimits slow = quick_limits();
  slow.total_timeout = std::chrono::milliseconds(60'000);
  // One second of silence should end this transfer; the 60-second total cannot be the cause within
  // the 8 seconds allowed below.
  slow.low_speed_time = std::chrono::seconds(1);
  DownloadLimits cancelled = quick_limits();
  cancelled.total_timeout = std::chrono::milliseconds(60'000);
  int asked = 0;
  // The first call lets the transfer go on and the second cancels it. The loop copies the limits,
  // but the copied callback still counts in the same asked, and a final value of 2 shows that it
  // was not called again after cancelling.
  cancelled.cancelled = [&asked] { return ++asked >= 2; };
  for (const DownloadLimits& limits : {slow, cancelled}) {
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(download_to_file(server.url("/silent"), target, limits));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
    EXPECT_EQ(entries_in(dir.path()), 0u);
  }
  EXPECT_EQ(asked, 2);
}

TEST_F(DownloadTest, BodyOfExactlyTheLimitIsKept) {
  DownloadLimits small = quick_limits();
  // The limit is inclusive: 1000 bytes pass with max_bytes at 1000.
  small.max_bytes = 1000;
  EXPECT_TRUE(download_to_file(server.url("/stream/1000"), target, small));
  EXPECT_EQ(read_all(target), std::string(1000, 'y'));
}

TEST_F(DownloadTest, FailedDownloadKeepsTheOldFile) {
  // This is the same path as target, so the download would replace an existing file.
  const fs::path old = dir.write("got.bin", "old contents");
  EXPECT_FALSE(download_to_file(server.url("/partial"), old, quick_limits()));
  EXPECT_EQ(read_all(old), "old contents");
  // One entry means the old file is there with no partial file beside it.
  EXPECT_EQ(entries_in(dir.path()), 1u);
  EXPECT_TRUE(download_to_file(server.url("/hop/0"), old, quick_limits()));
  EXPECT_EQ(read_all(old), "arrived");
}

TEST(DownloadScheme, OnlyWebAddressesAreFetched) {
  TempDir dir;
  // The source exists and is readable, so a failure to copy it is due to the scheme and not to a
  // missing file.
  const fs::path source = dir.write("source.txt", "local secret");
  const fs::path target = dir.path() / "copy.txt";
  for (const std::string& url : {"file://" + source.string(), std::string("ftp://127.0.0.1/x"),
                                std::string("FILE:///etc/hostname"), std::string("gopher://127.0.0.1/"),
                                std::string("")}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(download_to_file(url, target));
    EXPECT_FALSE(fs::exists(target));
  }
  EXPECT_TRUE(platform::is_web_address("HTTPS://example.invalid/"));
  EXPECT_FALSE(platform::is_web_address("http:relative"));
}

}  // namespace
