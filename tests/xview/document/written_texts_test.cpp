// Texts holding a separator, a double quote, a line break or a row mark
// come back from a save as they were entered, and a second save writes the
// same bytes; texts without such characters, stored reference paths and
// kept files are written as they always were.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "common/text/heap_string.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/pose_row.h"
#include "scene/tree/system_keys.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/document/drive_k_fixture.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

using xview_test::OwnerWindow;

struct SilentPrompter : platform::Prompter {
  int message_box(std::string_view, std::string_view, unsigned) override { return platform::kIdOk; }
};

// A cabinet: a trunk with one pose item.
constexpr const char* kCabinet = "trunk,name=cabinet,camera=4\r\nbox,name=door,camera=4\r\n";

// A kept model, as the program writes it: refer lines with stored paths
// (relative below and beside the model's folder, and a share's), an item
// with a paste list, and an excom set.
const std::string kKeptMain =
    "set\thaikei\t0\t0\t0\r\n"
    "set\tsun amb\t0.200\r\n"
    "set\tsun dif\t0.700\r\n"
    "set\tsun spe\t0.000\r\n"
    "set\thead amb\t0.000\r\n"
    "set\thead dif\t0.700\r\n"
    "set\thead spe\t1.000\r\n"
    "set\teye point\t165.909723675305\t-65.9097236753049\t165.909723675305\t50\t50\t50\t55\r\n"
    "set\tmesh world\t0\r\n"
    "set\tmenu_screen_height\t 1000.0\r\n"
    "set\tshadow_disp_sw\t0\r\n"
    "set\tshadow_seisai\t0\r\n"
    "set\tshadow_trans\t0.70\r\n"
    "set\tshadow_hokui\t  35.6894\t 139.6917\r\n"
    "set\tshadow_month\t12\t15\t20\t56\r\n"
    "set\tnorth_angle\t   0.0000\r\n"
    "set\tlast_light_path\t\r\n"
    "excoms\tshow\t 0\t 1\r\n"
    "{\r\n"
    "excom;\tcam 1,2\r\n"
    "excom;\tjimaku \"a,\tb\" \"\r\n"
    "}\r\n"
    "trunk\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t\t\t0\t0\t0\t\t\t\t\t\t\t\t\troom\t\t\t\t\t\t\t0\t\t\t0;0\r\n"
    "box\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t100\t100\t100\t0\t0\t0\t0\t0\t1\t64\t64\t64\t0\t0\t0\t0.7\tdoor\t\tA;2000;wood.png;0;0;;;;0;0;0;0;0;0;|A;5000;\"[text=a;b]\";0;0;;;;0;0;0;0;0;0;|\t\t\t\t\t0\t\t\t0;0\r\n"
    "{\r\n"
    "refer\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t\t\t0\t0\t0\t\t\t\t\t\t\t\t\ttable\t\tR;;\"sub\\table.fig\"|\t\t\t\t\t0\t\t\t0;0\r\n"
    "refer\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t\t\t0\t0\t0\t\t\t\t\t\t\t\t\tq\t\tR;;\"..\\new\\q.fig\"|\t\t\t\t\t0\t\t\t0;0\r\n"
    "refer\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t\t\t0\t0\t0\t\t\t\t\t\t\t\t\tshare\t\tR;;\"\\\\srv\\share\\a.fig\"|\t\t\t\t\t0\t\t\t0;0\r\n"
    "}\r\n";
const std::string kKeptTable =
    "trunk\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t\t\t0\t0\t0\t\t\t\t\t\t\t\t\ttop\t\t\t\t\t\t\t0\t\t\t0;0\r\n"
    "box\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t100\t100\t100\t0\t0\t0\t0\t0\t1\t64\t64\t64\t0\t0\t0\t0.7\tleg\t\t\t\t\t\t\t0\t\t\t0;0\r\n";
const std::string kKeptQ =
    "trunk\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t\t\t0\t0\t0\t\t\t\t\t\t\t\t\tqq\t\t\t\t\t\t\t0\t\t\t0;0\r\n"
    "box\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t100\t100\t100\t0\t0\t0\t0\t0\t1\t64\t64\t64\t0\t0\t0\t0.7\tqbox\t\t\t\t\t\t\t0\t\t\t0;0\r\n";

std::string Or(const char* text) { return text != nullptr ? text : ""; }

// Where a text is entered and where it is found after a read.
struct Place {
  const char* what;
  std::function<void(XTrunk&, const std::string&)> enter;
  std::function<std::string(XTrunk&)> found;
};

const PoseRow* FirstRow(XTrunk& t, int kind) {
  for (int i = 0; i < t.pose_rows.count(); ++i)
    if (t.pose_rows.at(i).kind == kind) return &t.pose_rows.at(i);
  return nullptr;
}

std::string RowName(XTrunk& t, int kind) {
  const PoseRow* row = FirstRow(t, kind);
  return row != nullptr ? row->name : "(no row)";
}

