// A save that writes a part keeps what the files it leaves alone read from
// it: the names its "pushref" lines give templates, read where they were,
// and the not-real flag as the part leaves it. After the save and a new
// open the model shows the same trunks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/draw/desktop.h"
#include "platform/clipboard/clipboard.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/document/saving_view_fixture.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

using xview_test::Refer;
using Files = std::map<std::string, std::string>;

// A "popref" line placing the named template at y.
std::string PopRef(const std::string& name, int y) {
  return "popref,0," + std::to_string(y) + ",0,0,0,0" + std::string(25, ',') + "R;;" + name + "\r\n";
}

std::string Box(const std::string& name) { return "box,0,0,0,,,,,,,,,,100,100,100,,,,,,1,,,,,,,," + name + "\r\n"; }

// A template between "notreal" and "real", pushed as Chair.
std::string Template(const char* closing = "real\r\n") {
  return "notreal\r\ntrunk,name=chair\r\n" + Box("seat") + "pushref,Chair\r\n" + closing;
}

// Names of the trunks with their items, in tree order: what the model shows.
std::string TreeOf(XView& view) {
  std::string tree;
  int depth = 0;
  const auto name_of = [](const COBJECTA& record) { return std::string(record.name != nullptr ? record.name : ""); };
  walk_trunks(
      view.root,
      [&](XTrunk* t) {
        tree += std::string(static_cast<std::size_t>(depth++), ' ') + name_of(t->head_record()) + "@" +
                std::to_string(static_cast<int>(t->head_record().position[1])) + ":";
        for (int i = 1; i < t->item_count(); ++i) tree += " " + name_of(t->item(i)->record());
        tree += "\n";
        return true;
      },
      [&](XTrunk*) { --depth; });
  return tree;
}

class TemplateNamesSaving : public xview_test::SavingViewFixture {
 protected:
  int Count(const std::string& name) const {
    int count = 0;
    for (int i = 0; i < view.trunk_count; ++i) {
      const char* own = view.GetTrunk(i)->head_record().name;
      count += own != nullptr && own == name ? 1 : 0;
    }
    return count;
  }
  // Writes the files, opens main.fig, has a client's row give the trunk an
  // attribute and saves as Ctrl+S does; what the model showed before.
  std::string OpenEditSave(const Files& files, const std::string& edited) {
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path());
    for (const auto& [name, bytes] : files) Write(name, bytes);
    EXPECT_EQ(view.OpenModelAndShow("K:\\main.fig"), 1);
    const std::string shown = TreeOf(view);
    XTrunk* trunk = Named(edited);
    EXPECT_NE(trunk, nullptr) << edited;
    if (trunk == nullptr) return shown;
    int first = 0;
    int second = 0;
    const std::string row = "Atr," + std::to_string(trunk->number) + ",|qedit,x,,\r\n";
    view.ApplySpreadsheetData(row.c_str(), &first, &second);
    EXPECT_STREQ(trunk->GetAttributeText("qedit"), "x");
    view.SetRootModified();
    EXPECT_EQ(view.SaveModel("K:\\main.fig", 1), 1);
    return shown;
  }
  // Saved with every file written, then opened and saved so again: the
  // same trunks and the same bytes.
  std::string FileHolding(std::string_view text) const {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      if (Read(name).find(text) != std::string::npos) return name;
    }
    return "";
  }

  // A file the edit's save wrote is written the same by the saves after.
  void ExpectSavesAlike(const std::string& edited_file = "") {
    const auto save_all = [&](Files* files) {
      EXPECT_EQ(view.OpenModelAndShow("K:\\main.fig"), 1);
      const std::string tree = TreeOf(view);
      for (int i = 0; i < view.trunk_count; ++i) view.GetTrunk(i)->modified = 1;
      EXPECT_EQ(view.SaveModel("K:\\main.fig", 1), 1);
      for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        (*files)[entry.path().filename().string()] = Read(entry.path().filename().string());
      return tree;
    };
    const std::string edited = edited_file.empty() ? "" : Read(edited_file);
    Files first;
    Files second;
    EXPECT_EQ(save_all(&first), save_all(&second));
    EXPECT_EQ(first, second);
    if (!edited_file.empty()) {
      EXPECT_EQ(first[edited_file], edited);
    }
  }
};

