/*
 * Checks that a model held in a view is written as text that reads back the same, and that a write
 * which cannot or should not happen leaves files and marks alone. Read parses text under the
 * view's root; Save names a target in the root's frefer, marks the root modified, runs
 * WriteModelFile and hands back the bytes on disk. The round-trip tests feed those bytes to a
 * second view and compare its save with the first. Other tests set the mark or the path by hand to
 * reach the cases where a save writes nothing, fails or goes to a refer trunk's own file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/text/heap_string.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/support/temp_dir.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

using xview_test::OwnerWindow;
namespace fs = std::filesystem;

// Answers each box with OK, so a failing save does not wait for a user, and keeps the captions so
// a test can tell which boxes came up, and how many.
struct RecordingPrompter : platform::Prompter {
  int message_box(std::string_view, std::string_view caption, unsigned) override {
    captions.emplace_back(caption);
    return platform::kIdOk;
  }
  std::vector<std::string> captions;
};

// The keyword is field 0, so 29 commas put the name in field 29 and leave the 28 fields between
// empty.
std::string TrunkLine(const std::string& name) { return "trunk" + std::string(29, ',') + name; }

// Nested blocks, a refer trunk, comments, set lines, 120 attributes, a pose
// row of 31 entries and 40 one-entry stage rows.
std::string ModelText() {
  std::string text = "set\thaikei\t10\t20\t30\r\nset\tmesh world\t1\r\n";
  // The spaces around VIEW_WALK are there to be trimmed by the round trip. This set is separated
  // by tabs, the next one by commas.
  text += "excoms\tintro\t1.5\t3\r\n{\r\nexcom;\t  VIEW_WALK ,\r\nexcom;\tvw\r\n}\r\n";
  // The command holds a semicolon of its own, which must not split it in two.
  text += "excoms,outro,0,0\r\n{\r\nexcom;,stop;now\r\n}\r\n// heading comment\r\n";
  text += "trunk,name=\x95\x94\x89\xae,camera=4\r\nbox,1,2,3,,,,,,,,,,10,20,30\r\n";
  for (int i = 0; i < 31; ++i) text += "box,name=item" + std::to_string(i) + ",camera=4,w=1,d=1,h=1\r\n";
  // All 120 attributes go on a single line here; the writer is expected to break them up.
  text += "atr";
  for (int i = 0; i < 120; ++i) text += "\tk" + std::to_string(i) + "\tv" + std::to_string(i) + "\t\t[a]";
  text += "\r\n";
  for (int i = 0; i < 31; ++i)
    text += "pose3\t0\t0.5\t1\twave\titem" + std::to_string(i) + "\t" + std::to_string(i) + "\t0\t0\t0\t0\t0\t[p]\r\n";
  for (int i = 0; i < 40; ++i) text += "stage3\t1\t0\ts" + std::to_string(i) + "\t0\t0\t" + std::to_string(i) + "\t0\t0\t0\t[p]\r\n";
  text += "{\r\n" + TrunkLine("child") + "\r\n{\r\n// inner comment\r\n" + TrunkLine("grandchild") +
          "\r\nball,0,0,0,,,,,,,,,,5,5,5\r\n}\r\n}\r\n";
  text += "refer" + std::string(29, ',') + "part\r\n";
  return text;
}

class Writer : public ::testing::Test {
 protected:
  // The text must end in a line end, since the closing brace is put straight after it. The block
  // pushed for the root makes the parsed trunks land under it, and is popped again to keep the two
  // calls paired.
  void Read(XView& view, const std::string& text) {
    view.PushBlock(view.root, "");
    view.ParseModelText(("{\r\n" + text + "}\r\n").c_str());
    view.PopBlock("");
  }
  // The mark is set here because WriteModelFile returns 0 for an unmarked root. A file that cannot
  // be read comes back as an empty string, so callers that compare two saves also need a check
  // that the text is not empty or holds what they look for.
  std::string Save(XView& view, const std::string& name) {
    const std::string path = (folder / name).string();
    view.root->head_record().frefer = str_set(view.root->head_record().frefer, path.c_str());
    view.root->modified = 1;
    EXPECT_EQ(view.WriteModelFile(view.root, 1), 1);
    return platform::read_file(path + (fs::path(name).has_extension() ? "" : ".fig")).value_or("");
  }
  // The order of these members matters: folder is made from temp, and scoped from clock.
  // Destruction runs backwards, so scoped ends while its clock still exists.
  test_support::TempDir temp;
  const fs::path folder = temp.path();
  // The shadow day and time a view starts with are the clock's.
  platform::ManualClock clock{platform::from_local_time({2026, 6, 0, 15, 10, 30, 0, 0}).value()};
  platform::ScopedClock scoped{clock};
  OwnerWindow owner;
};

TEST_F(Writer, RoundTripIsByteIdentical) {
  XView first{owner.handle(), nullptr};
  Read(first, ModelText());
  const std::string written = Save(first, "model");  // no extension: ".fig" added
  ASSERT_FALSE(written.empty());
  // A successful write clears the mark.
  EXPECT_EQ(first.root->modified, 0);

  XView second{owner.handle(), nullptr};
  Read(second, written);
  // Saved under another name, so equal bytes also show that the file's own name is not part of its
  // text.
  EXPECT_EQ(Save(second, "again.fig"), written);

  std::istringstream lines(written);
  std::string line;
  int atr = 0, pose = 0, stage = 0;
  std::vector<int> atr_counts, pose_headers;
  while (std::getline(lines, line)) {
    // getline cuts at the line feed and leaves the carriage return, so an empty string here means
    // a bare line feed. The check must stop the test, as back() needs at least one character.
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r') << line;
    if (line.rfind("atr\t", 0) == 0) {
      ++atr;
      int n = 0;
      // Each attribute closes with [a], so counting the markers counts the attributes on the line.
      for (std::size_t p = line.find("[a]"); p != std::string::npos; p = line.find("[a]", p + 1)) ++n;
      atr_counts.push_back(n);
    }
    if (line.rfind("pose3\t", 0) == 0) {
      ++pose;
      // The 0.5 and 1 read without padding come out with a space in front.
      EXPECT_EQ(line.rfind("pose3\t0\t 0.5\t 1\twave\t", 0), 0u) << line;
    }
    if (line.rfind("stage3\t", 0) == 0) ++stage;
  }
  // 120 attributes are split as 50 + 50 + 20.
  EXPECT_EQ(atr_counts, (std::vector<int>{50, 50, 20}));
  // The 31 pose lines read, one entry each, are gathered into two; the 40 stage lines likewise.
  EXPECT_EQ(pose, 2);
  EXPECT_EQ(stage, 2);
  EXPECT_NE(written.find("// heading comment\r\ntrunk\t"), std::string::npos);
  EXPECT_NE(written.find("{\r\n// inner comment\r\ntrunk\t"), std::string::npos);
  EXPECT_EQ(written.rfind("set\thaikei\t10\t20\t30\r\n", 0), 0u);
  // The command sets follow the settings, their commands trimmed.
  const std::size_t sets = written.find("excoms\tintro\t");
  ASSERT_NE(sets, std::string::npos);
  EXPECT_LT(written.find("set\tlast_light_path"), sets);
  EXPECT_NE(written.find("\r\n{\r\nexcom;\tVIEW_WALK\r\nexcom;\tvw\r\n}\r\nexcoms\toutro\t", sets), std::string::npos);
  EXPECT_NE(written.find("{\r\nexcom;\tstop;now\r\n}\r\n// heading comment"), std::string::npos);
  ASSERT_EQ(second.excom_sets.size(), 2u);
  EXPECT_DOUBLE_EQ(second.excom_sets[0].start_delay, 1.5);
  EXPECT_DOUBLE_EQ(second.excom_sets[0].duration, 3);
  EXPECT_EQ(second.excom_sets[1].lines.size(), 1u);
  // An independent reader takes the bytes as CP932.
  const std::string command = "iconv -f CP932 -t UTF-8 " + (folder / "model.fig").string() + " > /dev/null";
  // iconv exits with a nonzero status when it meets bytes that are not valid in the source
  // encoding.
  EXPECT_EQ(std::system(command.c_str()), 0);
}

// A new model's shadow time is the clock's hour and minute; seconds never
// round it up to a minute 60 that reads back as the next hour.
TEST_F(Writer, NewModelShadowTimeWritesTheSameEverySave) {
  struct Case {
    std::uint16_t hour, minute, second;
    const char* line;
  };
  const Case cases[] = {
      {13, 59, 42, "set\tshadow_month\t6\t15\t13\t59\r\n"},
      {23, 59, 42, "set\tshadow_month\t6\t15\t23\t59\r\n"},
      {0, 0, 59, "set\tshadow_month\t6\t15\t0\t0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The clock is set before the view is made, because a view takes its shadow time when it
    // starts. At 13:59:42 the minute is 59.7 with its seconds, which rounding would turn into 60.
    clock.set(platform::from_local_time({2026, 6, 0, 15, c.hour, c.minute, c.second, 0}).value());
    XView first{owner.handle(), nullptr};
    // One trunk is needed, as a root without a child trunk is not written at all.
    Read(first, TrunkLine("a") + "\r\n");
    const std::string written = Save(first, "first.fig");
    EXPECT_NE(written.find(c.line), std::string::npos) << written;
    XView second{owner.handle(), nullptr};
    Read(second, written);
    EXPECT_EQ(Save(second, "second.fig"), written);
  }
}

// A time whose minutes round to 60 carries into the hour, but hour 23 stays
// on its day; either way the text reads back and writes again unchanged.
TEST_F(Writer, ShadowMinuteSixtyIsNeverWritten) {
  struct Case {
    const char* read;
    const char* written;
  };
  // 59.49 rounds down to 59, while 59.7 rounds to 60 and moves 13 on to 14. Only a fraction in
  // hour 23 is held back: 23 and 59.7 stay 23 59, yet a minute read as exactly 60 gives 24 0, and
  // 24 with 59.9 gives 25 0.
  const Case cases[] = {
      {"13\t59.49", "\t13\t59\r\n"},
      {"13\t59.7", "\t14\t0\r\n"},
      {"22\t59.9", "\t23\t0\r\n"},
      {"23\t59.7", "\t23\t59\r\n"},
      {"23\t60", "\t24\t0\r\n"},
      {"24\t59.9", "\t25\t0\r\n"},
  };
  XView view{owner.handle(), nullptr};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.read);
    Read(view, std::string("set\tshadow_month\t3\t2\t") + c.read + "\r\n");
    std::string first;
    // The setting lines are taken straight into a string, so this test needs neither a trunk nor a
    // file.
    view.WriteSettingLines(&first, "\t");
    EXPECT_NE(first.find(std::string("set\tshadow_month\t3\t2") + c.written), std::string::npos) << first;
    Read(view, first);
    std::string again;
    view.WriteSettingLines(&again, "\t");
    EXPECT_EQ(again, first);
  }
}

// The folder of the last lighting file reads back as it was saved, however
// long and whatever separators it holds (in quotes then); two saves write
// the same text.
TEST_F(Writer, LastLightPathReadsBackWholeAndSavesTheSame) {
  // 3 + 300 + 1 + 300 + 1 = 605 characters, with a comma in the middle that makes the quotes
  // necessary.
  const std::string long_folder = "C:\\" + std::string(300, 'x') + "," + std::string(300, 'y') + "\\";
  const struct {
    std::string field, path;
  } cases[] = {
      {"\"C:\\lights\\a,b\"", "C:\\lights\\a,b"},
      {"\"C:\\lights\\a\tb\"", "C:\\lights\\a\tb"},
      {"C:\\" + std::string(600, 'p') + "\\", "C:\\" + std::string(600, 'p') + "\\"},
      {"\"" + long_folder + "\"", long_folder},
      {"C:\\a\"b,c\"d\\", "C:\\a\"b,c\"d\\"},  // its own quotes hold the comma
      {"\"C:\\a\"b\"c,d\\\"", "C:\\a\"b\"c,d\\"},  // the outer quotes do
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field.substr(0, 40));
    XView first{owner.handle(), nullptr};
    Read(first, "set\tlast_light_path\t" + c.field + "\r\n" + TrunkLine("a") + "\r\n");
    // Checked before the save, so a failure tells a reading error from a writing one.
    EXPECT_EQ(first.lights.last_light_path, c.path);
    const std::string written = Save(first, "first.fig");
    XView second{owner.handle(), nullptr};
    Read(second, written);
    EXPECT_EQ(second.lights.last_light_path, c.path);
    EXPECT_EQ(Save(second, "second.fig"), written);
  }
}

// A folder no set line can hold (one taken from a dialog) is left out of
// the model: a line end in it never starts lines of its own.
TEST_F(Writer, ALastLightPathNoSetLineHoldsIsLeftOut) {
  // The first path would end its line early. In the second, a comma stands outside any quotes, and
  // outer quotes do not help: the single inner quote would close them and leave the second comma
  // bare. The third begins with a space.
  for (const std::string& path : {"C:\\a\r\n" + TrunkLine("planted") + "\r\n", std::string("C:\\a,b\"c,d\\"), std::string(" C:\\a\\")}) {
    SCOPED_TRACE(path);
    XView view{owner.handle(), nullptr};
    Read(view, TrunkLine("a") + "\r\n");
    view.lights.last_light_path = path;
    const std::string written = Save(view, "left.fig");
    EXPECT_EQ(written.find("last_light_path"), std::string::npos) << written;
    EXPECT_EQ(written.find("planted"), std::string::npos) << written;
  }
}

TEST_F(Writer, ReferTrunkWritesItsOwnFileOnlyOnceRead) {
  XView view{owner.handle(), nullptr};
  Read(view, TrunkLine("plain") + "\r\nrefer" + std::string(29, ',') + "part\r\n");
  XTrunk* refer = nullptr;
  for (int i = 0; i < view.trunk_count; ++i)
    if (std::string(view.GetTrunk(i)->head_record().name) == "part") refer = view.GetTrunk(i);
  ASSERT_NE(refer, nullptr);
  const std::string part = (folder / "part.fig").string();
  // The path names a file that does not exist yet, so its presence later shows whether the refer
  // trunk was written.
  refer->head_record().frefer = str_set(refer->head_record().frefer, part.c_str());
  refer->modified = 1;
  Save(view, "main.fig");
  EXPECT_FALSE(fs::exists(part));  // never read: no children, file untouched
  const int child = view.NewTrunk(nullptr, nullptr, nullptr, nullptr, "inside");
  // With a child the refer trunk counts as read, and the same save now writes its file too. The
  // child's text goes there and not into the main file, and the settings stay out of it.
  view.GetTrunk(child)->SetParent(refer);
  refer->modified = 1;
  const std::string main = Save(view, "main.fig");
  EXPECT_EQ(main.find("inside"), std::string::npos);
  const std::string own = platform::read_file(part).value_or("");
  EXPECT_NE(own.find("inside"), std::string::npos);
  EXPECT_EQ(own.find("set\t"), std::string::npos);
}

// WriteModelFile is called directly, since Save would set the mark and expect success. Each half
// lacks one condition: first the root is marked but has no child, then it has a child but no mark.
TEST_F(Writer, NothingToWrite) {
  XView view{owner.handle(), nullptr};
  view.root->head_record().frefer = str_set(view.root->head_record().frefer, (folder / "empty.fig").string().c_str());
  view.root->modified = 1;
  EXPECT_EQ(view.WriteModelFile(view.root, 1), 0);  // no child trunk
  EXPECT_FALSE(fs::exists(folder / "empty.fig"));
  Read(view, TrunkLine("a") + "\r\n");
  view.root->modified = 0;
  EXPECT_EQ(view.WriteModelFile(view.root, 1), 0);  // not marked
  EXPECT_FALSE(fs::exists(folder / "empty.fig"));
}

TEST_F(Writer, FailedWriteKeepsTheOldFileAndTheMark) {
  XView view{owner.handle(), nullptr};
  Read(view, TrunkLine("a") + "\r\n");
  const std::string old = Save(view, "kept.fig");
  ASSERT_FALSE(old.empty());
  // Changes the model after the good save, so that a write going through by mistake would not
  // leave the same bytes in kept.fig.
  Read(view, TrunkLine("b") + "\r\n");
  // A read-only folder where permissions count; a folder in the file's place
  // refuses the replacement for every user.
  const bool permissions_count = ::geteuid() != 0;
  if (permissions_count) fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  // The blocking folder stands beside the test folder, which may be read-only by now. Its inner
  // folder keeps it from being empty, so a plain remove cannot clear the way either.
  fs::create_directories(folder.parent_path() / (folder.filename().string() + "_blocked.fig") / "inside");
  const std::string blocked = (folder.parent_path() / (folder.filename().string() + "_blocked.fig")).string();
  for (const std::string& target : {(folder / "kept.fig").string(), blocked}) {
    if (target != blocked && !permissions_count) continue;
    SCOPED_TRACE(target);
    view.root->head_record().frefer = str_set(view.root->head_record().frefer, target.c_str());
    view.root->modified = 1;
    // A new prompter for each target, so exactly one box must come up per failed write. It is
    // unset before it goes out of scope, as the platform holds only a pointer to it.
    RecordingPrompter prompts;
    platform::set_prompter(&prompts);
    EXPECT_EQ(view.WriteModelFile(view.root, 1), 0);
    platform::set_prompter(nullptr);
    // The mark stays, so a later save tries again instead of taking the changes as written.
    EXPECT_EQ(view.root->modified, 1);
    EXPECT_EQ(prompts.captions, (std::vector<std::string>{"\x8f\x91\x82\xab\x8f\x6f\x82\xb5\x8e\xb8\x94\x73"}));
  }
  // Write permission is given back so that the folder's contents can be deleted afterwards.
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_EQ(platform::read_file(folder / "kept.fig").value_or(""), old);
  EXPECT_TRUE(fs::is_directory(blocked + "/inside"));
  // This folder lies outside the test folder and has to be removed on its own.
  fs::remove_all(blocked);
}

}  // namespace
