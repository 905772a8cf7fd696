#include "common/files/path_resolve.h"
#include "common/files/path_text.h"

#include "common/text/free_swap.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/path_map.h"

namespace {

// "表" is 0x95 0x5C in Shift-JIS: its second byte looks like "\".
const std::string kHyo = "\x95\x5C";

TEST(PathText, SeparatorsTurnWithoutBreakingTwoByteCharacters) {
  char in_place[64] = "a/b\\c/";
  path_to_backslashes(in_place);
  EXPECT_STREQ(in_place, "a\\b\\c\\");
  path_to_slashes(in_place);
  EXPECT_STREQ(in_place, "a/b/c/");

  const std::string sjis = "C:\\" + kHyo + "\\x";
  char copy[64] = {};
  path_to_slashes(sjis.c_str(), copy);
  EXPECT_EQ(std::string(copy), "C:/" + kHyo + "/x");
  char back[64] = {};
  path_to_backslashes(copy, back);
  EXPECT_EQ(std::string(back), sjis);
  EXPECT_EQ(std::string(copy), "C:/" + kHyo + "/x");  // the source is left alone
}

TEST(PathText, BackslashAndDrive) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"", "\\"}, {"C:\\a", "C:\\a\\"}, {"C:\\a\\", "C:\\a\\"}};
  for (const auto& c : cases) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s", c.in);
    EXPECT_EQ(path_add_backslash(buf), static_cast<int>(std::strlen(c.out)));
    EXPECT_STREQ(buf, c.out);
  }
  // A folder ending in "表" still needs its separator.
  char sjis[16] = {};
  std::snprintf(sjis, sizeof sjis, "a\\%s", kHyo.c_str());
  EXPECT_EQ(path_add_backslash(sjis), 5);
  EXPECT_EQ(std::string(sjis), "a\\" + kHyo + "\\");

  char drive[] = "c:\\x", relative[] = "c:x", upper[] = "D:\\y";
  path_upper_drive(drive);
  path_upper_drive(relative);
  path_upper_drive(upper);
  EXPECT_STREQ(drive, "C:\\x");
  EXPECT_STREQ(relative, "c:x");
  EXPECT_STREQ(upper, "D:\\y");
}