std::string AttributeField(XTrunk& t, const std::string AttributeRow::*field) {
  return t.attributes.count() > 0 ? t.attributes.at(0).*field : "(no row)";
}

const Place kRowPlaces[] = {
    {"attribute name", [](XTrunk& t, const std::string& s) { t.PutAttribute(s.c_str(), "1", "", 1); },
     [](XTrunk& t) { return AttributeField(t, &AttributeRow::name); }},
    {"attribute value", [](XTrunk& t, const std::string& s) { t.PutAttribute("price", s.c_str(), "", 1); },
     [](XTrunk& t) { return AttributeField(t, &AttributeRow::value); }},
    {"attribute formula", [](XTrunk& t, const std::string& s) { t.PutAttribute("price", "1", s.c_str(), 1); },
     [](XTrunk& t) { return AttributeField(t, &AttributeRow::formula); }},
    {"pose row name", [](XTrunk& t, const std::string& s) { t.StorePoseRow(0, 2, s.c_str(), 1, 0, kPoseKind); },
     [](XTrunk& t) { return RowName(t, kPoseKind); }},
    {"stage row name", [](XTrunk& t, const std::string& s) { t.StorePoseRow(0, 2, s.c_str(), 1, 0, kStageKind); },
     [](XTrunk& t) { return RowName(t, kStageKind); }},
};

const Place kNamePlaces[] = {
    {"trunk name", [](XTrunk& t, const std::string& s) { t.SetAttributeAt(kKeyName, "#name", s.c_str(), ""); },
     [](XTrunk& t) { return Or(t.head_record().name); }},
    {"trunk #type", [](XTrunk& t, const std::string& s) { t.SetAttributeAt(kKeyType, "#type", s.c_str(), ""); },
     [](XTrunk& t) { return system_key_value(t, kKeyType); }},
    // Its pose entries carry its name in the rows too.
    {"item name",
     [](XTrunk& t, const std::string& s) {
       t.item(1)->record().name.Set(s.c_str());
       t.StorePoseRow(0, 2, "open", 1, 0, kPoseKind);
     },
     [](XTrunk& t) {
       const PoseRow* row = FirstRow(t, kPoseKind);
       const std::string entry = row != nullptr && row->count() > 0 ? row->entries[0].name : "(no entry)";
       const std::string item = Or(t.item(1)->record().name);
       return entry == item ? item : item + " / entry " + entry;
     }},
};

class WrittenTexts : public xview_test::DriveKFixture {
 protected:
  void SetUp() override {
    DriveKFixture::SetUp();
    platform::set_prompter(&prompts);
    view.m_image_make_sw = 0;
    view.flight_time = 0;
  }
  void TearDown() override {
    platform::set_prompter(nullptr);
    DriveKFixture::TearDown();
  }
  std::string Read(const std::string& name) const { return platform::read_file(dir.path() / name).value_or(""); }
  void Open(const std::string& path) { ASSERT_EQ(view.OpenModelAndShow(path.c_str()), 1) << path; }
  void Save(const std::string& path) {
    for (int i = 0; i < view.trunk_count; ++i) view.GetTrunk(i)->modified = 1;
    ASSERT_EQ(view.SaveModel(path.c_str(), 1), 1) << path;
  }
  // A room of one cabinet per text opened, each text entered on its
  // cabinet, saved; opened again (what each cabinet shows goes to *found)
  // and saved again: both saves' bytes.
  std::pair<std::string, std::string> SaveTwice(const Place& place, const std::vector<std::string>& texts,
                                                std::vector<std::string>* found) {
    std::string room;
    for (std::size_t i = 0; i < texts.size(); ++i) room += kCabinet;
    const std::string path = Write("main.fig", room);
    Open(path);
    for (std::size_t i = 0; i < texts.size(); ++i) place.enter(Cabinet(i), texts[i]);
    Save(path);
    const std::string first = Read("main.fig");
    Open(path);
    found->clear();
    for (std::size_t i = 0; i < texts.size(); ++i) found->push_back(place.found(Cabinet(i)));
    Save(path);
    return {first, Read("main.fig")};
  }
  XTrunk& Cabinet(std::size_t i) { return *view.root->child(static_cast<int>(i)); }
  // main.fig opened and checked (`check(saved)` with no bytes), saved,
  // opened and checked again (told the bytes saved) and saved again to the
  // same bytes; those bytes.
  template <class Check>
  std::string KeptBySaves(const std::string& path, Check check) {
    Open(path);
    check(std::string());
    Save(path);
    const std::string first = Read("main.fig");
    Open(path);
    check(first);
    Save(path);
    EXPECT_EQ(Read("main.fig"), first);
    return first;
  }
  // Whether the part "far" (a trunk of one item) was read.
  bool FarRead() {
    for (int i = 0; i < view.trunk_count; ++i)
      if (Or(view.GetTrunk(i)->head_record().name) == "far") return view.GetTrunk(i)->item_count() == 2;
    return false;
  }

