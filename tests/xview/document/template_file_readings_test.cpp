// A file read both as a template (its reference after a "notreal") and as a
// part: the part's reading writes it, and every line a reading keeps as
// read stands in the files the save wrote, as it was read; a second save
// writes the same bytes, and the next open keeps the same lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/document/saving_view_fixture.h"
#include "xview/core/xview.h"

namespace {

using Files = std::map<std::string, std::string>;

std::string Ref(const std::string& name, const std::string& path = "r1.fig") { return xview_test::Refer(name, path); }

constexpr const char* kNotReal = "notreal\r\ntrunk,name=a\r\n";
// The file turns the flag off between a trunk and the next: read as a
// template, the first is kept as read, ahead of the real trunk b.
constexpr const char* kTurnsReal = "trunk,name=in\r\nreal\r\ntrunk,name=b\r\n";
constexpr const char* kNoFlag = "trunk,name=in\r\ntrunk,name=b\r\n";
constexpr const char* kTurnsOnAndOff = "notreal\r\ntrunk,name=in\r\nreal\r\ntrunk,name=b\r\n";

// Each kept line of the open model, with what holds it: a trunk's leading
// ("<") or ending (">") line, or an item's leading line.
using KeptLine = std::pair<std::string, std::string>;

std::vector<KeptLine> KeptLines(XView& view) {
  std::vector<KeptLine> kept;
  const auto name = [](const COBJECTA& record) { return std::string(record.name != nullptr ? record.name : ""); };
  walk_trunks(view.root, [&](XTrunk* t) {
    const std::string trunk = name(t->head_record());
    for (const std::string& line : t->leading_lines) kept.emplace_back(trunk + " <", line);
    for (const std::string& line : t->ending_lines) kept.emplace_back(trunk + " >", line);
    for (int i = 1; i < t->item_count(); ++i)
      for (const std::string& line : t->item(i)->leading_lines())
        kept.emplace_back(trunk + "/" + name(t->item(i)->record()) + " <", line);
    return true;
  });
  return kept;
}

class TemplateFileReadings : public xview_test::SavingViewFixture {
 protected:
  // Opens main.fig, saves it with every reading changed; the lines it kept.
  std::vector<KeptLine> OpenAndSaveAll(Files* saved) {
    EXPECT_EQ(view.OpenModelAndShow("K:\\main.fig"), 1);
    const std::vector<KeptLine> kept = KeptLines(view);
    for (int i = 0; i < view.trunk_count; ++i) view.GetTrunk(i)->modified = 1;
    EXPECT_EQ(view.SaveModel("K:\\main.fig", 1), 1);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      (*saved)[entry.path().filename().string()] = Read(entry.path().filename().string());
    return kept;
  }
};

TEST_F(TemplateFileReadings, KeptLinesAreWrittenAsReadAndASecondSaveWritesTheSameBytes) {
  const std::string inside = kNotReal + Ref("x");
  const struct {
    const char* shape;
    std::string main;
    const char* r1;
  } cases[] = {
      // Read once, as a template only: the file is never written.
      {"once inside the section", inside, kTurnsReal},
      {"twice inside the section", inside + Ref("y"), kTurnsReal},
      {"three times", inside + Ref("y") + Ref("z"), kTurnsReal},
      {"four times", inside + Ref("y") + Ref("z") + Ref("w"), kTurnsReal},
      {"with \"real\" in the holder too", inside + Ref("y") + "real\r\n", kTurnsReal},
      {"by two spellings", inside + Ref("y", "K:\\R1.FIG"), kTurnsReal},
      {"as a part first", Ref("y") + inside, kTurnsReal},
      {"inside a block", "trunk,name=top\r\n{\r\n" + inside + Ref("y") + "}\r\n", kTurnsReal},
      // The file leaves the flag as it finds it: read as a template wholly,
      // then as a part after the holder's "real", or as templates only.
      {"\"real\" in the holder alone", inside + "real\r\n" + Ref("y"), kNoFlag},
      {"\"real\" in neither", "trunk,name=c\r\n" + inside + Ref("y"), kNoFlag},
      // The file turning the flag on itself, read as parts, or as a
      // template and a part.
      {"\"notreal\" in the file alone", Ref("x") + Ref("y"), kTurnsOnAndOff},
      {"\"notreal\" in the file and the holder", inside + Ref("y"), kTurnsOnAndOff},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path());
    Write("main.fig", c.main);
    Write("r1.fig", c.r1);
    Files first, second;
    const std::vector<KeptLine> kept = OpenAndSaveAll(&first);
    std::string written;
    for (const auto& [name, bytes] : first) written += "\r\n" + bytes;
    for (const auto& [holder, line] : kept)
      EXPECT_NE(written.find("\r\n" + line + "\r\n"), std::string::npos) << holder << " " << line;
    EXPECT_EQ(OpenAndSaveAll(&second), kept);
    EXPECT_EQ(first, second);
  }
}

}  // namespace