TEST(PathText, FolderNameAndExtension) {
  const struct {
    std::string path, folder, name;
  } cases[] = {
      {"C:\\data\\a.fig", "C:\\data\\", "a.fig"},
      {"a.fig", "", "a.fig"},
      {"C:a.fig", "C:", "a.fig"},
      {"\\\\srv\\share\\x", "\\\\srv\\share\\", "x"},
      {"dir.v2/name", "dir.v2/", "name"},
      {"C:\\" + kHyo + "\\b.png", "C:\\" + kHyo + "\\", "b.png"},
      {"C:\\data\\", "C:\\data\\", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    char folder[64] = "junk", name[64] = "junk", only_folder[64] = "junk";
    path_split_folder_name(c.path.c_str(), folder, name);
    path_folder_of(c.path.c_str(), only_folder);
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(only_folder, c.folder);
  }
  path_split_folder_name("C:\\x\\y.z", nullptr, nullptr);  // either output may be left out
}

TEST(PathText, DefaultAndTestedExtension) {
  const struct {
    const char* path;
    const char* out;
  } cases[] = {
      {"C:\\m\\a", "C:\\m\\a.fig"},
      {"C:\\m\\a.", "C:\\m\\a.fig"},
      {"C:\\m\\a.txt", "C:\\m\\a.txt"},
      {"C:\\m.d\\a", "C:\\m.d\\a.fig"},
  };
  for (const auto& c : cases) {
    char out[64];
    path_default_ext(out, c.path, ".fig");
    EXPECT_STREQ(out, c.out);
  }
  char same[64] = "C:\\m\\b";
  path_default_ext(same, same, ".fig");
  EXPECT_STREQ(same, "C:\\m\\b.fig");

  EXPECT_EQ(path_has_ext("x\\A.FIG", ".fig"), 1);
  EXPECT_EQ(path_has_ext("x.fig\\a", ".fig"), 0);
  EXPECT_EQ(path_has_ext("a.figs", ".fig"), 0);
}

TEST(PathText, Normalize) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"C:\\a\\b\\..\\c", "C:\\a\\c"},
      {"C:\\..\\x", "C:\\..\\x"},
      {".\\a\\.\\b", "a\\b"},
      {"C:/a/b/../../c", "C:\\c"},
      {"C:\\a\\.\\.\\b", "C:\\a\\b"},
      {"C:\\a\\..\\..\\x", "C:\\..\\x"},
      // The steps behind one that cannot fold still fold, as they do in
      // the relative form a save writes; one after another such step stays.
      {"C:\\..\\0\\..\\", "C:\\..\\"},
      {"C:\\..\\..\\a\\b\\..\\x", "C:\\..\\..\\a\\x"},
      {"..\\a\\..\\b", "..\\b"},
      {"\\..\\a\\..\\b", "\\..\\b"},
      // A host path's root ends a folder as a drive's does, and so does a
      // UNC path's server and share, whose names never fold.
      {"\\home\\..\\srv\\p.fig", "\\srv\\p.fig"},
      {"\\home\\me\\..\\..\\..\\p.fig", "\\..\\p.fig"},
      {"\\\\..\\x", "\\\\..\\x"},
      {"\\\\.\\S:\\d.fig", "\\\\.\\S:\\d.fig"},
      {"\\\\.\\UNC\\srv\\share\\.\\v.fig", "\\\\.\\UNC\\srv\\share\\v.fig"},
      {"\\\\srsha\\.\\", "\\\\srsha\\.\\"},
      {"\\\\srv\\share\\..\\x", "\\\\srv\\share\\..\\x"},
      {"\\\\srv\\..\\share\\x", "\\\\srv\\..\\share\\x"},
      {"\\\\srv\\share\\a\\..\\..\\x", "\\\\srv\\share\\..\\x"},
      {"\\\\srv\\share\\a\\.\\b\\..\\x", "\\\\srv\\share\\a\\x"},
      // "表" followed by "..\" is not a parent step.
      {"C:\\a\\" + kHyo + "..\\b", "C:\\a\\" + kHyo + "..\\b"},
      {"C:\\a\\" + kHyo + "\\..\\b", "C:\\a\\b"},
      // Runs of ".\" steps; "表" followed by ".\" is not one.
      {"a\\.\\.\\.\\.\\b", "a\\b"},
      {"\\.\\", "\\"},
      {"C:\\a" + kHyo + ".\\b", "C:\\a" + kHyo + ".\\b"},
      {"C:\\a\\" + kHyo + "\\.\\b", "C:\\a\\" + kHyo + "\\b"},
  };
  for (const auto& c : cases) EXPECT_EQ(path_text::normalize(c.in), c.out) << c.in;
}

TEST(PathText, NormalizeIntoAHeapString) {
  char* s = path_normalize(nullptr, "C:/a/b/../c");
  EXPECT_STREQ(s, "C:\\a\\c");
  s = path_normalize(s, s + 3);  // the source may lie in the block being replaced
  EXPECT_STREQ(s, "a\\c");
  s = path_normalize(s, nullptr);
  EXPECT_STREQ(s, "");
  free_null(s);
}