  SilentPrompter prompts;
  OwnerWindow owner;
  XView view{owner.handle(), nullptr};
};

// Each text against what was found for it, and the two saves.
void ExpectKept(const char* what, const std::vector<std::string>& texts, const std::vector<std::string>& found,
                const std::pair<std::string, std::string>& saves) {
  ASSERT_EQ(found.size(), texts.size()) << what;
  // The saves may hold texts of 64 KiB: their starts tell enough.
  const std::string first = saves.first.substr(0, 2000);
  for (std::size_t i = 0; i < texts.size(); ++i)
    EXPECT_TRUE(found[i] == texts[i]) << what << ": " << texts[i].size() << " bytes entered, " << found[i].size()
                                      << " found: \"" << found[i].substr(0, 80) << "\"\n" << first;
  EXPECT_TRUE(saves.first == saves.second) << what << "\n" << first << "\n" << saves.second.substr(0, 2000);
}

TEST_F(WrittenTexts, RowTextsComeBackAsEnteredAndSaveToTheSameBytes) {
  std::vector<std::string> texts = {
      "12,500", "1,000", "a,b", "a\tb", "a\"b", "\"q,1\"", "say \"hi\"", "l1\rl2", "l1\nl2", "x[a]y", "<P>",
      "\x93\x8c\x8b\x9e,\x91\xe5\x8d\xe3",  // 東京,大阪
      "\x95\x5c,x",                         // 表,x: a second byte that is a backslash
      "C:\\dir\\\",\\t", "\"", "\"\"", "a\"rb\"n", "l1\r\nl2\n",
  };
  // The same with blanks and TABs at their ends.
  for (std::size_t i = 0, n = texts.size(); i < n; ++i) {
    texts.push_back("  " + texts[i] + "  ");
    texts.push_back("\t" + texts[i] + " ");
  }
  for (const char* text : {"  pad  ", " n9 ", " ", "\t", "\\ "}) texts.push_back(text);
  // Texts past every fixed buffer a reader had: a name of 600 bytes, a
  // value of 3,000 and one of 64 KiB, plain and with every mark.
  for (const std::size_t length : {std::size_t{600}, std::size_t{3000}, std::size_t{65536}}) {
    texts.push_back(std::string(length, 'N'));
    texts.push_back(" " + std::string(length, 'N') + ",\t\"[a]\r\n ");
  }
  for (const Place& place : kRowPlaces) {
    std::vector<std::string> found;
    const auto saves = SaveTwice(place, texts, &found);
    ExpectKept(place.what, texts, found, saves);
  }
}

// Rows as earlier programs stored them, every text as it stood, typed
// with quotes (as a path copied from a file manager is) or without: each
// reads as the tokenizer cuts it, its quotes trimmed and its backslashes
// standing, and two saves write it as that text in the same bytes.
TEST_F(WrittenTexts, StoredRowsReadAsTheyStood) {
  struct Stored {
    std::string stored;
    std::string reads;
  };
  const std::vector<Stored> stored = {
      {R"("\\srv\share\a.fig")", R"(\\srv\share\a.fig)"},
      {R"("C:\\data")", R"(C:\\data)"},
      {R"("C:\new\table")", R"(C:\new\table)"},
      {R"("a\tb")", R"(a\tb)"},
      {R"(C:\dir\x.fig)", R"(C:\dir\x.fig)"},
      {R"("q,1")", "q,1"},
      {R"("say \"hi\"")", R"(say \"hi\)"},
  };
  // Each place's row, holding the stored text.
  const std::function<std::string(const std::string&)> rows[] = {
      [](const std::string& s) { return "atr\t" + s + "\t1\t\t[a]\r\n"; },
      [](const std::string& s) { return "atr\tprice\t" + s + "\t\t[a]\r\n"; },
      [](const std::string& s) { return "atr\tprice\t1\t" + s + "\t[a]\r\n"; },
      [](const std::string& s) { return "pose3\t0\t2\t1\t" + s + "\tdoor\t0\t0\t0\t0\t0\t0\t[p]\r\n"; },
      [](const std::string& s) { return "stage3\t2\t1\t" + s + "\t0\t0\t0\t0\t0\t0\t[p]\r\n"; },
  };
  static_assert(std::size(rows) == std::size(kRowPlaces));
  for (std::size_t p = 0; p < std::size(rows); ++p) {
    const Place& place = kRowPlaces[p];
    std::string room;
    for (const Stored& row : stored) room += kCabinet + rows[p](row.stored);
    const std::string path = Write("main.fig", room);
    std::vector<std::string> texts, found;
    for (const Stored& row : stored) texts.push_back(row.reads);
    Open(path);
    for (std::size_t i = 0; i < stored.size(); ++i) found.push_back(place.found(Cabinet(i)));
    ExpectKept(place.what, texts, found, {room, room});
    Save(path);
    const std::string first = Read("main.fig");
    Open(path);
    found.clear();
    for (std::size_t i = 0; i < stored.size(); ++i) found.push_back(place.found(Cabinet(i)));
    Save(path);
    ExpectKept(place.what, texts, found, {first, Read("main.fig")});
  }
}

