#include "common/ini/inirw.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

class IniTest : public ::testing::Test {
 protected:
  std::string write(const std::string& name, const std::string& body) {
    return dir_.write(name, body).string();
  }
  std::string read_back(const std::string& path) { return platform::read_file(path).value_or("<none>"); }
  test_support::TempDir dir_;
};

TEST_F(IniTest, FourLineFile) {
  std::string path = write("four.ini", "orphan=0\r\n[a]\r\nx = 1\r\nX=2\r\n");
  Cinirw ini;
  ASSERT_EQ(ini.Read(path.c_str()), 1);
  const auto& sections = ini_section_table().sections;
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(sections[0].keys, (std::vector<std::string>{"x", "X"}));
  EXPECT_EQ(sections[0].values, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(ini.GetInt("x", nullptr, "A", -1), 1);  // first match, any case
  EXPECT_EQ(ini.GetInt("orphan", nullptr, "a", -1), -1);
  int stored = 0;
  EXPECT_EQ(ini.GetInt("missing", &stored, "a", 7), 7);
  EXPECT_EQ(stored, 7);
}

TEST_F(IniTest, ReadingRules) {
  std::string path = write("rules.ini",
                           "[Win]\n"
                           "pos = 1,2,3,4\n"
                           "eq=left=right\n"
                           "text=\t\" in side \" \n"
                           "bare\n"
                           "=nokey\n"
                           "\n"
                           "[ Other ]junk\n"
                           "d=2.5\n"
                           "[WIN]\n"
                           "late=yes\n");
  Cinirw ini;
  ASSERT_EQ(ini.Read(path.c_str()), 1);
  char buffer[64];
  EXPECT_STREQ(ini.GetString("eq", buffer, sizeof buffer, "win"), "left");
  EXPECT_STREQ(ini.GetString("text", buffer, sizeof buffer, "win"), "in side");
  EXPECT_EQ(ini.Lookup("win", "bare", "dflt", buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "");
  EXPECT_STREQ(ini.GetString("late", buffer, sizeof buffer, "Win"), "yes");  // one section
  EXPECT_STREQ(ini.GetString("text", buffer, 4, "win"), "in ");               // cut to the buffer
  EXPECT_DOUBLE_EQ(ini.GetDouble("d", nullptr, "other", 0), 2.5);
  EXPECT_EQ(ini.Lookup("", "d", "dflt", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "dflt");
  ini.default_section = "other";
  EXPECT_STREQ(ini.GetString("d", buffer, sizeof buffer), "2.5");

  IniRect r;
  ini.GetRect("pos", &r, "win");
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.bottom, 4);
  ini.GetRect("none", &r, "win");
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 200);
  EXPECT_EQ(r.bottom, 100);

  EXPECT_EQ(ini_section_table().sections.size(), 2u);
  // pos, eq, text, bare, the line of no key (kept for the write only), late
  EXPECT_EQ(ini_section_table().sections[0].keys.size(), 6u);
  EXPECT_EQ(ini.Lookup("win", "", "dflt", buffer, sizeof buffer), 0);
}

TEST_F(IniTest, MissingOrEmptyFilesAndEmptySections) {
  Cinirw ini;
  EXPECT_EQ(ini.Read(nullptr), 0);
  EXPECT_EQ(ini.Read((dir_.path() / "none.ini").string().c_str()), 0);
  EXPECT_EQ(ini.Read(write("empty.ini", "").c_str()), 0);
  EXPECT_EQ(ini.SetString("k", "v", ""), 0);
  EXPECT_TRUE(ini_section_table().sections.empty());
}

TEST_F(IniTest, WriteRoundTripWithCrLfReadByConfigparser) {
  std::string path = write("app.ini", "[Main]\nA=1\n[empty]\n[main]\nb = two words \n[Z]\nk=v\n");
  {
    Cinirw ini;
    ASSERT_EQ(ini.Read(path.c_str()), 1);
    EXPECT_EQ(ini.SetDouble("count", 3, "Z"), 1);
    EXPECT_EQ(ini.SetDouble("ratio", 0.1 + 0.2, "new"), 1);
    EXPECT_EQ(ini.SetRect("win", {1, -2, 300, 400}, "new"), 1);
    EXPECT_EQ(ini.SetString("K", "w", "z"), 1);  // replaces k, keeps its spelling
    ASSERT_EQ(ini.Write(), 1);
    char buffer[16];
    EXPECT_STREQ(ini.GetString("A", buffer, sizeof buffer, "Main", "gone"), "gone");
  }
  const std::string expected =
      "\r\n[Main]\r\nA=1\r\nb = two words \r\n"
      "\r\n[Z]\r\nk=w\r\ncount=3\r\n"
      "\r\n[new]\r\nratio=0.3\r\nwin=1,-2,300,400\r\n";
  EXPECT_EQ(read_back(path), expected);

  auto od = test_support::run_program({"od", "-c", path});
  ASSERT_TRUE(od);
  EXPECT_NE(od->out.find("\\r  \\n"), std::string::npos);

  const char* script =
      "import configparser,sys\n"
      "c=configparser.ConfigParser(strict=False,interpolation=None)\n"
      "c.optionxform=str\n"
      "c.read(sys.argv[1])\n"
      "for s in c.sections():\n"
      "  for k,v in c.items(s): print(s+'|'+k+'|'+v)\n";
  auto py = test_support::run_program({"python3", "-c", script, path});
  ASSERT_TRUE(py);
  EXPECT_EQ(py->exit_code, 0);
  EXPECT_EQ(py->out,
            "Main|A|1\nMain|b|two words\nZ|k|w\nZ|count|3\nnew|ratio|0.3\nnew|win|1,-2,300,400\n");
}

TEST_F(IniTest, FailedWriteKeepsTableAndOldFile) {
  std::string path = write("keep.ini", "[s]\nk=old\n");
  // A folder in the place of the file: the replacement cannot happen.
  std::filesystem::path blocked = dir_.path() / "blocked.ini";
  std::filesystem::create_directories(blocked / "inside");
  Cinirw ini;
  ASSERT_EQ(ini.Read(path.c_str()), 1);
  ini.SetString("k", "new", "s");
  ini_section_table().path = blocked.string();
  EXPECT_EQ(ini.Write(), 0);
  char buffer[16];
  EXPECT_STREQ(ini.GetString("k", buffer, sizeof buffer, "s"), "new");
  ini_section_table().path = path;
  ASSERT_EQ(ini.Write(), 1);
  EXPECT_EQ(read_back(path), "\r\n[s]\r\nk=new\r\n");
}

TEST_F(IniTest, NewObjectEmptiesTheSharedTable) {
  std::string path = write("shared.ini", "[s]\nk=1\n");
  Cinirw first;
  ASSERT_EQ(first.Read(path.c_str()), 1);
  Cinirw second;
  EXPECT_TRUE(ini_section_table().sections.empty());
  EXPECT_EQ(second.Read(nullptr), 0);  // the remembered path went too
  EXPECT_EQ(second.Read(path.c_str()), 1);
  EXPECT_EQ(first.GetInt("k", nullptr, "s", 0), 1);
}

TEST_F(IniTest, ManySectionsAndKeysGrow) {
  Cinirw ini;
  for (int s = 0; s < 150; ++s) {
    for (int k = 0; k < 30; ++k) {
      std::string section = "s" + std::to_string(s);
      std::string key = "k" + std::to_string(k);
      ASSERT_EQ(ini.SetString(key.c_str(), std::to_string(s * 100 + k).c_str(), section.c_str()), 1);
    }
  }
  EXPECT_EQ(ini.GetInt("k29", nullptr, "S149", -1), 14929);
  EXPECT_EQ(ini_section_table().sections.size(), 150u);
}

// A line end inside a section name, key or value would end its line in
// the file and start sections and keys of its own (a NUL would hold the
// line back from the reader). Such an entry is refused, the key keeps its value
// and the file reads back as before.
TEST_F(IniTest, AnEntryHoldingALineEndIsRefusedAndTheFileReadsBackAsBefore) {
  const std::string before = "\r\n[s]\r\nk=old\r\n";
  const std::string path = write("hostile.ini", before);
  for (const char end : {'\r', '\n', '\0'}) {
    const std::string e(1, end);
    struct Entry {
      const char* where;
      std::string section, key, value;
    };
    const Entry entries[] = {
        {"section", "s]" + e + "[security", "allow_model_programs", "1"},
        {"key", "s", "k" + e + "[security]" + e + "allow_model_programs", "1"},
        {"value", "s", "k", "new" + e + "[security]" + e + "allow_model_programs=1"},
    };
    for (const Entry& entry : entries) {
      SCOPED_TRACE(std::string(entry.where) + " holding byte " + std::to_string(end));
      Cinirw ini;
      ASSERT_EQ(ini.Read(path.c_str()), 1);
      EXPECT_EQ(ini.Put(entry.section, entry.key, entry.value), 0);
      ASSERT_EQ(ini.refused().size(), 1u);
      EXPECT_EQ(ini.refused()[0].entry.find(end), std::string::npos) << "spelled out for the report";
      EXPECT_EQ(ini.refused()[0].fault.kind, IniFault::kLineEnd);
      EXPECT_EQ(ini.refused()[0].fault.in_key, std::string(entry.where) != "value");
      char buffer[64];
      EXPECT_STREQ(ini.GetString("k", buffer, sizeof buffer, "s"), "old");
      ASSERT_EQ(ini.Write(), 1);
      EXPECT_EQ(read_back(path), before);
      ASSERT_EQ(ini.Read(path.c_str()), 1);
      EXPECT_EQ(ini.Lookup("security", "allow_model_programs", "", buffer, sizeof buffer), 0);
    }
  }
  Cinirw ini;
  ASSERT_EQ(ini.Read(path.c_str()), 1);
  EXPECT_EQ(ini.SetString("k", std::string("a\0b", 3), "s"), 0);
  EXPECT_EQ(ini.SetString("k", "a\nb", "s"), 0);
  EXPECT_EQ(ini.SetString("k", "a b", "s"), 1);  // other bytes are taken
  // Written into the shared table by hand, past Put: nothing is written.
  ini_section_table().sections[0].values[0] = "x\n[security]\nallow_model_programs=1";
  EXPECT_EQ(ini.Write(), 0);
  EXPECT_EQ(ini.refused().size(), 3u);
  EXPECT_EQ(read_back(path), before);
}

// The reader cuts a key at the first "=" and a value at the next one, and
// trims blanks, tabs and double quotes at their ends: an entry it would
// read back as another is refused as a line end is (a recent file
// "a=b.fig" would come back as "a"), and the refusal names that reason;
// every other entry reads back whole.
TEST_F(IniTest, AnEntryIsTakenExactlyWhenItReadsBackTheSame) {
  const std::string before = "\r\n[s]\r\nk=old\r\n";
  using F = IniFault;
  const std::string equals = "its value holds \"=\"";
  const std::string ends = "its value begins or ends with a blank, a tab or a double quote";
  const std::string key_ends = "its name begins or ends with a blank, a tab or a double quote";
  const std::string key_form = "its name is empty, opens a section or holds a lone double quote";
  const struct {
    std::string key, value;
    IniFault::Kind fault;
    std::string reason;
  } cases[] = {
      {"k", "a=b;c=d", F::kEquals, equals},
      {"k", "=", F::kEquals, equals},
      {"k", " a", F::kEnds, ends},
      {"k", "a ", F::kEnds, ends},
      {"k", "\ta", F::kEnds, ends},
      {"k", "a\t", F::kEnds, ends},
      {"k", "\"a\"", F::kEnds, ends},
      {"k", "a\"", F::kEnds, ends},
      {"k", "\"a=b\"", F::kEquals, equals},
      {"k", "a =b ", F::kEquals, equals},  // "=" is named before the blank
      {"k=x", "1", F::kEquals, "its name holds \"=\""},
      {" k", "1", F::kEnds, key_ends},
      {"k ", "1", F::kEnds, key_ends},
      {"k\"", "1", F::kEnds, key_ends},
      {"a\"b", "1", F::kKeyForm, key_form},  // the quote hides the "=" after it
      {"[k", "1", F::kKeyForm, key_form},
      {"", "1", F::kKeyForm, key_form},
      {"k", "a b", F::kNone, ""},
      {"k", "a\"b", F::kNone, ""},
      {"k", "", F::kNone, ""},
      {"k", "C:\\a b\\c.fig", F::kNone, ""},
      {"k", "\x95\x5C", F::kNone, ""},  // a two-byte character whose second byte is "\\"
      {"k b", "1", F::kNone, ""},
      {"a\"b\"c", "1", F::kNone, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("[" + c.key + "]=[" + c.value + "]");
    const bool taken = c.fault == F::kNone;
    const std::string path = write("cut.ini", before);
    EXPECT_EQ(ini_reads_back(c.key, c.value), taken);
    EXPECT_EQ(ini_fault(c.key, c.value).kind, c.fault);
    EXPECT_EQ(ini_fault_text(ini_fault(c.key, c.value)), c.reason);
    Cinirw ini;
    ASSERT_EQ(ini.Read(path.c_str()), 1);
    EXPECT_EQ(ini.Put("s", c.key, c.value), taken ? 1 : 0);
    ASSERT_EQ(ini.refused().size(), taken ? 0u : 1u);
    ASSERT_EQ(ini.Write(), 1);
    if (!taken) {
      EXPECT_EQ(ini.refused()[0].fault.kind, c.fault);
      EXPECT_EQ(read_back(path), before);
      continue;
    }
    ASSERT_EQ(ini.Read(path.c_str()), 1);
    char buffer[64];
    EXPECT_EQ(ini.Lookup("s", c.key.c_str(), "<none>", buffer, sizeof buffer), 1);
    EXPECT_EQ(std::string(buffer), c.value);
  }
}

// A line the program does not change goes back as the file held it:
// comments, lines of no key, lines before the first section, a section's
// line with more after its "]", and a value the reader cut at a second "="
// that the program puts back as it read it.
// An entry the program changes, or one changed in the table by hand, is
// written as "key=value".
TEST_F(IniTest, LinesTheProgramDoesNotChangeAreWrittenBackAsTheyWere) {
  const std::string head = "; kobu settings\r\n";
  const std::string kept =
      "; a comment\r\n"
      "last_light_path=C:\\a=b\\\r\n"
      "Spaced = \" x \" \r\n"
      "==========\r\n";
  const std::string header = "[Light-Window] ; lights";
  const std::string path = write("kept.ini", head + "\r\n" + header + "\r\n" + kept + "changed=1\r\nhand=1\r\n");
  Cinirw ini;
  ASSERT_EQ(ini.Read(path.c_str()), 1);
  char buffer[64];
  EXPECT_STREQ(ini.GetString("last_light_path", buffer, sizeof buffer, "light-window"), "C:\\a");
  EXPECT_EQ(ini.SetString("last_light_path", buffer, "light-window"), 1);
  EXPECT_EQ(ini.SetString("SPACED", "x", "light-window"), 1);
  EXPECT_EQ(ini.SetString("changed", "2", "light-window"), 1);
  EXPECT_EQ(ini.SetString("added", "3", "light-window"), 1);
  ini_section_table().sections[0].values[5] = "by hand";
  ASSERT_EQ(ini.Write(), 1);
  EXPECT_EQ(read_back(path), head + "\r\n" + header + "\r\n" + kept + "changed=2\r\nhand=by hand\r\nadded=3\r\n");
}

// The value to the line end, for sections whose values may hold "=".
TEST_F(IniTest, AWholeValueRunsToTheLineEnd) {
  const struct {
    const char* line;
    const char* value;
  } cases[] = {
      {"Q=/srv/with=equals", "/srv/with=equals"},
      {"Q = \"/srv/a=b\" ", "/srv/a=b"},
      {"Q==", "="},
      {"Q=", ""},
      {"; a comment", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ini_whole_value(c.line), c.value) << c.line;
}

}  // namespace
