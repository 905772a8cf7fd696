/*
 * Checks what the file queries answer for stored paths, using a small folder reached as drive T:.
 * The fixture fills that folder before each test, and the tests then ask about existence, size,
 * age, write stamp and kind. Time-dependent tests first set a file's write time on the host side
 * and then query it through the stored path. Web addresses are answered from their text, with no
 * file behind them on the drive.
 */
#include "common/files/file_query.h"

#include "platform/clock.h"
#include "tests/common/files/mapped_drive.h"

#include <chrono>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

class FileQuery : public MappedDrive {
 protected:
  // Overriding SetUp hides the base version, which maps T:, so it has to be called here or the
  // stored paths would not reach these files.
  void SetUp() override {
    MappedDrive::SetUp();
    dir.write("a.txt", "hello");
    dir.write("\xE8\xA1\xA8.fig", "x");  // "表" in the host's UTF-8
    fs::create_directory(host("sub"));
  }
  // last_write_time takes the file clock's time, whose epoch may differ from the system clock's,
  // hence the conversion.
  void set_written(const char* relative, std::chrono::system_clock::time_point t) {
    fs::last_write_time(host(relative), std::chrono::file_clock::from_sys(t));
  }
};

// Folders count as existing too. path_names_folder also accepts a missing path if it ends in a
// separator, so a 1 there does not mean that the folder is on disk.
TEST_F(FileQuery, Existence) {
  // named_folder: a separator at the end, or an existing folder.
  const struct {
    const char* name;
    int exists, folder, named_folder;
  } cases[] = {
      {nullptr, 0, 0, 0},
      {"", 0, 0, 0},
      {"http://h/x.fig", 1, 0, 0},
      {"HTTP:x", 1, 0, 0},
      {"T:\\a.txt", 1, 0, 0},
      {"t:/A.TXT", 1, 0, 0},
      {"T:\\missing", 0, 0, 0},
      {"T:\\sub", 1, 1, 1},
      {"T:\\SUB", 1, 1, 1},
      {"T:\\sub\\", 1, 1, 1},
      {"T:\\missing\\", 0, 0, 1},
      {"T:\\missing/", 0, 0, 1},
      {"T:", 1, 1, 1},
      {"T:\\", 1, 1, 1},
      {"Z:\\a.txt", 0, 0, 0},
      {"T:\\sub\\..\\a.txt", 1, 0, 0},
      {"T:\\\x95\x5C.fig", 1, 0, 0},
      {"T:\\\x95\x5C", 0, 0, 0},  // "表": its second byte is no separator
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    EXPECT_EQ(file_exists(c.name), c.exists);
    EXPECT_EQ(path_is_folder(c.name), c.folder);
    EXPECT_EQ(path_names_folder(c.name), c.named_folder);
  }
}

TEST_F(FileQuery, SizesAreSixtyFourBit) {
  // 5 GiB is 5368709120 bytes; cut to 32 bits it would read as 1073741824. Resizing sets the
  // length without writing that much data.
  fs::resize_file(dir.write("big.bin", ""), std::uint64_t{5} << 30);  // sparse
  EXPECT_EQ(file_size("T:\\big.bin"), std::int64_t{5} << 30);
  EXPECT_EQ(file_size("T:\\a.txt"), 5);
  // Folders and missing files both give 0, so a size of 0 does not tell an empty file from either.
  EXPECT_EQ(file_size("T:\\sub"), 0);
  EXPECT_EQ(file_size("T:\\missing"), 0);
}

TEST_F(FileQuery, AgeCountsAcrossTheMonthEnd) {
  const auto written = platform::from_local_time({2026, 1, 0, 31, 23, 0, 0, 0});
  const auto asked = platform::from_local_time({2026, 2, 0, 1, 1, 0, 0, 0});
  ASSERT_TRUE(written && asked);
  set_written("a.txt", *written);
  // The clock is declared before the ScopedClock that refers to it, so it is destroyed after it.
  platform::ManualClock clock(*asked);
  platform::ScopedClock installed(clock);
  EXPECT_EQ(file_age_ms("T:\\a.txt"), 2 * 3'600'000);
  EXPECT_EQ(file_age_ms("T:\\missing"), 0);
}

// The units are 100 ns, so one more millisecond adds 10000. The low 32 bits wrap about every 429
// seconds: a stamp can show that a file changed, but not which of two is newer.
TEST_F(FileQuery, WriteStampIsTheLowWordOfTheSystemFileTime) {
  // 2 s after 1970-01-01 UTC is 116444736020000000 units after 1601.
  set_written("a.txt", std::chrono::system_clock::time_point(std::chrono::seconds(2)));
  EXPECT_EQ(file_write_stamp("T:\\a.txt"), static_cast<std::uint32_t>(116444736020000000ULL & 0xFFFFFFFFu));
  set_written("a.txt", std::chrono::system_clock::time_point(std::chrono::milliseconds(2001)));
  EXPECT_EQ(file_write_stamp("T:\\a.txt"), static_cast<std::uint32_t>(116444736020010000ULL & 0xFFFFFFFFu));
  EXPECT_EQ(file_write_stamp("T:\\missing"), 0u);
}

// An unknown extension still gives the model kind if the file exists or the name is a web address;
// T:\a.txt and T:\missing.txt differ in just that. A dot in a folder name is no extension.
TEST_F(FileQuery, KindByExtension) {
  const struct {
    const char* name;
    int kind;
  } cases[] = {
      {"x\\a.FIG", kFileKindModel},   {"b.JPG", kFileKindImage},     {"c.jpeg", kFileKindImage},
      {"d.Png", kFileKindImage},      {"e.bmp", kFileKindImage},     {"f.gif", kFileKindImage},
      {"g.DXF", kFileKindFigure},     {"h.jwc", kFileKindFigure},    {"i.mpz", kFileKindFigure},
      {"T:\\missing.txt", kFileKindNone}, {"T:\\a.txt", kFileKindModel}, {"http://h/a.txt", kFileKindModel},
      {"noext", kFileKindNone},       {"x.fig\\y", kFileKindNone},   {nullptr, kFileKindNone},
  };
  for (const auto& c : cases) EXPECT_EQ(file_kind_by_ext(c.name), c.kind) << (c.name ? c.name : "(null)");
}

}  // namespace
