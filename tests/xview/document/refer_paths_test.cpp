// Reference paths in the lines a file keeps in the block after a refer
// line: such a line is the file's, so its path is written against the
// folder it is read against, the file's own, and a save, an open and a save
// keep every file byte for byte and every part in the model.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/prompts.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/document/saving_view_fixture.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

std::string Backslashed(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

std::string ParentOf(const std::string& folder) {
  const std::size_t slash = folder.find_last_of('/', folder.size() - 2);
  return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

// Trunk names in tree order, indented by depth.
std::string TreeOf(XView& view) {
  std::string tree;
  int depth = 0;
  walk_trunks(
      view.root,
      [&](XTrunk* t) {
        const char* name = t->head_record().name;
        tree += std::string(static_cast<std::size_t>(depth++), ' ') + (name != nullptr ? name : "") + "\n";
        return true;
      },
      [&](XTrunk*) { --depth; });
  return tree;
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Where the part with the block lies, seen from the file holding its line.
// (A path written from a sibling folder climbs to the parent both share,
// so it reads right against either folder: those rows pass either way.)
struct Placement {
  const char* where;
  const char* stored;  // its path in the line
  const char* folder;  // below the holder's folder, or below its parent
  bool from_parent;
};

const Placement kPlacements[] = {
    {"a subfolder", "parts\\p.fig", "parts/", false},
    {"a sibling folder", "..\\side\\p.fig", "side/", true},
    {"the parent folder", "..\\p.fig", "", true},
};

class ReferPaths : public xview_test::SavingViewFixture {
 protected:
  // Marks the trunk as an edit of it would and saves as a Save does.
  void EditAndSave(const std::string& main, const std::string& edited) {
    ASSERT_NE(Named(edited), nullptr);
    view.MarkModified(Named(edited));
    view.SetRootModified();
    ASSERT_EQ(view.SaveModel(main.c_str(), 0), 1);
  }
  // "main.fig" in case/m/, and a chain of parts, each in a subfolder of
  // the last, down to the file at the depth that holds the lines. That file
  // refers to the part p.fig at the placement; the lines referring to q.fig
  // and deep/q.fig (beside the holder) stand in the block after the part's
  // line, or, in_part, in p.fig itself (the files then beside it).
  std::map<std::string, std::string> Model(const std::string& top, int depth, const Placement& place, bool in_part) {
    std::map<std::string, std::string> files;
    std::string folder = top + "m/";
    std::string name = folder + "main.fig";
    for (int level = 0; level < depth; ++level) {
      const std::string next = "l" + std::to_string(level + 1);
      files[name] = "trunk,name=top" + std::to_string(level) + "\r\n" +
                    xview_test::Refer("F" + std::to_string(level + 1), next + "\\" + next + ".fig");
      folder += next + "/";
      name = folder + next + ".fig";
    }
    const std::string part_folder = (place.from_parent ? ParentOf(folder) : folder) + place.folder;
    const std::string q_folder = in_part ? part_folder : folder;
    const std::string q_lines = xview_test::Refer("Q1", "q.fig") + "trunk,name=inner\r\n{\r\n" +
                                xview_test::Refer("Q2", "deep\\q.fig") + "}\r\n";
    const std::string held = "held" + std::to_string(depth);
    files[name] = "trunk,name=" + held + "\r\n{\r\n" + xview_test::Refer("P", place.stored) +
                  (in_part ? std::string() : "{\r\n" + q_lines + "}\r\n") + "}\r\n";
    files[part_folder + "p.fig"] = "trunk,name=p_trunk\r\n" + (in_part ? q_lines : std::string());
    files[q_folder + "q.fig"] = "trunk,name=q_trunk\r\n";
    files[q_folder + "deep/q.fig"] = "trunk,name=q_trunk\r\n";
    return files;
  }
};

TEST_F(ReferPaths, ALineInTheBlockAfterAReferLineKeepsItsPathThroughTwoSaves) {
  int number = 0;
  for (const bool in_part : {false, true}) {
    for (int depth = 0; depth <= 3; ++depth) {
      for (const Placement& place : kPlacements) {
        SCOPED_TRACE(std::string(in_part ? "control, lines in the part's own file" : "lines in the block") +
                     ", holder at depth " + std::to_string(depth) + ", part in " + place.where);
        const std::string top = "case" + std::to_string(number++) + "/";
        const std::map<std::string, std::string> files = Model(top, depth, place, in_part);
        for (const auto& [name, bytes] : files) dir.write(name, bytes);
        const std::string main = "K:\\" + Backslashed(top) + "m\\main.fig";
        ASSERT_EQ(view.OpenModelAndShow(main.c_str()), 1);
        const std::string tree = TreeOf(view);
        ASSERT_EQ(Occurrences(tree, "q_trunk"), 2) << tree;
        const std::string edited = in_part ? "p_trunk" : "held" + std::to_string(depth);

        EditAndSave(main, edited);
        std::map<std::string, std::string> first;
        for (const auto& [name, bytes] : files) first[name] = Read(name);
        ASSERT_EQ(view.OpenModelAndShow(main.c_str()), 1);
        EXPECT_EQ(TreeOf(view), tree);
        EditAndSave(main, edited);
        for (const auto& [name, bytes] : files) EXPECT_EQ(Read(name), first[name]) << name;
      }
    }
  }
}

// The attribute window and a client's rows show and take such a path in the
// form its line stores.
TEST_F(ReferPaths, TheAttributeFormOfAReferenceIsTheFormItsLineStores) {
  for (const auto& [name, bytes] : Model("", 0, kPlacements[0], false)) dir.write(name, bytes);
  ASSERT_EQ(view.OpenModelAndShow("K:\\m\\main.fig"), 1);
  XTrunk* q1 = Named("Q1");
  ASSERT_NE(q1, nullptr);
  char** names = nullptr;
  char** values = nullptr;
  char** formulas = nullptr;
  const int count = q1->GetAttributeTable(&names, &values, &formulas);
  for (int i = 0; i < count; ++i) {
    if (std::string(names[i]) == "#frefer") {
      EXPECT_STREQ(values[i], "q.fig");
    }
  }
  XTrunk::FreeAttributeTable(names, values, formulas, count);

  int first = 0;
  int second = 0;
  const std::string row = "Atr," + std::to_string(q1->number) + ",|#frefer,deep\\q.fig,,\r\n";
  view.ApplySpreadsheetData(row.c_str(), &first, &second);
  view.SetRootModified();
  ASSERT_EQ(view.SaveModel("K:\\m\\main.fig", 0), 1);
  const std::string main = Read("m/main.fig");
  EXPECT_EQ(Occurrences(main, "\"deep\\q.fig\""), 2) << main;
}

}  // namespace