TEST(PathResolve, MakeAbsolute) {
  const struct {
    const char* base;
    const char* path;
    int length;
    const char* out;
  } cases[] = {
      {"C:\\data", "sub/x.fig", 0, "C:\\data\\sub\\x.fig"},
      {"C:\\data\\models\\", "..\\other\\c.fig", 0, "C:\\data\\other\\c.fig"},
      {"C:\\data\\models\\", "D:\\y.fig", 0, "D:\\y.fig"},
      {"C:\\data\\models\\", "d:/y.fig", 0, "D:\\y.fig"},
      {"C:\\data\\models\\", "\\\\srv\\s\\y.fig", 0, "\\\\srv\\s\\y.fig"},
      // A "file:" name reads as the path it names.
      {"C:\\data\\models\\", "file:C:\\y.fig", 0, "C:\\y.fig"},
      {"C:\\data\\models\\", "file:///c:/x/p.fig", 0, "C:\\x\\p.fig"},
      {"C:\\data\\models\\", "file://srv/share/p.fig", 0, "\\\\srv\\share\\p.fig"},
      {"C:\\data\\models\\", "FILE:///home/me/p.fig", 0, "\\home\\me\\p.fig"},
      {"C:\\data\\models\\", "file://localhost/home/me/p.fig", 0, "\\home\\me\\p.fig"},
      {"C:\\data\\models\\", "file:/C:/my%20docs/p.fig", 0, "C:\\my docs\\p.fig"},
      {"C:\\data\\models\\", "file:///C:/a%00b.fig", 0, "C:\\a%00b.fig"},
      {"C:\\data\\models\\", "file:sub/p.fig", 0, "C:\\data\\models\\sub\\p.fig"},
      {"C:\\data\\models\\", "file:", 0, "file:"},
      // One naming another "file:" name names no path: kept as it stands.
      {"C:\\data\\models\\", "file:file:x", 0, "file:file:x"},
      {"C:\\data\\models\\", "file:%66ile:/a/../x", 0, "file:%66ile:/a/../x"},
      // The device prefix is a share's root: its "." stays.
      {"C:\\data\\models\\", "//./S:/d.fig", 0, "\\\\.\\S:\\d.fig"},
      {"C:\\data\\models\\", "HTTP://h/a/../b.fig", 0, "HTTP://h/a/../b.fig"},
      {"http://h/models/", "parts/../a.fig", 0, "http://h/models/a.fig"},
      {"c:/data/", nullptr, 0, "C:\\data\\"},
      {"C:\\data\\", "a.figXYZ", 5, "C:\\data\\a.fig"},
      {"C:\\data\\", "a.fig", 50, "C:\\data\\a.fig"},
      // Host paths rooted without a drive stay where they are.
      {"C:\\data\\", "/home/u/a.fig", 0, "\\home\\u\\a.fig"},
      {"\\home\\u\\models\\", "\\srv\\x.fig", 0, "\\srv\\x.fig"},
      {"\\home\\u\\models\\", "../parts/b.fig", 0, "\\home\\u\\parts\\b.fig"},
      {"\\home\\u\\models\\", "..\\..\\..\\srv\\x.fig", 0, "\\srv\\x.fig"},
      // As an earlier program wrote a share's path from a host folder.
      {"\\home\\me\\w\\", "..\\..\\..\\\\srv\\share\\p.fig", 0, "\\\\srv\\share\\p.fig"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path ? c.path : "(none)");
    char out[kPathResultMax + 1];
    path_make_absolute(out, c.base, c.path, c.length);
    EXPECT_STREQ(out, c.out);
  }
}

TEST(PathResolve, TooLongResultIsEmpty) {
  const std::string longer(kPathResultMax, 'a');
  char out[kPathResultMax + 1] = "junk";
  path_make_absolute(out, "C:\\data\\", longer.c_str(), 0);
  EXPECT_STREQ(out, "");
}

TEST(PathResolve, MakeRelative) {
  const struct {
    std::string base, path, out;
  } cases[] = {
      {"C:\\data\\models\\", "C:\\data\\models\\a\\b.fig", "a\\b.fig"},
      {"C:\\data\\models\\", "C:\\data\\other\\c.fig", "..\\other\\c.fig"},
      {"C:\\data\\models\\", "D:\\x.fig", "D:\\x.fig"},
      {"C:\\data\\mod\\", "C:\\data\\models\\a.fig", "..\\models\\a.fig"},
      {"C:\\data\\models\\", "C:\\data\\models\\", ""},
      {"c:/DATA/models", "C:\\data\\Models\\x.fig", "x.fig"},
      {"C:\\a\\b\\c\\", "C:\\x\\y.fig", "..\\..\\..\\x\\y.fig"},
      // "蚊" (0x89 0x41) and "蛎" (0x89 0x61) differ only in a second byte that looks like a letter.
      {"C:\\\x89\x41\\", "C:\\\x89\x61\\x.fig", "..\\\x89\x61\\x.fig"},
      {"\\\\srv1\\s\\", "\\\\srv2\\s\\x.fig", "\\\\srv2\\s\\x.fig"},
      {"\\\\srv\\s\\m\\", "\\\\srv\\s\\o\\x.fig", "..\\o\\x.fig"},
      {"", "C:\\x.fig", "C:\\x.fig"},
      {"C:\\data\\", "", ""},
      {"http://h/models/", "http://h/models/p/a.fig", "p/a.fig"},
      {"http://h/models/", "http://h/other/a.fig", "../other/a.fig"},
      {"http://h/models/", "C:\\a.fig", "C:\\a.fig"},
      {"http://h/models/", "p\\a.fig", "p/a.fig"},
      {"C:\\data\\", "file:file:x", "file:file:x"},
      {"C:\\data\\", "file:file://a/../x", "file:file://a/../x"},
      // Common start inside "表" must not count its second byte as a folder end.
      {"C:\\" + kHyo + "a\\", "C:\\" + kHyo + "b\\x.fig", "..\\" + kHyo + "b\\x.fig"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base + " | " + c.path);
    char out[kPathResultMax + 1] = "junk";
    path_make_relative(c.base.c_str(), c.path.c_str(), out);
    EXPECT_EQ(std::string(out), c.out);
  }
  char out[8] = "junk";
  path_make_relative("C:\\", nullptr, out);
  EXPECT_STREQ(out, "");
}

