#include "platform/host_name.h"

#include "platform/files.h"
#include "platform/path_map.h"
#include "platform/text_codec.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Host names of every kind come back byte for byte, and none gains a
// separator, a "?" or loses a byte on the way through Shift-JIS.
TEST(HostName, EveryNameComesBackWhole) {
  const std::string names[] = {
      "plain.fig",
      "\xE9\x83\xA8\xE5\x93\x81.fig",  // 部品: Shift-JIS holds it
      "a\xFF.fig",                     // no UTF-8
      "caf\xE9.fig",                   // Latin-1 é
      "caf\xC3\xA9.fig",               // UTF-8 é: not in Shift-JIS
      "\xC2\xA5.fig",                  // ¥: Shift-JIS would write "\"
      "\xE2\x80\x94",                  // em dash: written as another dash
      "\xEE\x9A\x80x",                 // a character of the carrying range
      "\xF0\x9F\x98\x80",              // outside the BMP
      "cut\xE3\x82",                   // UTF-8 cut short
      "\xC0\xAF",                      // overlong "/"
      "\xED\xA0\x80",                  // a lone surrogate
      "?\x80\\",
  };
  for (const std::string& host : names) {
    const std::string stored = platform::stored_from_host_name(host);
    EXPECT_EQ(platform::host_name_from_stored(stored), host) << stored;
    const auto count = [](const std::string& s, char c) { return std::count(s.begin(), s.end(), c); };
    EXPECT_EQ(count(platform::cp932_to_utf8(stored), '\\'), count(host, '\\')) << host;
    EXPECT_EQ(count(platform::cp932_to_utf8(stored), '?'), count(host, '?')) << host;
    EXPECT_FALSE(platform::name_lost_in_decoding(stored)) << host;
  }
  // A name Shift-JIS holds is stored as plain Shift-JIS.
  EXPECT_EQ(platform::stored_from_host_name("\xE9\x83\xA8\xE5\x93\x81.fig"), "\x95\x94\x95\x69.fig");
  EXPECT_TRUE(platform::name_lost_in_decoding(platform::stored_from_host_name("a\xEF\xBF\xBD.fig")));
}

// Files so named are found from their stored path, listed under a name
// that finds them again, and written where they are.
TEST(HostName, FilesWithSuchNamesAreFoundListedAndWritten) {
  test_support::TempDir dir;
  for (const std::string name : {"a\xFF.fig", "caf\xE9.fig", "\xC2\xA5.fig"}) {
    const auto host = dir.write("sub/" + name, "x");
    const std::string stored = platform::host_to_stored(host);
    EXPECT_EQ(platform::find_path(stored), host) << name;
    EXPECT_EQ(platform::writable_path(stored), host) << name;
  }
  const auto listed = platform::list_folder(dir.path() / "sub", "*.fig");
  ASSERT_EQ(listed.size(), 3u);
  for (const auto& entry : listed) {
    EXPECT_EQ(platform::find_path(platform::host_to_stored(dir.path() / "sub") + "/" + entry.name), entry.host);
  }
}

}  // namespace
