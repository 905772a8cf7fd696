/*
 * Reads lines into a COBJECTA and checks the fields they set. ParseLine takes two forms:
 * positional, where a value's column decides its field, and key=value, where SetKeyValue's names
 * do; the cases show how their defaults and separators differ. Some tests also write the record
 * back and read it again to show that nothing shifts. The records have no host and no trunk, so
 * the reading checked here works without either. Several tests reuse one record, which also shows
 * that a new line replaces the values of the last.
 */
#include <gtest/gtest.h>

#include <string>

#include "scene/record/cobjecta.h"
#include "tests/scene/support/line_columns.h"
#include "tests/scene/support/line_round_trip.h"

namespace {

using scene_test::make_line;

// Columns that are missing read as 0 or as absent text, and that gives a colour of 0 here, while
// the key=value form starts from white.
TEST(LineParser, ShortPositionalLineTakesDefaults) {
  COBJECTA r(nullptr, nullptr, nullptr);
  r.ParseLine("box,0,0,0");
  EXPECT_EQ(r.kind, kObjectBox);
  EXPECT_EQ(r.position[0], 0);
  EXPECT_EQ(r.sizes[2], 0);
  EXPECT_EQ(r.normals_mode, 1);
  EXPECT_EQ(r.draw_mode, 1);
  EXPECT_EQ(r.line_width, 0);
  EXPECT_EQ(r.colour.rgb, 0);
  EXPECT_EQ(r.name.get(), nullptr);  // an empty text is absent
  EXPECT_EQ(r.thickness_switch, 0);
  EXPECT_EQ(r.paste_count, 0);
}

// Several columns fill more than one field. "3.2" in column 21 gives normals mode 2, draw mode 2
// and line width 2; a single thickness of 4 is used for both values; and "B;1" sets the fix mode
// and all the flags.
TEST(LineParser, ReadsEveryColumnInPlace) {
  COBJECTA r(nullptr, nullptr, nullptr);
  r.ParseLine(make_line("ball", {{1, "1"}, {6, "-6.5"}, {12, "12"}, {15, "15"}, {18, "8"},
                                 {19, "2;30"}, {20, "3;40"}, {21, "3.2"}, {22, "255"},
                                 {23, "128"}, {24, "1"}, {25, "0.3"}, {28, "0.5"},
                                 {29, "name"}, {30, "elder"}, {32, "B;1"}, {33, "pd"},
                                 {34, "a;dz;0;100;|"}, {35, "m2"}, {36, "6;2.5"},
                                 {37, "comment"}, {38, "4"}, {39, "1;-1"}}).c_str());
  EXPECT_EQ(r.kind, kObjectBall);
  EXPECT_EQ(r.position[0], 1);
  EXPECT_EQ(r.rotation[2], -6.5);
  EXPECT_EQ(r.base_rotation[2], 12);
  EXPECT_EQ(r.sizes[2], 15);
  EXPECT_EQ(r.div, 8);
  EXPECT_EQ(r.domebtm, 2);
  EXPECT_EQ(r.btmangle, 30);
  EXPECT_EQ(r.dometop, 3);
  EXPECT_EQ(r.topangle, 40);
  EXPECT_EQ(r.normals_mode, 2);
  EXPECT_EQ(r.draw_mode, 2);
  EXPECT_EQ(r.line_width, 2);
  // Red is the lowest byte: 255, 128 and 1 pack to 0x0180FF.
  EXPECT_EQ(r.colour.rgb, 0x0180FF);
  EXPECT_EQ(r.colour.ambient, 0.3);
  EXPECT_EQ(r.colour.trans, 0.5);
  EXPECT_STREQ(r.name, "name");
  EXPECT_STREQ(r.elder_name, "elder");
  EXPECT_EQ(r.fix_mode, 1);
  for (int flag : r.fix_flags) EXPECT_EQ(flag, 1);
  EXPECT_STREQ(r.poldat, "pd");
  EXPECT_STREQ(r.limit, "a;dz;0;100;|");
  EXPECT_STREQ(r.action, "m2");
  EXPECT_EQ(r.action_mode, 2);
  EXPECT_EQ(r.action_trigger, 1);
  EXPECT_EQ(r.camera_flags, 6);
  EXPECT_EQ(r.camera_distance, 2.5);
  EXPECT_STREQ(r.comment, "comment");
  EXPECT_EQ(r.thickness_switch, 1);
  EXPECT_EQ(r.thickness[0], 4);
  EXPECT_EQ(r.thickness[1], 4);
  EXPECT_EQ(r.shadow, 1);
  EXPECT_EQ(r.hit_setting, -1);
}

// Keys that aren't given take defaults of this form: white and dispmode 1, which makes normals
// mode 2, where a short positional line gets 0 and 1.
TEST(LineParser, KeyValueForm) {
  COBJECTA r(nullptr, nullptr, nullptr);
  r.ParseLine("box\tdx=5");
  EXPECT_EQ(r.kind, kObjectBox);
  EXPECT_EQ(r.position[0], 5);
  EXPECT_EQ(r.colour.rgb, 0xFFFFFF);
  EXPECT_EQ(r.colour.red, 255);
  EXPECT_EQ(r.dispmode, 1);
  EXPECT_EQ(r.normals_mode, 2);
}

// An empty field still counts as a column, so in "box,,,,,100" the 100 stands in column 5 and
// becomes the rotation about y. If empty fields were merged, it would land in the first position
// column. Blank and quoted empty fields count the same way.
TEST(LineParser, EmptyCommaFieldsKeepTheirColumns) {
  struct Case {
    const char* line;
    double ry, odz, w, d, h;
    int rgb;
  };
  const Case cases[] = {
      {"box,,,,,100", 100, 0, 0, 0, 0, 0},
      {"box,,,,,,,,,7", 0, 7, 0, 0, 0, 0},
      // The form the view's box command writes.
      {"box,1.000000,2.000000,3.000000,,,,,,5.000000,,,,10.000000,20.000000,30.000000,,,,,,1,255,0,0,,,,,,,,,",
       0, 5, 10, 20, 30, 0x0000FF},
      {"box\t\t\t\t\t100", 100, 0, 0, 0, 0, 0},
      {"box,\"\",\" \", ,\"\",100", 100, 0, 0, 0, 0, 0},
      {"box,\",\",,,,100", 100, 0, 0, 0, 0, 0},  // a quoted comma separates nothing
  };
  for (const Case& c : cases) {
    COBJECTA r(nullptr, nullptr, nullptr);
    r.ParseLine(c.line);
    EXPECT_EQ(r.kind, kObjectBox) << c.line;
    EXPECT_EQ(r.rotation[1], c.ry) << c.line;
    EXPECT_EQ(r.base_position[2], c.odz) << c.line;
    EXPECT_EQ(r.sizes[0], c.w) << c.line;
    EXPECT_EQ(r.sizes[1], c.d) << c.line;
    EXPECT_EQ(r.sizes[2], c.h) << c.line;
    EXPECT_EQ(r.colour.rgb, c.rgb) << c.line;
  }
}

// Components outside 0-255 take the nearer end, in both forms, so that a
// colour written back reads back the same (a blue of 3.3e17 once packed to
// 0 and a trunk line then dropped all three columns).
TEST(LineParser, ColourComponentsHoldTheirRange) {
  struct Case {
    std::string line;
    double red, green, blue;
    int rgb;
  };
  // The stored component may keep its fraction while the packed colour drops it: a blue of 254.5
  // stays 254.5 but packs as 0xFE. The positional form already cuts 255.9 to 255, and a nan
  // becomes 0.
  const Case cases[] = {
      {make_line("trunk", {{22, "0"}, {23, "0"}, {24, "3.3e17"}}), 0, 0, 255, 0xFF0000},
      {make_line("box", {{22, "-1e300"}, {23, "256"}, {24, "nan"}}), 0, 255, 0, 0x00FF00},
      {make_line("box", {{22, "255.9"}, {23, "-0.5"}, {24, "1e300"}}), 255, 0, 255, 0xFF00FF},
      // Past the range of a double: no number, 0.
      {make_line("box", {{22, "255.9"}, {23, "-0.5"}, {24, "1e400"}}), 255, 0, 0, 0x0000FF},
      {"box\tred=300\tgreen=-4\tblue=254.5", 255, 0, 254.5, 0xFE00FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    COBJECTA r(nullptr, nullptr, nullptr);
    r.ParseLine(c.line.c_str());
    EXPECT_EQ(r.colour.red, c.red);
    EXPECT_EQ(r.colour.green, c.green);
    EXPECT_EQ(r.colour.blue, c.blue);
    EXPECT_EQ(r.colour.rgb, c.rgb);
    const std::string written = scene_test::write_back(r, c.line);
    // A fresh record reads the written line, so a column lost in writing can't be hidden by a
    // value left from the first reading.
    COBJECTA again(nullptr, nullptr, nullptr);
    EXPECT_EQ(scene_test::write_back(again, written), written);
    EXPECT_EQ(again.colour.rgb, c.rgb);
  }
}

// A trunk or refer line without a color key keeps the colour 0, while an item gets white. In
// #102030 the red comes first, but it is packed lowest, which gives 0x302010.
TEST(LineParser, KeyValueTrunkLinesHaveNoColourOfTheirOwn) {
  COBJECTA trunk(nullptr, nullptr, nullptr);
  trunk.ParseLine("trunk,name=A");
  EXPECT_EQ(trunk.kind, kObjectTrunk);
  EXPECT_STREQ(trunk.name, "A");
  EXPECT_EQ(trunk.colour.rgb, 0);
  EXPECT_EQ(trunk.colour.red, 0);
  trunk.ParseLine("refer\tname=B\tcolor=#102030");
  EXPECT_EQ(trunk.colour.rgb, 0x302010);
  COBJECTA item(nullptr, nullptr, nullptr);
  item.ParseLine("ball,name=C");
  EXPECT_EQ(item.colour.rgb, 0xFFFFFF);
}

TEST(LineParser, KeyValuePasteValueIsReadForTheKindTheLineEndsWith) {
  // An "object" key after the paste key changes what the entries mean: read
  // for the earlier kind, the list wrote entries that read back otherwise,
  // and the next write swapped them.
  const struct {
    const char* line;
    int kind;
    int read_entries;
    const char* unread;
  } cases[] = {{"pu\tputup=A;;.b|A;1\tobject", kObjectBox, 1, "A;;.b|"},
               {"box\tpaste=A;;.b\tobject=putref", kObjectPutref, 1, nullptr},
               {"box\tpetan=type;t\tobject=trunk", kObjectTrunk, 0, nullptr}};
  // In the first row the "object" key has no value, which turns the pu line into a box; for a box
  // "A;;.b" is not a readable entry and is kept as unread text, and "A;1" is the one entry read.
  // The second row ends as a putref, for which the same "A;;.b" does count as an entry. In the
  // third the trunk takes the text as its type, so no paste is left.
  for (const auto& c : cases) {
    COBJECTA r(nullptr, nullptr, nullptr);
    r.ParseLine(c.line);
    EXPECT_EQ(r.kind, c.kind) << c.line;
    EXPECT_EQ(r.paste_count, c.read_entries) << c.line;
    EXPECT_STREQ(r.unread_paste, c.unread) << c.line;
    const std::string first = scene_test::write_back(r, c.line);
    EXPECT_EQ(scene_test::write_back(r, first), first) << c.line;
  }
  COBJECTA trunk(nullptr, nullptr, nullptr);
  trunk.ParseLine("box\tpetan=type;t\tobject=trunk");
  EXPECT_STREQ(trunk.type, "t");
}

// Once a line holds an unquoted TAB, a comma is part of the value. That lets color=255,0,0 stay
// whole, but in "dx=1,dy=2" the number is read up to the comma and dy is never set.
TEST(LineParser, KeyValueFieldsSplitAtTabsBeforeCommas) {
  COBJECTA r(nullptr, nullptr, nullptr);
  r.ParseLine("box\tcolor=255,0,0\tdx=1,dy=2\tdz=3");
  EXPECT_EQ(r.colour.rgb, 0x0000FF);
  EXPECT_EQ(r.position[0], 1);
  EXPECT_EQ(r.position[1], 0);
  // Cut at commas, a colour has to be written without them, as #00FF00 here or as 0.0.255 further
  // down. An empty thick= leaves the thickness switched off.
  r.ParseLine("box,color=#00FF00,dy=2,name=a b,Trans=0.5,thick=,shadow=1");
  EXPECT_EQ(r.colour.rgb, 0x00FF00);
  EXPECT_EQ(r.position[1], 2);
  EXPECT_STREQ(r.name, "a b");
  EXPECT_EQ(r.colour.trans, 0.5);
  EXPECT_EQ(r.thickness_switch, 0);
  EXPECT_EQ(r.shadow, 1);
  EXPECT_EQ(r.hit_setting, 0);
  r.ParseLine("box,color=0.0.255");
  EXPECT_EQ(r.colour.rgb, 0xFF0000);
  // A TAB anywhere makes TABs the only separators, up to the last field.
  r.ParseLine("box\tcolor=255,0,0");
  EXPECT_EQ(r.colour.rgb, 0x0000FF);
  r.ParseLine("box\tdx=1,dy=2");
  EXPECT_EQ(r.position[0], 1);
  EXPECT_EQ(r.position[1], 0);
  r.ParseLine("box,dx=1,dy=2\tcolor=#00FF00");
  EXPECT_EQ(r.kind, kObjectBox);
  EXPECT_EQ(r.position[0], 0);  // the kind word field is "box,dx=1,dy=2"
  EXPECT_EQ(r.colour.rgb, 0x00FF00);
  r.ParseLine("box\tcolor=0.0.255");
  EXPECT_EQ(r.colour.rgb, 0xFF0000);
  // A quoted TAB is no separator: the line is cut at commas.
  r.ParseLine("box,name=\"a\tb\",dy=2");
  EXPECT_STREQ(r.name, "a\tb");
  EXPECT_EQ(r.position[1], 2);
}

// The result is the column the key belongs to, with 0 for the kind. The angles share columns with
// the domes and have numbers of their own, 55 and 56. A result of -1 doesn't mean that nothing was
// set: color spans three columns and returns -1, yet its value is stored.
TEST(LineParser, SetKeyValueResults) {
  COBJECTA r(nullptr, nullptr, nullptr);
  const struct {
    const char* key;
    const char* value;
    int result;
  } cases[] = {{"object", "ball", 0}, {"dx", "1", 1},        {"orz", "1", 12},
               {"h", "3", 15},        {"wtop", "1", 16},     {"dtop", "1;2;3;4", 17},
               {"div", "2", 18},      {"domebtm", "1", 19},  {"dometop", "1", 20},
               {"topangle", "5", 55}, {"btmangle", "6", 56}, {"dispmode", "3", 21},
               {"blue", "9", 24},     {"specular", "1", 27}, {"transparency", "1", 28},
               {"me", "x", 29},       {"ani", "y", 30},      {"fix", "A;1", 32},
               {"poldat", "p", 33},   {"limit", "l", 34},    {"action", "m", 35},
               {"camera", "4", 36},   {"comment", "c", 37},  {"thick", "1;2", 38},
               {"shadow", "0;1", 39}, {"color", "#010203", -1}, {"tra", "1", -1},
               {"unknown", "1", -1}};
  // The keys are applied to one record in table order, so the color key near the end replaces the
  // blue of 9 set before it.
  for (const auto& c : cases) EXPECT_EQ(r.SetKeyValue(c.key, c.value), c.result) << c.key;
  EXPECT_EQ(r.kind, kObjectBall);
  // The first number of "1;2;3;4" is the size itself and the other three are the extras, so the
  // last extra is 4.
  EXPECT_EQ(r.dtop_extras[2], 4);
  EXPECT_EQ(r.thickness[1], 2);
  EXPECT_EQ(r.hit_setting, 1);
  EXPECT_EQ(r.colour.rgb, 0x030201);
  EXPECT_STREQ(r.elder_name, "y");
}

// The result is 1 for a word that was recognised and 0 for one that wasn't.
struct KindCase {
  const char* word;
  int kind;
  int result;
};

class KindWords : public testing::TestWithParam<KindCase> {};

// An unknown word still leaves kind 2, the same as "b" gives, so the kind alone can't show whether
// the word was known.
TEST_P(KindWords, Table) {
  COBJECTA r(nullptr, nullptr, nullptr);
  EXPECT_EQ(r.SetTypeFromWord(GetParam().word), GetParam().result);
  EXPECT_EQ(r.kind, GetParam().kind);
}

// Case is ignored, and short forms are enough, but longer words are tried before their first
// letter: "hp" is 8 where "h" is 4, and "ba" is 3 where "b" is 2. The number at the end matters as
// well: "pose2" is 22, while "pose3" falls back to the 7 of "p", and "stage3" to the 5 of "s".
INSTANTIATE_TEST_SUITE_P(
    Words, KindWords,
    testing::Values(KindCase{"ba", 3, 1}, KindCase{"b", 2, 1}, KindCase{"c", 6, 1},
                    KindCase{"d", 10, 1}, KindCase{"hp", 8, 1}, KindCase{"h", 4, 1},
                    KindCase{"k", 11, 1}, KindCase{"pose2", 22, 1}, KindCase{"POSE", 22, 1},
                    KindCase{"pu", 21, 1}, KindCase{"p", 7, 1}, KindCase{"pose3", 7, 1},
                    KindCase{"refer", 1, 1}, KindCase{"Trunk", 1, 1}, KindCase{"t", 1, 1},
                    KindCase{"stage", 23, 1}, KindCase{"stage2", 23, 1},
                    KindCase{"stage3", 5, 1}, KindCase{"s", 5, 1}, KindCase{"z", 9, 1},
                    KindCase{"x", 2, 0}, KindCase{"", 2, 0}, KindCase{"BAll", 3, 1},
                    KindCase{"pU", 21, 1}, KindCase{"Stage2", 23, 1}, KindCase{"\x82\x60", 2, 0}));

// On a trunk, column 31 holds named attributes instead of pastes, so the paste count stays 0. A
// name may be in capitals and be followed by ";" or "="; quotes protect the separators inside
// "a|b;c". The #id is kept in domebtm, a field that other kinds use for the dome. Unknown and
// empty entries are passed over.
TEST(LineParser, TrunkAttributeEntries) {
  COBJECTA r(nullptr, nullptr, nullptr);
  r.ParseLine(make_line("trunk", {{31, "#layer;\"a|b;c\"|#TYPE=t|#party;p|#sysf;7|#id;12|"
                                       "#name;n|#sw;1|#other;x||#group;g|#frmode;RE|"}}).c_str());
  EXPECT_EQ(r.kind, kObjectTrunk);
  EXPECT_STREQ(r.layer, "a|b;c");
  EXPECT_STREQ(r.type, "t");
  EXPECT_STREQ(r.party, "p");
  EXPECT_EQ(r.sysf, 7);
  EXPECT_EQ(r.domebtm, 12);
  EXPECT_STREQ(r.name, "n");
  EXPECT_STREQ(r.group, "g");
  EXPECT_STREQ(r.frmode, "RE");
  EXPECT_EQ(r.frefer, nullptr);
  EXPECT_EQ(r.paste_count, 0);
}

// A name between quotes reads trimmed, as stored names always have; one
// the writer marked as written whole (";" right behind its closing quote,
// ending the column) keeps its blanks and TABs, and the columns behind it
// read in place.
TEST(LineParser, NamesBetweenQuotes) {
  struct Case {
    const char* stored;
    const char* name;
  };
  // The mark counts only when the semicolon directly follows the closing quote and ends the
  // column. With an x behind it, or a blank before it, the text is trimmed and the semicolon stays
  // in the name. Doubled quotes inside a marked name read as single ones.
  for (const Case& c : {Case{"\" n9 \"", "n9"}, Case{"\" n9 \";", " n9 "}, Case{"\"\tn9\t\";", "\tn9\t"},
                        Case{"\" n9 \";x", "n9 \";x"}, Case{"\" n9 \" ;", "n9 \" ;"}, Case{"n9 ;", "n9 ;"},
                        Case{"\" say \"\"hi\"\" \";", " say \"hi\" "}}) {
    COBJECTA r(nullptr, nullptr, nullptr);
    r.ParseLine(make_line("box", {{29, c.stored}, {30, c.stored}, {37, "c"}}).c_str());
    EXPECT_STREQ(r.name, c.name) << c.stored;
    EXPECT_STREQ(r.elder_name, c.name) << c.stored;
    EXPECT_STREQ(r.comment, "c") << c.stored;
  }
  // The same marked names in a line cut at commas: 29 commas put the first in column 29, and the
  // second must follow in column 30.
  COBJECTA r(nullptr, nullptr, nullptr);
  r.ParseLine(("box" + std::string(29, ',') + "\" n9 \";,\" up \";").c_str());
  EXPECT_STREQ(r.name, " n9 ");
  EXPECT_STREQ(r.elder_name, " up ");
}

// Columns past 39 are ignored and don't disturb the ones before. The second line stops at column
// 20, and the comment and shadow of the first must be gone after it.
TEST(LineParser, ColumnCounts) {
  COBJECTA r(nullptr, nullptr, nullptr);
  std::string line = make_line("box", {{37, "c"}, {39, "1;1"}});
  for (int i = 40; i < 45; ++i) line += "\t" + std::to_string(i);
  r.ParseLine(line.c_str());
  EXPECT_STREQ(r.comment, "c");
  EXPECT_EQ(r.shadow, 1);
  r.ParseLine("box,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20");
  EXPECT_EQ(r.dometop, 20);
  EXPECT_EQ(r.dispmode, 0);
  EXPECT_EQ(r.comment, nullptr);
  EXPECT_EQ(r.shadow, 0);
}

// These entries have no kind word; the method called decides the kind. A pose is a name and six
// numbers, where a TAB and commas may be mixed in one line. A stage starts with two numbers,
// stored as trans and specular, and its name goes into the elder name before the same six numbers.
TEST(LineParser, LegacyPoseAndStageEntries) {
  COBJECTA r(nullptr, nullptr, nullptr);
  r.ParsePoseLine("arm\t1,2,3,4,5,6");
  EXPECT_EQ(r.kind, kObjectPose);
  EXPECT_STREQ(r.name, "arm");
  EXPECT_EQ(r.position[2], 3);
  EXPECT_EQ(r.rotation[2], 6);
  r.ParseStageLine("3,1.5,row:a,1,2,3,4,5,6");
  EXPECT_EQ(r.kind, kObjectStage);
  EXPECT_EQ(r.colour.trans, 3);
  EXPECT_EQ(r.colour.specular, 1.5);
  EXPECT_STREQ(r.elder_name, "row:a");
  EXPECT_EQ(r.rotation[0], 4);
  // Names of any length read whole.
  for (const std::size_t length : {254u, 255u, 300u, 5000u}) {
    const std::string name(length, 'n');
    r.ParsePoseLine((name + ",1").c_str());
    EXPECT_EQ(std::string(r.name.get() != nullptr ? r.name.get() : ""), name) << length;
    EXPECT_EQ(r.position[0], 1);
    r.ParseStageLine(("1,2," + name + ",7").c_str());
    EXPECT_EQ(std::string(r.elder_name != nullptr ? r.elder_name : ""), name) << length;
    EXPECT_EQ(r.position[0], 7);
  }
}

}  // namespace