// A share, a drive and the host's root are places with nothing in common:
// a path of another place than the base's stays absolute and names its
// server, prefix or drive; within one place it is relative. Each form
// reads back as the path, and a second save writes it again.
TEST(PathResolve, OnlyPathsOfTheBasesPlaceAreMadeRelative) {
  const struct {
    const char* base;
    const char* path;
    const char* out;
  } cases[] = {
      {"\\home\\me\\w\\x\\y\\z\\", "\\\\srv\\share\\p.fig", "\\\\srv\\share\\p.fig"},
      {"\\home\\me\\w\\x\\y\\z\\", "//srv/share/models/r.fig", "\\\\srv\\share\\models\\r.fig"},
      {"\\home\\me\\w\\x\\y\\z\\", "\\\\?\\C:\\long\\p.fig", "\\\\?\\C:\\long\\p.fig"},
      {"\\home\\me\\w\\x\\y\\z\\", "S:\\q.fig", "S:\\q.fig"},
      {"\\home\\me\\w\\x\\y\\z\\", "\\opt\\p.fig", "..\\..\\..\\..\\..\\..\\opt\\p.fig"},
      {"\\home\\me\\w\\x\\y\\z\\", "\\home\\me\\w\\x\\y\\z\\sub\\p.fig", "sub\\p.fig"},
      {"\\\\srv\\share\\models\\", "\\\\srv\\share\\p.fig", "..\\p.fig"},
      {"\\\\srv\\share\\models\\", "\\\\SRV\\Share\\p.fig", "..\\p.fig"},
      {"\\\\srv\\share\\models\\", "\\\\srv\\share\\models\\sub\\r.fig", "sub\\r.fig"},
      {"\\\\srv\\share\\models\\", "\\\\srv\\other\\p.fig", "\\\\srv\\other\\p.fig"},
      {"\\\\srv\\share\\models\\", "\\\\srv\\shared\\p.fig", "\\\\srv\\shared\\p.fig"},
      {"\\\\srv\\share\\models\\", "\\home\\me\\p.fig", "\\home\\me\\p.fig"},
      {"\\\\srv\\share\\models\\", "S:\\q.fig", "S:\\q.fig"},
      {"S:\\m\\", "S:\\q.fig", "..\\q.fig"},
      {"S:\\m\\", "\\\\srv\\share\\p.fig", "\\\\srv\\share\\p.fig"},
      {"S:\\m\\", "\\home\\p.fig", "\\home\\p.fig"},
      {"\\\\?\\C:\\a\\", "\\\\?\\C:\\b\\p.fig", "..\\b\\p.fig"},
      {"\\\\?\\C:\\a\\", "\\\\?\\D:\\p.fig", "\\\\?\\D:\\p.fig"},
      {"\\\\?\\C:\\a\\", "C:\\a\\p.fig", "C:\\a\\p.fig"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " | " + c.path);
    const std::string read = path_absolute(c.base, c.path);
    const std::string written = path_relative(c.base, read.c_str());
    EXPECT_EQ(written, c.out);
    EXPECT_TRUE(path_text::equal_nocase(path_absolute(c.base, written.c_str()), read)) << written;
    EXPECT_EQ(path_relative(c.base, path_absolute(c.base, written.c_str()).c_str()), written);
  }
}

