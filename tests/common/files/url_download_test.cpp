/*
 * Downloads a generated file from a local web server with url_download_file and checks both the
 * return value and what is left on the mapped drive. The fixture fills a served folder and creates
 * the cache folder. Downloads go to a T: path, and the tests look at the same place through
 * host(), so a failed download can be told from one that left a file behind.
 */
#include "common/files/url_download.h"

#include "tests/common/files/mapped_drive.h"
#include "tests/platform/web/local_server.h"
#include "tests/support/run_program.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using test_support::LocalServer;

std::string sha256_of(const fs::path& file) {
  const auto r = test_support::run_program({"sha256sum", "-b", file.string()});
  return r && r->exit_code == 0 ? r->out.substr(0, 64) : "";
}

class UrlDownload : public MappedDrive {
 protected:
  void SetUp() override {
    MappedDrive::SetUp();
    std::string body;
    // 31 and 251 share no factor, so the pattern repeats after 251 bytes. A chunk of 4096 bytes
    // lost or written twice shifts it by 80 and changes the hash.
    for (int i = 0; i < 300'000; ++i) body += static_cast<char>((i * 31) % 251);
    served.write("models/part.fig", body);
    fs::create_directory(host("cache"));
  }
  test_support::TempDir served;
};

TEST_F(UrlDownload, FileArrivesWhole) {
  LocalServer server(LocalServer::static_files(served.path()));
  ASSERT_TRUE(server.running());
  EXPECT_EQ(url_download_file(server.url("/models/part.fig").c_str(), "T:\\cache\\part.fig"), 1);
  const std::string expected = sha256_of(served.path() / "models/part.fig");
  // Two failed hash runs would both give an empty string and compare equal, so the length is
  // checked first.
  ASSERT_EQ(expected.size(), 64u);
  EXPECT_EQ(sha256_of(host("cache/part.fig")), expected);
}

TEST_F(UrlDownload, NotFoundLeavesNoFile) {
  LocalServer server(LocalServer::static_files(served.path()));
  ASSERT_TRUE(server.running());
  EXPECT_EQ(url_download_file(server.url("/models/none.fig").c_str(), "T:\\cache\\none.fig"), 0);
  EXPECT_TRUE(fs::is_empty(host("cache")));
  // A folder that does not exist cannot receive the file.
  EXPECT_EQ(url_download_file(server.url("/models/part.fig").c_str(), "T:\\nowhere\\part.fig"), 0);
}

TEST_F(UrlDownload, OtherSchemesAreRefused) {
  // This address names a file that exists, so a 0 cannot come from a missing source.
  const std::string local = "file://" + (served.path() / "models/part.fig").string();
  for (const char* address : {local.c_str(), "ftp://127.0.0.1/part.fig", "", "C:\\part.fig"}) {
    EXPECT_EQ(url_download_file(address, "T:\\cache\\part.fig"), 0) << address;
  }
  EXPECT_EQ(url_download_file(nullptr, "T:\\cache\\part.fig"), 0);
  EXPECT_TRUE(fs::is_empty(host("cache")));
}

TEST_F(UrlDownload, BrokenTransferLeavesNoFile) {
  LocalServer server(LocalServer::misbehaving());
  ASSERT_TRUE(server.running());
  EXPECT_EQ(url_download_file(server.url("/partial").c_str(), "T:\\cache\\part.fig"), 0);
  EXPECT_TRUE(fs::is_empty(host("cache")));
}

}  // namespace