// A reference whose path is longer than any path buffer (50 folders of 45
// letters): read at the open, and written back with its path as stored.
TEST_F(WrittenTexts, AReferenceOfALongPathIsReadAndKeepsItsPath) {
  std::string folder;
  for (int i = 0; i < 50; ++i) folder += std::string(43, static_cast<char>('a' + i % 26)) + (i < 10 ? "0" : "") + std::to_string(i) + "/";
  const std::string stored = [&] {
    std::string s = folder + "far.fig";
    for (char& c : s)
      if (c == '/') c = '\\';
    return s;
  }();
  ASSERT_GT(stored.size(), 2300u);
  Write(folder + "far.fig", "trunk,name=far\r\nbox,name=leg\r\n");
  const std::string main = "trunk,name=room\r\n" + xview_test::Refer("deep", stored);
  const std::string path = Write("main.fig", main);
  const std::string first = KeptBySaves(path, [&](const std::string&) { EXPECT_TRUE(FarRead()); });
  EXPECT_NE(first.find("R;;\"" + stored + "\"|"), std::string::npos) << first.substr(0, 600);
  EXPECT_EQ(Read(folder + "far.fig").substr(0, 5), "trunk");
}

// A reference to a file in a folder beside the model whose name starts
// like a drive or a scheme: its relative path must not read as that drive
// or scheme, at the next open or any later one.
TEST_F(WrittenTexts, AReferenceInAFolderNamedLikeADriveKeepsItsFile) {
  const std::string folders[] = {".:", "b:", "file:x"};
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    Write(folder + "/m/far.fig", "trunk,name=far\r\nbox,name=leg\r\n");
    const std::string stored = ".\\.\\" + folder + "\\m\\far.fig";
    const std::string path = Write("main.fig", "trunk,name=room\r\n" + xview_test::Refer("deep", stored));
    const std::string first = KeptBySaves(path, [&](const std::string& saved) { EXPECT_TRUE(FarRead()) << saved; });
    EXPECT_NE(first.find("R;;\".\\" + folder + "\\m\\far.fig\"|"), std::string::npos) << first;
  }
}