TEST(PathResolve, RelativeThenAbsoluteGivesThePathBack) {
  const std::string base = "C:\\data\\models\\";
  // The last rows are folders below the base whose names start like a
  // drive, a scheme or a root; their relative form must not read as one.
  const std::vector<std::string> paths = {"C:\\data\\models\\a\\b.fig", "C:\\data\\other\\c.fig", "C:\\x.fig", "E:\\q\\r.fig",
        base + ".:\\m\\x.fig", base + "a:\\x.fig", base + "file:x\\a.fig", base + "http:\\h\\a.fig",
        base + "\\srv\\a.fig", "C:\\data\\other\\q:\\a.fig"};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    char rel[kPathResultMax + 1], back[kPathResultMax + 1];
    path_make_relative(base.c_str(), path.c_str(), rel);
    path_make_absolute(back, base.c_str(), rel, 0);
    EXPECT_EQ(std::string(back), path) << "written as " << rel;
  }
  // A long path goes the same way, past any buffer.
  const std::string folder(3000, 'd');
  const std::string rel = path_relative(base, (base + ".:\\" + folder + "\\x.fig").c_str());
  EXPECT_TRUE(rel == ".\\.:\\" + folder + "\\x.fig") << rel.substr(0, 20);
  EXPECT_TRUE(path_absolute(base, rel.c_str()) == base + ".:\\" + folder + "\\x.fig");
}

// A stored absolute path with "." or ".." steps reads as the text its
// relative form reads back as, whether or not it shares the base's folders.
TEST(PathResolve, AStoredAbsolutePathReadsAsItsWrittenFormReadsBack) {
  const std::string base = "C:\\data\\models\\";
  const struct {
    const char* stored;
    const char* read;
  } cases[] = {
      {"C:\\data\\.\\models\\a.fig", "C:\\data\\models\\a.fig"},
      {"C:\\data\\models\\sub\\..\\a.fig", "C:\\data\\models\\a.fig"},
      {"D:\\.\\y\\.\\z.fig", "D:\\y\\z.fig"},
      {"\\.\\.\\.\\t\\x.fig", "\\t\\x.fig"},
      {"\\\\srv\\s\\.\\x.fig", "\\\\srv\\s\\x.fig"},
      {"file:C:\\.\\y.fig", "C:\\y.fig"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    const std::string read = path_absolute(base, c.stored);
    EXPECT_EQ(read, c.read);
    const std::string written = path_relative(base, read.c_str());
    EXPECT_EQ(path_absolute(base, written.c_str()), read) << "written as " << written;
  }
}

TEST(PathResolve, HostPathsStoredAbsoluteReadBackToTheSameFile) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kobu_rooted_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "parts");
  std::ofstream(folder / "parts" / "b.fig") << "trunk\r\n";
  const std::string host = (folder / "parts" / "b.fig").string();
  char stored[kPathResultMax + 1], rel[kPathResultMax + 1], back[kPathResultMax + 1];
  path_make_absolute(stored, "C:\\data\\", host.c_str(), 0);
  EXPECT_EQ(stored[0], '\\');
  EXPECT_EQ(std::strchr(stored, '/'), nullptr);
  EXPECT_EQ(platform::find_path(stored), std::filesystem::path(host));
  // Relative to a model beside it and back again.
  const std::string model_folder = std::string(stored, std::strlen(stored) - std::strlen("parts\\b.fig")) + "models\\";
  path_make_relative(model_folder.c_str(), stored, rel);
  EXPECT_STREQ(rel, "..\\parts\\b.fig");
  path_make_absolute(back, model_folder.c_str(), rel, 0);
  EXPECT_STREQ(back, stored);
  std::filesystem::remove_all(folder);
}

TEST(UrlSplit, ComponentsOfAnAddress) {
  const struct {
    std::string path, site, folder, name, ext, query;
  } cases[] = {
      {"http://host.example/a/b/model.fig?v=2&x=/y", "http://host.example", "/a/b/", "model", ".fig", "?v=2&x=/y"},
      {"HTTP://h:8080/x.png", "HTTP://h:8080", "/", "x", ".png", ""},
      {"http://h/dir/", "http://h", "/dir/", "", "", ""},
      {"http://h", "", "", "", "", ""},
      {"C:\\data\\a.fig?q", "", "", "", "", "?q"},
      {"http://h/" + kHyo + "/a.fig", "http://h", "/" + kHyo + "/", "a", ".fig", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    char site[64] = "junk", folder[64] = "junk", name[64] = "junk", ext[64] = "junk", query[64] = "junk";
    url_split_path(c.path.c_str(), site, folder, name, ext, query);
    EXPECT_EQ(site, c.site);
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(ext, c.ext);
    EXPECT_EQ(query, c.query);
  }
  char name[16];
  url_split_path("http://h/a/b.c", nullptr, nullptr, name, nullptr, nullptr);
  EXPECT_STREQ(name, "b");
}

}  // namespace