// The template's file r1.fig is written for the edit; r2.fig, which places
// copies of it, is not.
TEST_F(TemplateNamesSaving, CopiesInFilesNotWrittenFindTheirTemplateAfterTheSave) {
  const std::string r2 = "trunk,name=p2\r\n" + PopRef("QpX", 600) + PopRef("qpx", 900);
  const struct Case {
    const char* what;
    Files files;
    const char* edited;
    int copies;  // of Qone003Z, besides the template itself
  } cases[] = {
      {"the template one file down, named after its rows",
       {{"main.fig", Refer("R1", "r1.fig")},
        {"r1.fig", "trunk,name=Qone003Z\r\n" + Box("b") + "pushref,QpX\r\n{\r\n" + Refer("R2", "r2.fig") + "}\r\n"},
        {"r2.fig", r2}},
       "Qone003Z",
       2},
      {"two files down",
       {{"main.fig", "trunk,name=floor\r\n" + Refer("R0", "r0.fig")},
        {"r0.fig", "trunk,name=hall\r\n{\r\n" + Refer("R1", "r1.fig") + "}\r\n"},
        {"r1.fig", "trunk,name=Qone003Z\r\n" + Box("b") + "pushref,QpX,7\r\n{\r\n" + Refer("R2", "r2.fig") + "}\r\n"},
        {"r2.fig", r2}},
       "Qone003Z",
       2},
      {"named by the file it is the reference of",
       {{"main.fig", Refer("Qone003Z", "r1.fig")},
        {"r1.fig", "pushref,QpX\r\ntrunk,name=inner\r\n" + Box("b") + Refer("R2", "r2.fig")},
        {"r2.fig", r2}},
       "inner",
       2},
      {"a name holding a comma",
       {{"main.fig", Refer("R1", "r1.fig")},
        {"r1.fig", "trunk,name=Qone003Z\r\npushref,\"Q,X\"\r\n" + Refer("R2", "r2.fig")},
        {"r2.fig", "trunk,name=p2\r\n" + PopRef("\"Q,X\"", 600)}},
       "Qone003Z",
       1},
      // Named after the block that reads r2.fig, the name finds nothing
      // there, before the save and after.
      {"named after its block",
       {{"main.fig", Refer("R1", "r1.fig")},
        {"r1.fig", "trunk,name=Qone003Z\r\n" + Box("b") + "{\r\n" + Refer("R2", "r2.fig") + "}\r\npushref,QpX\r\n"},
        {"r2.fig", r2}},
       "Qone003Z",
       0},
      {"named again for another trunk after the block",
       {{"main.fig", Refer("R1", "r1.fig")},
        {"r1.fig", "trunk,name=Qone003Z\r\npushref,QpX\r\n{\r\n" + Refer("R2", "r2.fig") +
                       "}\r\ntrunk,name=other\r\npushref,QpX\r\n"},
        {"r2.fig", r2}},
       "other",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string r2_before = c.files.at("r2.fig");
    const std::string shown = OpenEditSave(c.files, c.edited);
    EXPECT_EQ(Count("Qone003Z"), 1 + c.copies) << shown;
    EXPECT_NE(Read("r1.fig").find("qedit"), std::string::npos) << "the edited file is written";
    EXPECT_EQ(Read("r2.fig"), r2_before);
    if (c.copies > 0) {
      EXPECT_NE(Read("r1.fig").find("pushref\t"), std::string::npos) << Read("r1.fig");
    }
    ASSERT_EQ(view.OpenModelAndShow("K:\\main.fig"), 1);
    EXPECT_EQ(TreeOf(view), shown);
    ExpectSavesAlike();
  }
}

// A name holding quotes, with or without a separator, is written so that
// the next open registers the same name.
TEST_F(TemplateNamesSaving, ANameHoldingQuotesIsRegisteredAgainAsItWas) {
  const auto names = [&] {
    std::vector<std::string> pushed;
    for (const auto& ref : view.pushed_references) pushed.push_back(ref.name);
    return pushed;
  };
  for (const char* line : {"pushref,a\"b", "pushref,\"a\"\"b,c\"", "pushref,\"\"\"q\"\"\""}) {
    SCOPED_TRACE(line);
    OpenEditSave({{"main.fig", Refer("R1", "r1.fig")}, {"r1.fig", "trunk,name=Qone003Z\r\n" + std::string(line) + "\r\n"}},
                 "Qone003Z");
    const std::vector<std::string> read = names();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_NE(Read("r1.fig").find("qedit"), std::string::npos);
    ASSERT_EQ(view.OpenModelAndShow("K:\\main.fig"), 1);
    EXPECT_EQ(names(), read) << Read("r1.fig");
    ExpectSavesAlike();
  }
}

// A part may end with the flag on, so that the trunks read after it are
// templates, or a file may turn it off again after such a part.
TEST_F(TemplateNamesSaving, AWrittenPartLeavesTheNotRealFlagAsItsReadDid) {
  const struct Case {
    const char* what;
    Files files;
    const char* edited;
    const char* gone;   // read while the flag was on; empty: none
    const char* shown;  // read after the flag was turned off again
  } cases[] = {
      // The model's own file is written at every save, without what the
      // flag left out; r0.fig, not written, reads its trunk after r1.fig.
      {"a part ending with the flag on",
       {{"main.fig", Refer("R0", "r0.fig")},
        {"r0.fig", Refer("R1", "r1.fig") + "trunk,name=after\r\n" + Box("a")},
        {"r1.fig", "trunk,name=p1\r\n" + Box("b") + "notreal\r\n"}},
       "p1",
       "after",
       "p1"},
      {"the model turning it off after the part",
       {{"main.fig", Refer("R1", "r1.fig") + "real\r\ntrunk,name=after\r\n" + Box("a")},
        {"r1.fig", "trunk,name=p1\r\nnotreal\r\n"}},
       "after",
       "",
       "after"},
      {"a part turning it off after its own part",
       {{"main.fig", Refer("R1", "r1.fig") + "trunk,name=after\r\n" + Box("a")},
        {"r1.fig", "trunk,name=p1\r\n" + Refer("R2", "r2.fig") + "real\r\n"},
        {"r2.fig", "trunk,name=p2\r\nnotreal\r\n"}},
       "p1",
       "",
       "after"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string shown = OpenEditSave(c.files, c.edited);
    if (*c.gone != '\0') {
      EXPECT_EQ(Named(c.gone), nullptr);
    }
    EXPECT_NE(Named(c.shown), nullptr);
    ASSERT_EQ(view.OpenModelAndShow("K:\\main.fig"), 1);
    EXPECT_EQ(TreeOf(view), shown);
    ExpectSavesAlike();
  }
}

// A copy of a reference is one: it shows what its file puts on it as the
// reference's line does after the save, read once, whatever its mode, and
// the model's file holds none of it.
TEST_F(TemplateNamesSaving, ACopyOfAReferenceShowsItsFileAsItsLineDoes) {
  const std::string r1 = Box("lead") + "trunk,name=p1\r\n" + Box("b");
  const struct Case {
    const char* what;
    std::string main;
  } cases[] = {
      {"placed by name", Refer("R1", "r1.fig") + "pushref,X\r\ntrunk,name=room\r\n{\r\n" + PopRef("X", 500) + "}\r\n"},
      {"a reference kept folded when a model opens",
       Refer("R1", "r1.fig|#frmode;E") + "pushref,X\r\ntrunk,name=room\r\n{\r\n" + PopRef("X", 500) + "}\r\n"},
      {"with an item of the model's own after its line",
       Refer("R1", "r1.fig") + Box("extra") + "pushref,X\r\n" + PopRef("X", 500)},
      {"with the trunks of the block after its line",
       Refer("R1", "r1.fig") + "{\r\ntrunk,name=held\r\n}\r\npushref,X\r\n" +
           "popref,0,500,0,0,0,0,,,,,,,,,,,,1,,,,,,,,,,,,,R;;X\r\n"},
      {"in a grid", Refer("R1", "r1.fig") + "dup,0,500,0,0,0,0,1,2,1\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string shown = OpenEditSave({{"main.fig", c.main}, {"r1.fig", r1}}, "p1");
    // Each reading of r1.fig puts its item on its reference once.
    EXPECT_EQ(shown.find("lead lead"), std::string::npos) << shown;
    EXPECT_EQ(Read("main.fig").find("lead"), std::string::npos);
    ASSERT_EQ(view.OpenModelAndShow("K:\\main.fig"), 1);
    EXPECT_EQ(TreeOf(view), shown);
    ExpectSavesAlike();
  }
}

// A "popref" line that places nothing where its file is first read may
// place a copy where the file is read again, after the name is pushed.
TEST_F(TemplateNamesSaving, ACopyLinePlacingNothingIsKeptForTheOtherReadings) {
  const struct Case {
    const char* what;
    Files files;
    const char* edited;
    const char* copied;
    int count;  // of the copied name, the template and its copies
  } cases[] = {
      {"a part read before and after the name is pushed",
       {{"main.fig", Refer("A", "r1.fig") + "trunk,name=chair\r\n" + Box("b") + "pushref,Chair\r\n" + Refer("B", "r1.fig")},
        {"r1.fig", "trunk,name=p1\r\n" + PopRef("chair", 600)}},
       "p1",
       "chair",
       2},
      {"the model read again by its own reference",
       {{"main.fig", "pushref,Chair\r\n" + PopRef("chair", 600) + Refer("loop", "main.fig")}},
       "loop",
       "loop",
       3},
      {"the name pushed after the line, in the same file",
       {{"main.fig", Refer("A", "r1.fig")}, {"r1.fig", "trunk,name=chair\r\n" + PopRef("chair", 600) + "pushref,Chair\r\n"}},
       "chair",
       "chair",
       1},
      {"a control: the copy placed where the file is read",
       {{"main.fig", "trunk,name=chair\r\npushref,Chair\r\n" + Refer("A", "r1.fig")},
        {"r1.fig", "trunk,name=p1\r\n" + PopRef("chair", 600)}},
       "p1",
       "chair",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string shown = OpenEditSave(c.files, c.edited);
    EXPECT_EQ(Count(c.copied), c.count) << shown;
    ASSERT_EQ(view.OpenModelAndShow("K:\\main.fig"), 1);
    EXPECT_EQ(TreeOf(view), shown);
    ExpectSavesAlike();
  }
}

// Templates between "notreal" and "real" are gone once the model is read;
// the lines that made them are saved where they stood, so that a part
// copying one finds it at the next open, and a save writes them once.
TEST_F(TemplateNamesSaving, TemplatesOfAFileStayForThePartsThatCopyThem) {
  const std::string part = "trunk,name=p1\r\n" + PopRef("chair", 600);
  const struct Case {
    const char* what;
    Files files;
    const char* edited;
    int copies;  // of chair, the template being gone
  } cases[] = {
      {"the model's, copied by a part",
       {{"main.fig", Template() + "trunk,name=hall\r\n" + Refer("R1", "r1.fig")}, {"r1.fig", part}},
       "hall",
       1},
      {"inside a block",
       {{"main.fig", "trunk,name=hall\r\n{\r\ntrunk,name=desk\r\n" + Template() + "}\r\n" + Refer("R1", "r1.fig")},
        {"r1.fig", part}},
       "hall",
       1},
      {"a part's, without its closing line",
       {{"main.fig", "trunk,name=hall\r\n" + Refer("R0", "r0.fig") + "real\r\n" + Refer("R1", "r1.fig")},
        {"r0.fig", "trunk,name=p0\r\n" + Template("")},
        {"r1.fig", part}},
       "p0",
       1},
      {"copied in the model too",
       {{"main.fig", Template() + "trunk,name=hall\r\n{\r\n" + PopRef("chair", 300) + "}\r\n" + Refer("R1", "r1.fig")},
        {"r1.fig", part}},
       "hall",
       2},
      // Its "}" is kept with it, else the one a save writes after the kept
      // lines would close it in place of the block it ends.
      {"a part's, its block left open at the file's end",
       {{"main.fig", "trunk,name=hall\r\n" + Refer("R0", "r0.fig") + "real\r\n" + Refer("R1", "r1.fig")},
        {"r0.fig", "trunk,name=p0\r\n{\r\n" + Template("{\r\ntrunk,name=leg\r\n")},
        {"r1.fig", part}},
       "p0",
       1},
      // X's line goes with the template's file, which is not written; X's
      // own file is, with the trunks read from it.
      {"a reference read from a template's file",
       {{"main.fig", "notreal\r\ntrunk,name=A\r\n{\r\n" + Refer("Q", "r2.fig") + "}\r\n"},
        {"r2.fig", "trunk,name=in2\r\nreal\r\ntrunk,name=room\r\n{\r\n" + Refer("X", "r1.fig") + "}\r\n"},
        {"r1.fig", "trunk,name=in1\r\n" + Box("b")}},
       "in1",
       0},
      // room outlives A, whose removal hands it to the end of the root's
      // children; the kept lines close A's block ahead of it.
      {"a real trunk inside a template's block",
       {{"main.fig", "notreal\r\ntrunk,name=A\r\n{\r\nreal\r\ntrunk,name=room\r\n}\r\ntrunk,name=hall\r\n" +
                         Refer("R1", "r1.fig")},
        {"r1.fig", part}},
       "hall",
       0},
      // Once the kept lines have closed A's block, what follows its own
      // "}" is read as the saved text reads it: after room, on room.
      {"an item after a template's block that held a real trunk",
       {{"main.fig", "notreal\r\ntrunk,name=A\r\n{\r\nreal\r\ntrunk,name=room\r\n}\r\n" + Box("rug") +
                         "trunk,name=hall\r\n" + Refer("R1", "r1.fig")},
        {"r1.fig", part}},
       "hall",
       0},
      {"a template after the real trunk in a template's block, an item after the block",
       {{"main.fig", "notreal\r\ntrunk,name=A\r\n{\r\nreal\r\ntrunk,name=room\r\nnotreal\r\ntrunk,name=B\r\n}\r\n" +
                         Box("rug") + "real\r\ntrunk,name=hall\r\n" + Refer("R1", "r1.fig")},
        {"r1.fig", part}},
       "hall",
       0},
      // r1.fig's own "real" line, which the real reading of it does not
      // need, is what makes in1 of the template's reading a real trunk.
      {"a template's file turning the flag off, read by a real reference too",
       {{"main.fig", "trunk,name=hall\r\nnotreal\r\n" + Refer("P", "r1.fig") + "real\r\n" + Refer("X", "r1.fig")},
        {"r1.fig", "real\r\ntrunk,name=in1\r\n" + Box("b")}},
       "hall",
       0},
      // The model's own "real" leads the copies its copy lines make: read
      // again through the not-real reference, the file makes them real.
      {"a copy line behind the file's own \"real\", the file read again as a template",
       {{"main.fig", "trunk,name=chair\r\n" + Box("seat") + "pushref,Chair\r\nreal\r\n" + PopRef("chair", 600) +
                         "notreal\r\n" + Refer("loop", "main.fig") + "real\r\ntrunk,name=hall\r\n"}},
       "hall",
       3},
      {"a grid line behind the file's own \"real\", the file read again as a template",
       {{"main.fig", "trunk,name=chair\r\n" + Box("seat") + "real\r\ndup,0,500,0,0,0,0,1,2,1\r\nnotreal\r\n" +
                         Refer("loop", "main.fig") + "real\r\ntrunk,name=hall\r\n"}},
       "hall",
       3},
      // room, handed to R1 from the block after R1's line, stays in the
      // model, which holds that block.
      {"a real trunk in a template's block inside the block after a reference's line",
       {{"main.fig", "trunk,name=hall\r\n" + Refer("R1", "r1.fig") +
                         "{\r\nnotreal\r\ntrunk,name=A\r\n{\r\nreal\r\ntrunk,name=room\r\n}\r\n}\r\n"},
        {"r1.fig", "trunk,name=in1\r\n" + Box("b")}},
       "hall",
       0},
      // Read through Q, the model's own last "real" turns the flag off for
      // the trunk after Q's line: a "real" written ahead of it would make
      // that trunk real in Q's reading too, and hand it up a second time.
      {"a trunk after a template whose file reads the model again",
       {{"main.fig", "notreal\r\n" + Refer("Q", "r2.fig") + "trunk,name=hall\r\nreal\r\n"},
        {"r2.fig", Refer("loop", "main.fig")}},
       "hall",
       0},
      {"a trunk after a block ended by a template whose file reads the model again",
       {{"main.fig", "trunk,name=hall\r\n{\r\nnotreal\r\n" + Refer("Q", "r2.fig") + "}\r\ntrunk,name=room\r\nreal\r\n"},
        {"r2.fig", Refer("loop", "main.fig")}},
       "room",
       0},
      // Lines ending a block of hall were read ahead of the trunks its
      // other block (open around it, or opened again) holds: the template
      // after them stays one.
      {"a template after the \"}\" of a block inside another of the same trunk",
       {{"main.fig", "trunk,name=hall\r\n{\r\n{\r\nnotreal\r\n}\r\ntrunk,name=chair\r\n" + Box("seat") +
                         "pushref,Chair\r\nreal\r\ntrunk,name=room\r\n}\r\n" + Refer("R1", "r1.fig")},
        {"r1.fig", part}},
       "hall",
       1},
      {"a template in a block opened again after a \"}\"",
       {{"main.fig", "trunk,name=hall\r\n{\r\ntrunk,name=desk\r\nnotreal\r\n}\r\n{\r\ntrunk,name=chair\r\n" +
                         Box("seat") + "pushref,Chair\r\nreal\r\ntrunk,name=room\r\n}\r\n" + Refer("R1", "r1.fig")},
        {"r1.fig", part}},
       "hall",
       1},
      {"a file of templates alone",
       {{"main.fig", "trunk,name=hall\r\n" + Refer("L", "lib.fig") + Refer("R1", "r1.fig")}, {"lib.fig", Template()}},
       "L",
       0},
      {"a file of templates alone, copied by a part",
       {{"main.fig", "trunk,name=hall\r\n" + Refer("L", "lib.fig") + Refer("R1", "r1.fig")},
        {"lib.fig", Template()},
        {"r1.fig", part}},
       "L",
       1},
      {"a control: the template a trunk of the model",
       {{"main.fig", "trunk,name=chair\r\n" + Box("seat") + "pushref,Chair\r\ntrunk,name=hall\r\n" + Refer("R1", "r1.fig")},
        {"r1.fig", part}},
       "hall",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prompts.shown.clear();
    const std::string shown = OpenEditSave(c.files, c.edited);
    EXPECT_EQ(Count("chair"), c.copies) << shown;
    EXPECT_TRUE(prompts.shown.empty()) << prompts.shown.front();
    ASSERT_EQ(view.OpenModelAndShow("K:\\main.fig"), 1);
    EXPECT_EQ(TreeOf(view), shown) << Read("main.fig");
    EXPECT_EQ(Count("chair"), c.copies);
    ExpectSavesAlike(FileHolding("qedit"));
  }
}

// Pasted text keeps its templates in the model it is pasted into, and the
// paste's end of them holds for that text only: what follows in the file
// is read as it was.
TEST_F(TemplateNamesSaving, PastedTemplatesAreSavedWithTheTextAndEndWithIt) {
  struct MemoryClipboard {
    MemoryClipboard() : previous(platform::set_clipboard_store(platform::make_memory_clipboard_store())) {}
    ~MemoryClipboard() { platform::set_clipboard_store(std::move(previous)); }
    std::unique_ptr<platform::ClipboardStore> previous;
  } clipboard;
  const struct Case {
    const char* what;
    std::string pasted;
    int copies;
  } cases[] = {
      {"closed, and copied in the text", Template() + "trunk,name=room\r\n{\r\n" + PopRef("chair", 300) + "}\r\n", 1},
      {"left open at the text's end", "trunk,name=room\r\n" + Template(""), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path());
    Write("main.fig", "trunk,name=hall\r\ntrunk,name=after\r\n" + Box("b"));
    ASSERT_EQ(view.OpenModelAndShow("K:\\main.fig"), 1);
    ASSERT_EQ(clipboard_put_text(c.pasted.c_str(), 0), 1);
    view.current_trunk = Named("hall")->number;
    EXPECT_EQ(view.PasteModelText(), 1);
    const std::string shown = TreeOf(view);
    EXPECT_EQ(Count("chair"), c.copies) << shown;
    view.SetRootModified();
    ASSERT_EQ(view.SaveModel("K:\\main.fig", 1), 1);
    EXPECT_NE(Read("main.fig").find(Template("")), std::string::npos) << Read("main.fig");
    ASSERT_EQ(view.OpenModelAndShow("K:\\main.fig"), 1);
    EXPECT_EQ(TreeOf(view), shown) << Read("main.fig");
    ExpectSavesAlike();
  }
}

}  // namespace