// A reference to a file in a folder whose name starts with a blank or a
// TAB, which the reader trims at a path's start: saved, it keeps its file.
// A path stored with a blank before it reads trimmed, as it always has.
TEST_F(WrittenTexts, AReferenceInAFolderNamedWithALeadingBlankKeepsItsFile) {
  struct Case {
    std::string folder, stored, written;
  };
  const Case cases[] = {
      {" m", ".\\ m\\far.fig", ".\\ m\\far.fig"},
      {"\tt", "\".\\\tt\\far.fig\"", ".\\\tt\\far.fig"},
      {"k", "\" k\\far.fig\"", "k\\far.fig"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Write(c.folder + "/far.fig", "trunk,name=far\r\nbox,name=leg\r\n");
    const std::string path = Write("main.fig", "trunk,name=room\r\n" + xview_test::Refer("deep", c.stored));
    const std::string first = KeptBySaves(path, [&](const std::string& saved) { EXPECT_TRUE(FarRead()) << saved; });
    EXPECT_NE(first.find("R;;\"" + c.written + "\"|"), std::string::npos) << first;
  }
}

// The file an item's paste entry names, in a folder whose name starts with
// a blank: saved, it keeps its file, as a reference path does.
TEST_F(WrittenTexts, AnItemsFileInAFolderNamedWithALeadingBlankKeepsItsFile) {
  const std::string path = Write("main.fig", "trunk,name=room\r\nbox,0,0,0,,,,,,,,,,100,100,100,,,,,,1,,,,,,,,near,,"
                                             "R;;.\\ m\\cloth.bmp;0;0;;;;0;0;0;0;0;0;|\r\n");
  const std::string first = KeptBySaves(path, [](const std::string&) {});
  EXPECT_NE(first.find("R;;.\\ m\\cloth.bmp;"), std::string::npos) << first;
}

// The text system keys, as typed in the attribute window with blanks or
// TABs at an end: saved, opened and saved again, each comes back as
// entered and both saves write the same bytes. A value without them is
// written as it always was.
TEST_F(WrittenTexts, SystemKeysWithBlankEndsComeBackAsEnteredAndSaveToTheSameBytes) {
  const std::vector<std::string> texts = {"plain", "  pad  ", " lead", "trail ", "\tlead", "trail\t",
                                          " \tboth\t ", "say \"hi\" ", " ", "l1\nl2 "};
  // A line break is written as a blank, as in every other field.
  std::vector<std::string> reads = texts;
  reads.back() = "l1 l2 ";
  for (const int key : {kKeyLayer, kKeyType, kKeyParty, kKeyGroup, kKeyFrmode}) {
    const Place place = {system_key_name(key),
                         [key](XTrunk& t, const std::string& s) { t.SetAttributeAt(key, system_key_name(key), s.c_str(), ""); },
                         [key](XTrunk& t) { return system_key_value(t, key); }};
    std::vector<std::string> found;
    const auto saves = SaveTwice(place, texts, &found);
    ExpectKept(place.what, reads, found, saves);
    EXPECT_NE(saves.first.find(std::string(place.what) + ";\"plain\"|"), std::string::npos) << saves.first;
  }
}

// A reference path typed with blanks or TABs at an end names the file of
// that name, which is a legal one here: saved, opened and saved again,
// the reference reads that file each time, its path comes back as it was
// entered and both saves write the same bytes.
TEST_F(WrittenTexts, AReferencePathWithBlankEndsKeepsItsFile) {
  const std::vector<std::string> names = {"far.fig", "far.fig ", " far.fig", "  far.fig  ", "\tfar.fig", "far.fig\t",
                                          "sub \\ far.fig "};
  std::string room;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string file = names[i];
    std::replace(file.begin(), file.end(), '\\', '/');
    Write(file, "trunk,name=far" + std::to_string(i) + "\r\nbox,name=leg\r\n");
    room += kCabinet;
  }
  const std::string path = Write("main.fig", room);
  Open(path);
  std::vector<std::string> entered;
  for (std::size_t i = 0; i < names.size(); ++i) {
    Cabinet(i).SetAttributeAt(kKeyFrefer, "#frefer", names[i].c_str(), "");
    entered.push_back(system_key_value(Cabinet(i), kKeyFrefer));
  }
  // The far part each reference read, as the names are listed.
  const auto parts_read = [&] {
    std::vector<std::string> read;
    for (std::size_t i = 0; i < names.size(); ++i) {
      XTrunk& cabinet = Cabinet(i);
      read.push_back(cabinet.child_count() == 1 ? Or(cabinet.child(0)->head_record().name) : "(none)");
    }
    return read;
  };
  std::vector<std::string> far;
  for (std::size_t i = 0; i < names.size(); ++i) far.push_back("far" + std::to_string(i));
  Save(path);
  const std::string first = Read("main.fig");
  const std::string second = KeptBySaves(path, [&](const std::string& saved) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < names.size(); ++i) found.push_back(system_key_value(Cabinet(i), kKeyFrefer));
    EXPECT_EQ(found, entered) << first << saved;
    EXPECT_EQ(parts_read(), far) << first << saved;
  });
  EXPECT_EQ(second, first);
  EXPECT_NE(first.find("R;;\"far.fig\"|"), std::string::npos) << first;
}

TEST_F(WrittenTexts, TrunkAndItemNamesComeBackAsEnteredAndSaveToTheSameBytes) {
  const std::vector<std::string> texts = {"a,b", "a\tb", "a\"b", "\"q,1\"", "say \"hi\"", "a\"b,c\"", "\"", "dir\\\"x"};
  for (const Place& place : kNamePlaces) {
    std::vector<std::string> found;
    const auto saves = SaveTwice(place, texts, &found);
    ExpectKept(place.what, texts, found, saves);
  }
}

// Names typed with blanks or TABs at an end, a trunk's in the attribute
// window and an item's by a rename: saved, opened and saved again, each
// comes back as entered and both saves write the same bytes. A name
// without them is written as it always was.
TEST_F(WrittenTexts, NamesWithBlankEndsComeBackAsEnteredAndSaveToTheSameBytes) {
  const std::vector<std::string> texts = {"plain", " n9 ", "  pad  ", " lead", "trail ", "\tlead", "trail\t",
                                          " \tboth\t ", "say \"hi\" ", " a,b ", "a;"};
  const Place renamed = {"item name",
                         [](XTrunk& t, const std::string& s) {
                           t.item(1)->Rename(s.c_str());
                           t.StorePoseRow(0, 2, "open", 1, 0, kPoseKind);
                         },
                         kNamePlaces[2].found};
  const Place elder = {"elder name",
                       [](XTrunk& t, const std::string& s) {
                         COBJECTA& door = t.item(1)->record();
                         door.elder_name = str_set(door.elder_name, s.c_str());
                       },
                       [](XTrunk& t) { return Or(t.item(1)->record().elder_name); }};
  for (const Place& place : {kNamePlaces[0], renamed, elder}) {
    std::vector<std::string> found;
    const auto saves = SaveTwice(place, texts, &found);
    ExpectKept(place.what, texts, found, saves);
    EXPECT_NE(saves.first.find("\tplain\t"), std::string::npos) << place.what << "\n" << saves.first;
  }
}

