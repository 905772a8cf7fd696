// An edit of any record marks the file that holds the record, however deep
// the blocks after refer lines nest: a save writes the model and that file,
// and no other referenced file is touched (same bytes, same time).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/rules/condition.h"
#include "platform/clipboard/clipboard.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/system_keys.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/document/drive_k_fixture.h"
#include "tests/xview/owner_window.h"
#include "xview/attributes/table_clipboard.h"
#include "xview/core/xview.h"

namespace {

using xview_test::OwnerWindow;

struct SilentPrompter : platform::Prompter {
  int message_box(std::string_view, std::string_view, unsigned) override { return platform::kIdOk; }
};

std::string ReferLine(const std::string& name, const std::string& path) {
  return "refer" + std::string(29, ',') + name + ",,R;;" + path + "\r\n";
}

std::string Stage(const std::string& name) { return "stage3,0.5,0," + name + ",0,0,0,0,0,0,[p]\r\n"; }

// Each file holds a trunk of its own, a refer line to the next file with a
// trunk in the block after it, and stage rows on the plain trunks; the
// first part puts an item on its reference ahead of its first trunk.
const std::map<std::string, std::string> kFiles = {
    {"main.fig", "trunk,name=floor\r\nbox,name=floor_box\r\n" + ReferLine("P1", "p1.fig") +
                     "{\r\ntrunk,name=held1,camera=4\r\nbox,name=held1_box\r\n" + Stage("s") + "}\r\n"},
    {"p1.fig", "box,name=lead1\r\ntrunk,name=p1\r\n" + ReferLine("P2", "p2.fig") +
                   "{\r\ntrunk,name=held2,camera=4\r\nbox,name=held2_box\r\n" + Stage("s") + "}\r\n"},
    {"p2.fig", "trunk,name=p2,camera=4\r\nbox,name=p2_box\r\n" + Stage("s") + ReferLine("P3", "p3.fig") +
                   "{\r\ntrunk,name=held3,camera=4\r\nbox,name=held3_box\r\n" + Stage("s") + "}\r\n"},
    {"p3.fig", "trunk,name=p3\r\nbox,name=p3_box\r\n"},
};

// Names, placements, items, attribute and pose rows of every trunk under
// its path of names: what a save must keep. Siblings from two files come
// back in the order the files are read, so the order is not compared.
std::string Snapshot(XView& view) {
  std::vector<std::string> lines;
  std::vector<std::string> path;
  const auto name_of = [](const COBJECTA& r) { return std::string(r.name != nullptr ? r.name : ""); };
  const auto place_of = [](const COBJECTA& r) {
    return "@" + std::to_string(r.position[0]) + "," + std::to_string(r.position[2]);
  };
  walk_trunks(
      view.root,
      [&](XTrunk* t) {
        path.push_back(name_of(t->head_record()));
        std::string line;
        for (const std::string& name : path) line += "/" + name;
        line += place_of(t->head_record()) + ":";
        for (int i = 1; i < t->item_count(); ++i)
          line += " " + name_of(t->item(i)->record()) + place_of(t->item(i)->record());
        for (int i = 0; i < t->attributes.count(); ++i)
          line += " " + t->attributes.at(i).name + "=" + t->attributes.at(i).value;
        for (int i = 0; i < t->pose_rows.count(); ++i) line += " row:" + t->pose_rows.at(i).name;
        lines.push_back(line);
        return true;
      },
      [&](XTrunk*) { path.pop_back(); });
  std::sort(lines.begin(), lines.end());
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

enum class Part { kLine, kItem, kChildren };

struct Edit {
  const char* what;
  Part changes;
  std::function<bool(XView&, XTrunk&)> apply;  // false: not for this trunk
};

struct Target {
  const char* name;
  // The files holding its line (with its rows), its first item, and lines
  // of new children.
  const char* line_file;
  const char* item_file;
  const char* children_file;
  bool refer;  // a reference has no stage row here, the second none of its own items
};

class HeldRecords : public xview_test::DriveKFixture {
 protected:
  void SetUp() override {
    DriveKFixture::SetUp();
    platform::set_prompter(&prompts);
    view.m_image_make_sw = 0;
    // The files as the program writes them, every one saved once.
    for (const auto& [name, bytes] : kFiles) Write(name, bytes);
    ASSERT_EQ(view.OpenModelAndShow("K:\\main.fig"), 1);
    for (int i = 0; i < view.trunk_count; ++i) view.GetTrunk(i)->modified = 1;
    ASSERT_EQ(view.SaveModel("K:\\main.fig", 1), 1);
    for (const auto& [name, unused] : kFiles) saved[name] = Read(name);
    ASSERT_NE(saved["p3.fig"].find("p3_box"), std::string::npos);
  }
  void TearDown() override {
    platform::set_prompter(nullptr);
    DriveKFixture::TearDown();
  }
  std::string Read(const std::string& name) const { return platform::read_file(dir.path() / name).value_or(""); }
  // The saved files again, each dated an hour back.
  void Restore() {
    for (const auto& [name, bytes] : saved) {
      Write(name, bytes);
      std::filesystem::last_write_time(dir.path() / name, kOld);
    }
  }
  // After a save: the changed file differs, every other keeps its bytes,
  // and every part but the changed one its time.
  void ExpectOnlyWritten(const std::string& changed) const {
    for (const auto& [name, bytes] : saved) {
      if (name == changed) {
        EXPECT_NE(Read(name), bytes) << name;
      } else {
        EXPECT_EQ(Read(name), bytes) << name;
        if (name != "main.fig") {
          EXPECT_EQ(std::filesystem::last_write_time(dir.path() / name), kOld) << name;
        }
      }
    }
  }
  XTrunk* Named(const char* name) const {
    for (int i = 0; i < view.trunk_count; ++i) {
      const char* own = view.GetTrunk(i)->head_record().name;
      if (own != nullptr && std::string(own) == name) return view.GetTrunk(i);
    }
    return nullptr;
  }
  const std::filesystem::file_time_type kOld = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  SilentPrompter prompts;
  OwnerWindow owner;
  XView view{owner.handle(), nullptr};
  std::map<std::string, std::string> saved;
};

TEST_F(HeldRecords, ASaveWritesTheModelAndOnlyTheFileHoldingTheChangedRecord) {
  const std::array<double, 3> corner{0, 0, 0};
  const Edit edits[] = {
      {"deleted with the Delete key", Part::kLine,
       [](XView& v, XTrunk& t) {
         v.SelectTrunk(t.number, 0, 0);
         return v.DeleteSelectedTrunk() == 1;
       }},
      {"renamed in the attribute window", Part::kLine,
       [](XView& v, XTrunk& t) {
         if (t.SetAttributeAt(kKeyName, "#name", "renamed", "") != 1) return false;
         v.MarkModified(&t);
         return true;
       }},
      {"dragged", Part::kLine, [](XView& v, XTrunk& t) { return v.MoveItemBy(t.head(), 100, 0, 0), true; }},
      {"its first item dragged", Part::kItem,
       [](XView& v, XTrunk& t) { return t.item_count() > 1 && (v.MoveItemBy(t.item(1), 0, 0, 50), true); }},
      {"given an attribute", Part::kLine, [](XView&, XTrunk& t) { return t.PutAttribute("note", "x", "", 1) >= 0; }},
      {"its stage row renamed", Part::kLine,
       [](XView&, XTrunk& t) {
         t.RenamePoseRow("s", "s2", 0);
         return t.FindPoseRow(1, "s2") >= 0;
       }},
      {"given a child", Part::kChildren,
       [&corner](XView& v, XTrunk& t) {
         v.GetTrunk(v.CreateBoxTrunk(corner.data(), 10, 10, 10, 0, 0xFF))->SetParent(&t);
         return true;
       }},
  };
  const Target targets[] = {
      // In the block after the refer line of each file, one level down and
      // deeper, and the file's own trunk.
      {"held1", "main.fig", "main.fig", "main.fig", false},
      {"held2", "p1.fig", "p1.fig", "p1.fig", false},
      {"held3", "p2.fig", "p2.fig", "p2.fig", false},
      {"p2", "p2.fig", "p2.fig", "p2.fig", false},
      // A reference: its line where it is named, its own first item and
      // new children in its own file.
      {"P1", "main.fig", "p1.fig", "p1.fig", true},
      {"P2", "p1.fig", "p1.fig", "p2.fig", true},
  };
  for (const Target& target : targets) {
    for (const Edit& edit : edits) {
      SCOPED_TRACE(std::string(target.name) + " " + edit.what);
      Restore();
      ASSERT_EQ(view.OpenModelAndShow("K:\\main.fig"), 1);
      ASSERT_NE(Named(target.name), nullptr);
      if (!edit.apply(view, *Named(target.name))) {
        EXPECT_TRUE(target.refer) << "every edit applies to a plain trunk";
        continue;
      }
      const std::string changed = edit.changes == Part::kLine   ? target.line_file
                                  : edit.changes == Part::kItem ? target.item_file
                                                                : target.children_file;
      const std::string edited = Snapshot(view);
      // As Ctrl+S saves.
      view.SetRootModified();
      ASSERT_EQ(view.SaveModel("K:\\main.fig", 1), 1);
      ExpectOnlyWritten(changed);
      ASSERT_EQ(view.OpenModelAndShow("K:\\main.fig"), 1);
      EXPECT_EQ(Snapshot(view), edited);
    }
  }
}

// The step of a script's attribute over a subtree on one trunk, picked by
// its name (names compare without case, so "p1" would take "P1" too).
void ApplyToTrunk(XView& v, XTrunk& t, const char* key, const std::string& value, int mode) {
  const char* own = t.head_record().name;
  const std::string condition = "#name.eq." + std::string(own);
  CondList only;
  cond_list_init(&only);
  cond_parse(&only, condition.c_str(), 0, static_cast<int>(condition.size()), -1, -1, -1);
  EXPECT_EQ(v.SetSubtreeAttribute(&t, &only, key, value.c_str(), "", mode), 1);
  cond_list_free(&only);
}

// A system key stored by any caller but the reader is an edit like any
// other: it marks the file holding the trunk's line, so the save writes
// that file and the quit asks.
TEST_F(HeldRecords, ASystemKeyStoredByAnyCallerMarksTheFileHoldingTheTrunk) {
  auto old_store = platform::set_clipboard_store(platform::make_memory_clipboard_store());
  struct Caller {
    const char* what;
    const char* key;
    std::function<void(XView&, XTrunk&, const std::string& value)> store;
  };
  const Caller callers[] = {
      {"an Atr row", "#name",
       [](XView& v, XTrunk& t, const std::string& value) {
         int first = 0;
         int second = 0;
         const std::string row = "Atr," + std::to_string(t.number) + ",|#name," + value + ",,\r\n";
         v.ApplySpreadsheetData(row.c_str(), &first, &second);
       }},
      {"an Atr row of several keys", "#type",
       [](XView& v, XTrunk& t, const std::string& value) {
         int first = 0;
         int second = 0;
         const std::string row = "Atr," + std::to_string(t.number) + ",|#type," + value + ",,|#layer," + value + ",,\r\n";
         v.ApplySpreadsheetData(row.c_str(), &first, &second);
       }},
      {"a table pasted onto the trunk by its name", "#party",
       [](XView& v, XTrunk& t, const std::string& value) {
         v.SelectTrunk(t.number, 0, 0);
         const char* name = t.head_record().name;
         ASSERT_TRUE(put_table_text("#name\t#id\t#party\r\n" + std::string(name) + "\t\t" + value + "\r\n"));
         v.PasteAttributeTable();
       }},
      {"a ledger copied in", "#name",
       [](XView& v, XTrunk& t, const std::string& value) {
         // The ledger of a trunk the model does not keep.
         XTrunk* source = v.GetTrunk(v.NewTrunk(nullptr, nullptr, nullptr, nullptr, nullptr));
         source->CopyAttributesFrom(&t);
         source->head_record().name.Set(value.c_str());
         t.CopyAttributesFrom(source);
         v.DeleteTrunkTree(source, 1);
       }},
      {"a script over a subtree, set", "#group",
       [](XView& v, XTrunk& t, const std::string& value) {
         ApplyToTrunk(v, t, "#group", value, 0);
       }},
      {"a script over a subtree, where present", "#layer",
       [](XView& v, XTrunk& t, const std::string& value) {
         ApplyToTrunk(v, t, "#layer", value, 2);
       }},
      {"a script over a subtree, where empty", "#type",
       [](XView& v, XTrunk& t, const std::string& value) {
         ApplyToTrunk(v, t, "#type", value, 1);
       }},
  };
  // Own trunks of the model and of the parts one, two and three files
  // down, trunks in the blocks after refer lines, and references.
  struct Target {
    const char* name;
    const char* file;    // holding its line
    const char* holder;  // the reference standing for that file; null: the root
  };
  const Target targets[] = {
      {"floor", "main.fig", nullptr}, {"held1", "main.fig", nullptr}, {"p1", "p1.fig", "P1"},
      {"held2", "p1.fig", "P1"},      {"p2", "p2.fig", "P2"},         {"held3", "p2.fig", "P2"},
      {"p3", "p3.fig", "P3"},         {"P1", "main.fig", nullptr},    {"P2", "p1.fig", "P1"},
  };
  for (const auto& [target, file, holder] : targets) {
    for (const Caller& caller : callers) {
      SCOPED_TRACE(std::string(target) + ": " + caller.what);
      Restore();
      ASSERT_EQ(view.OpenModelAndShow("K:\\main.fig"), 1);
      for (int i = 0; i < view.trunk_count; ++i) ASSERT_EQ(view.GetTrunk(i)->modified, 0) << "just opened";
      const std::string value = std::string(target) + "x";
      caller.store(view, *Named(target), value);
      ASSERT_NE(Named(std::string(caller.key) == "#name" ? value.c_str() : target), nullptr);
      EXPECT_EQ((holder != nullptr ? Named(holder) : view.root)->modified, 1) << "the quit asks";
      const std::string edited = Snapshot(view);
      view.SetRootModified();
      ASSERT_EQ(view.SaveModel("K:\\main.fig", 1), 1);
      ExpectOnlyWritten(file);
      ASSERT_EQ(view.OpenModelAndShow("K:\\main.fig"), 1);
      EXPECT_EQ(Snapshot(view), edited);
      XTrunk* again = Named(std::string(caller.key) == "#name" ? value.c_str() : target);
      EXPECT_NE(again, nullptr);
      if (again != nullptr) {
        EXPECT_STREQ(again->GetAttributeText(caller.key), value.c_str());
      }
    }
  }
  platform::set_clipboard_store(std::move(old_store));
}

// Clients move trunks with "Move" rows: such a row marks nothing, and a
// save leaves every part as it was.
TEST_F(HeldRecords, AMoveRowMarksNothing) {
  for (const char* target : {"floor", "p1", "held2", "p3", "P2"}) {
    SCOPED_TRACE(target);
    Restore();
    ASSERT_EQ(view.OpenModelAndShow("K:\\main.fig"), 1);
    int first = 0;
    int second = 0;
    const std::string row = "Move," + std::to_string(Named(target)->number) + ",500,0,0,0,0,0,\r\n";
    view.ApplySpreadsheetData(row.c_str(), &first, &second);
    ASSERT_EQ(Named(target)->head_record().position[0], 500);
    for (int i = 0; i < view.trunk_count; ++i) EXPECT_EQ(view.GetTrunk(i)->modified, 0) << i;
    view.SetRootModified();
    ASSERT_EQ(view.SaveModel("K:\\main.fig", 1), 1);
    for (const auto& [name, bytes] : saved) {
      if (name == "main.fig") continue;
      EXPECT_EQ(Read(name), bytes) << name;
      EXPECT_EQ(std::filesystem::last_write_time(dir.path() / name), kOld) << name;
    }
  }
}

}  // namespace
