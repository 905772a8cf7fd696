#include "platform/file_uri.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A file manager escapes every byte of a name that is not plain ASCII: the
// name comes back byte for byte, UTF-8 or not.
TEST(FileUri, GivesTheHostNameByteForByte) {
  const struct {
    const char* uri;
    std::optional<std::string> name;
  } cases[] = {
      {"file:///tmp/a%FF.fig", std::string("/tmp/a\xFF.fig")},
      {"file:///tmp/caf%C3%A9%20x.fig", std::string("/tmp/caf\xC3\xA9 x.fig")},
      {"file://localhost/a/b", std::string("/a/b")},
      {"FILE://LocalHost/a/b", std::string("/a/b")},
      {"file:/a/b", std::string("/a/b")},
      {"file://server/share/b%20c", std::string("//server/share/b c")},
      {"file://localhostx/a", std::string("//localhostx/a")},
      {"file:///a%2Fb%3f%23", std::string("/a/b?#")},
      {"file:///a?query#fragment", std::string("/a")},
      {"file:///a%2", std::string("/a%2")},
      {"file:///a%zz", std::string("/a%zz")},
      // No name holds a NUL: it stands as what could not be decoded.
      {"file:///a%00b", std::string("/a\xEF\xBF\xBD" "b")},
      {"file:relative%20name.fig", std::string("relative name.fig")},
      {"file://server", std::nullopt},
      {"file:", std::nullopt},
      {"http://host/a.fig", std::nullopt},
      {"/tmp/a.fig", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::file_uri_host_name(c.uri), c.name) << c.uri;
}

}  // namespace