// Texts with none of those characters stand in the file as entered.
TEST_F(WrittenTexts, PlainTextsAreWrittenAsTheyStand) {
  const std::vector<std::string> texts = {"a;b", "a|b", "C:\\dir\\x", "\\\\srv\\a", "12.5", "\x83\x5c\x95\x5c"};
  for (const std::span<const Place> places : {std::span<const Place>(kRowPlaces), std::span<const Place>(kNamePlaces)}) {
    for (const Place& place : places) {
      std::vector<std::string> found;
      const auto saves = SaveTwice(place, texts, &found);
      ExpectKept(place.what, texts, found, saves);
      // A trunk's "#type" always stands in quotes, alone.
      const bool quoted = std::string_view(place.what) == "trunk #type";
      for (const std::string& text : texts) {
        const std::string stands = quoted ? ";\"" + text + "\"|" : "\t" + text + "\t";
        EXPECT_NE(saves.first.find(stands), std::string::npos) << place.what << ": " << text;
      }
      if (!quoted) {
        EXPECT_EQ(saves.first.find('"'), std::string::npos) << place.what << "\n" << saves.first;
      }
    }
  }
}

// The rows of a trunk, one text: attributes, then pose and stage rows
// with their entries.
std::string RowsOf(const XTrunk& t) {
  std::string rows;
  for (int i = 0; i < t.attributes.count(); ++i) {
    const AttributeRow& row = t.attributes.at(i);
    rows += "atr " + row.name + "=" + row.value + " " + row.formula + "; ";
  }
  for (int i = 0; i < t.pose_rows.count(); ++i) {
    const PoseRow& row = t.pose_rows.at(i);
    rows += (row.kind == kStageKind ? "stage " : "pose ") + row.name;
    for (const PoseEntry& entry : row.entries) rows += " [" + entry.name + "]";
    rows += "; ";
  }
  return rows;
}

// Rows ahead of the first trunk are the model's own (the root's), and rows
// after a "}" that closes the top level too (a pose row after the items
// ahead of the first trunk); rows ahead of a part's first trunk are its
// reference's. Opened, saved as Ctrl+S does and opened
// again, every one is where it was, and two saves write the same bytes.
TEST_F(WrittenTexts, RowsAheadOfTheFirstTrunkAreKeptByASave) {
  Write("part.fig",
        "atr\tp\t2\t\t[a]\r\n"
        "trunk,name=leg\r\n");
  const std::string path = Write("main.fig",
                                 "atr\tw\t1\t\t[a]\tnote\t a b \t\t[a]\r\n"
                                 "box,name=door,camera=4\r\n"
                                 "pose3\t0\t1\t0\topen\tdoor\t0\t0\t5\t0\t0\t0\t[p]\r\n"
                                 "trunk,name=cabinet\r\n"
                                 "box,name=door\r\n"
                                 "refer,,,,,,,,,,,,,,,,,,,,,,,,,,,,,table,,R;;part.fig\r\n"
                                 "}\r\n"
                                 "atr\tlast\t3\t\t[a]\r\n");
  KeptBySaves(path, [&](const std::string& saved) {
    EXPECT_EQ(RowsOf(*view.root), "atr w=1 ; atr note=a b ; atr last=3 ; pose open [door]; ") << saved;
    ASSERT_EQ(view.root->child_count(), 2) << saved;
    EXPECT_EQ(RowsOf(*view.root->child(1)), "atr p=2 ; ") << saved;
  });
}

// A row whose value was emptied (by a later piece of its line, as by the
// attribute window) keeps its name, and a stored row of a name alone is a
// row: opened, saved and opened again, each is there; "#del" still
// removes a row.
TEST_F(WrittenTexts, RowsWithNoValueAreKeptByASave) {
  const std::string path = Write("main.fig",
                                 "trunk,name=t\r\n"
                                 "atr\ttab\tx\t\t[a]\ttab\t\t\t[a]\tgone\t1\t\t[a]\tgone\t#del\t\t[a]\r\n"
                                 "atr\tbare\t\t\t[a]\tlast\t2\t\t[a]\r\n");
  KeptBySaves(path, [&](const std::string& saved) {
    ASSERT_EQ(view.root->child_count(), 1) << saved;
    EXPECT_EQ(RowsOf(*view.root->child(0)), "atr tab= ; atr bare= ; atr last=2 ; ") << saved;
  });
}

// Fields a row held past its formula are written back after it; ones
// that leave a quote open were read so only at their line's end, and a
// later row's quoted value must not close it. A quote inside a field pairs
// with the next quote as the field's reader pairs them, so one after a TAB
// that closes such a pair opens no quoted text and hides no row mark (the
// mark ends its row at the first read, not only after a save). Every row is
// there again after a save, the kept fields as they stood, and two saves
// agree.
TEST_F(WrittenTexts, RowsAfterKeptFieldsAndQuotesInsideFieldsAreKeptByASave) {
  struct Case {
    std::string rows;
    std::string read;
    std::string kept;  // the first two attribute rows' kept fields
  };
  const Case cases[] = {
      {"atr\tw\t1\t\t\"ok\"\t[a]\tn9\tpge3\t2\t1\t\"  ge2\r\n"
       "atr\tunit\t\"q,1\"\t\t[a]\tlast\t3\t\t[a]\r\n",
       "atr w=1 ; atr n9=pge3 2; atr unit=q,1 ; atr last=3 ; ", "\"ok\" / 1\t\"  ge2"},
      {"atr\tw\tx\"\t\"y\t\t[a]\tz\t\"\t[a]\r\n", "atr w=x\"\t\"y ; atr z= ; ", " / "},
      {"atr\tnote\tNN\\a.fi\"\t\"\\\\srv\\share\\a.fi\t\t[a]\tdata\t\"CN#=N\t\t[a]\tnn,trunk\r\n",
       "atr note=NN\\a.fi\"\t\"\\\\srv\\share\\a.fi ; atr data=CN#=N ; atr nn=trunk ; ", " / "},
      {"stage3\t2\t1\ts\"\t\"x\t0\t0\t0\t0\t0\t0\t[p]\t2\t1\tlid\t0\t0\t0\t0\t0\t0\t\"\t[p]\r\n",
       "stage s\"\t\"x [trunk]; stage lid [trunk]; ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    const std::string path = Write("main.fig", "trunk,name=t,camera=4\r\n" + c.rows);
    KeptBySaves(path, [&](const std::string& saved) {
      ASSERT_EQ(view.root->child_count(), 1) << saved;
      const XTrunk& t = *view.root->child(0);
      EXPECT_EQ(RowsOf(t), c.read) << saved;
      if (t.attributes.count() >= 2) {
        EXPECT_EQ(t.attributes.at(0).trailing + " / " + t.attributes.at(1).trailing, c.kept) << saved;
      }
    });
  }
}

// Stored texts past the lengths of fixed buffers: a command set's name and
// the entry and row names of the legacy pose and stage lines. Each reads
// whole and is kept by two saves; the short ones are the controls.
TEST_F(WrittenTexts, LongStoredNamesAreKeptBySaves) {
  const std::string set_name(3000, 's');
  const std::string entry(300, 'n');
  const std::string stage(300, 'r');
  const std::string path = Write("main.fig",
                                 "excoms\t" + set_name + "\t 0\t 1\r\n{\r\nexcom;\tcam 1,2\r\n}\r\n"
                                 "excoms\tshow\t 0\t 1\r\n{\r\nexcom;\tvw\r\n}\r\n"
                                 "trunk,name=t,camera=4\r\n"
                                 "box,name=" + entry + ",camera=4\r\n"
                                 "box,name=arm,camera=4\r\n"
                                 "pose2\t0\t1\tlegacy\t[p]" + entry + "\t0\t0\t5\t0\t0\t0\t[p]arm\t0\t0\t6\t0\t0\t0\r\n"
                                 "stage2\t[p]3\t1.5\t" + stage + "\t1\t2\t3\t4\t5\t6\t[p]3\t1.5\tup\t1\t2\t3\t4\t5\t6\r\n");
  KeptBySaves(path, [&](const std::string& saved) {
    const std::string start = saved.substr(0, 200);
    ASSERT_EQ(view.excom_sets.size(), 2u) << start;
    EXPECT_TRUE(view.excom_sets[0].name == set_name) << view.excom_sets[0].name.substr(0, 80);
    EXPECT_EQ(view.excom_sets[1].name, "show");
    ASSERT_EQ(view.root->child_count(), 1) << start;
    const XTrunk& t = *view.root->child(0);
    EXPECT_EQ(RowsOf(t), "pose legacy [" + entry + "] [arm]; stage " + stage + " [trunk]; stage up [trunk]; ") << start;
    if (t.pose_rows.count() == 3) {
      EXPECT_EQ(t.pose_rows.at(0).entries[0].skip, 0) << start;
      EXPECT_DOUBLE_EQ(t.pose_rows.at(0).entries[0].position[2], 5) << start;
      EXPECT_DOUBLE_EQ(t.pose_rows.at(0).entries[1].position[2], 6) << start;
    }
  });
}

// Pose rows as a file may hold them: an entry of an item without a name
// (a legacy "pose" line names none), and a row whose one entry names no
// item of the trunk, which plays nothing but is listed. Both are there
// after a save, the entry placed, and two saves agree.
TEST_F(WrittenTexts, PoseRowsOfAnUnnamedItemOrOfNoItemAreKeptByASave) {
  const std::string path = Write("main.fig",
                                 "trunk,name=t,camera=4\r\n"
                                 "box,camera=4\r\n"
                                 "box,name=door,camera=4\r\n"
                                 "pose\r\n"
                                 "pose3\t1\t2\t0\tnobody\tghost\t0\t0\t1\t0\t0\t0\t[p]\r\n"
                                 "pose3\t2\t1\t0\topen\tdoor\t0\t0\t6\t0\t0\t0\t[p]\r\n");
  KeptBySaves(path, [&](const std::string& saved) {
    ASSERT_EQ(view.root->child_count(), 1) << saved;
    const XTrunk& t = *view.root->child(0);
    std::string placed;
    for (int i = 0; i < t.pose_rows.count(); ++i) {
      placed += t.pose_rows.at(i).name + ":";
      for (const PoseEntry& entry : t.pose_rows.at(i).entries)
        if (entry.skip == 0) placed += " [" + entry.name + "] " + std::to_string(int(entry.position[2]));
      placed += "; ";
    }
    EXPECT_EQ(placed, ": [] 0; nobody:; open: [door] 6; ") << saved;
  });
}

// Pose and stage rows whose stored name holds an odd count of double
// quotes: the tokenizer pairs the quote with one in a later field, or runs
// to the line's end, so the row cannot be split into the fields it was
// written with. Each such row is kept as it stood and written back; the
// rows around it (and a name whose quotes pair within its own fields) read
// and save as they always have.
TEST_F(WrittenTexts, RowsThatCannotBeSplitIntoTheirFieldsAreKeptByASave) {
  const std::vector<std::string> odd = {"\"", "\"x\"y\"", "end\"", "\"start"};
  std::string rows;
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < odd.size(); ++i) {
    kept.push_back("pose3\t" + std::to_string(i + 1) + "\t1\t0\t" + odd[i] + "\tdoor\t0\t0\t5\t0\t0\t0\t[p]");
    rows += "pose3\t" + std::to_string(10 + i) + "\t1\t0\tok\tdoor\t0\t0\t4\t0\t0\t0\t[p]\r\n" + kept.back() + "\r\n";
  }
  rows += "pose3\t9\t1\t0\tlast\tdoor\t0\t0\t3\t0\t0\t0\t[p]\r\n";
  kept.push_back("stage3\t2\t1\t\"x\"y\"\t0\t0\t9\t0\t0\t0\t[p]");
  rows += "stage3\t3\t0\tup\t0\t0\t8\t0\t0\t0\t[p]\t2\t1\t\"x\"y\"\t0\t0\t9\t0\t0\t0\t[p]\t"
          "3\t0\ts\"\t\"x\t0\t0\t7\t0\t0\t0\t[p]\r\n";
  const std::string path = Write("main.fig", "trunk,name=t,camera=4\r\nbox,name=door,camera=4\r\n" + rows);
  const std::string saved = KeptBySaves(path, [&](const std::string& bytes) {
    ASSERT_EQ(view.root->child_count(), 1) << bytes;
    const XTrunk& t = *view.root->child(0);
    EXPECT_EQ(RowsOf(t),
              "pose ok [door]; pose ok [door]; pose ok [door]; pose ok [door]; pose last [door]; "
              "stage up [trunk]; stage s\"\t\"x [trunk]; ")
        << bytes;
    for (int i = 0; i < t.pose_rows.count(); ++i) {
      const PoseRow& row = t.pose_rows.at(i);
      const double z = row.kind == kStageKind ? (row.name == "up" ? 8 : 7) : (row.name == "ok" ? 4 : 3);
      ASSERT_EQ(row.entries.size(), 1u) << i;
      EXPECT_DOUBLE_EQ(row.entries[0].position[2], z) << i << " " << row.name;
    }
  });
  for (const std::string& row : kept) EXPECT_NE(saved.find(row + "\r\n"), std::string::npos) << row << "\n" << saved;
}

// A kept model and its parts, opened and saved: every file keeps its
// bytes.
TEST_F(WrittenTexts, AKeptModelIsWrittenAsItStood) {
  Write("m/sub/table.fig", kKeptTable);
  Write("new/q.fig", kKeptQ);
  Write("m/main.fig", kKeptMain);
  Open("K:\\m\\main.fig");
  Save("K:\\m\\main.fig");
  EXPECT_EQ(Read("m/main.fig"), kKeptMain);
  EXPECT_EQ(Read("m/sub/table.fig"), kKeptTable);
  EXPECT_EQ(Read("new/q.fig"), kKeptQ);
}

// The samples the program ships hold no text to quote: saved, they save
// again to the same bytes, and no double quote is written.
TEST_F(WrittenTexts, TheSamplesSaveAsTheyStand) {
  for (const char* name : {"room.fig", "block.fig"}) {
    const std::string sample = platform::read_file(std::filesystem::path(KOBU_SAMPLES_DIR) / name).value_or("");
    ASSERT_FALSE(sample.empty()) << name;
    const std::string path = Write(name, sample);
    Open(path);
    Save(path);
    const std::string first = Read(name);
    Open(path);
    Save(path);
    EXPECT_EQ(Read(name), first) << name;
    EXPECT_EQ(first.find('"'), std::string::npos) << name;
  }
}

}  // namespace
