/*
 * Exercises the two functions that turn a COBJECTA record back into a delimited scene line,
 * format_item_line for single objects and format_trunk_line for a trunk's head record. The usual
 * path is make_line building a sparse line, ParseLine filling a record, a writer producing text,
 * and split_columns picking out a column by its index. Many cases then parse the written line
 * again, because the property at stake is that a line survives reading and writing without
 * drifting. A full line has 40 columns, so an index such as 17 or 38 refers to the same position
 * in input and output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/text/free_swap.h"
#include "scene/lines/field_writer.h"
#include "scene/lines/item_line_writer.h"
#include "scene/lines/trunk_line_writer.h"
#include "scene/record/cobjecta.h"
#include "tests/scene/support/fake_host.h"
#include "tests/scene/support/line_columns.h"
#include "tests/scene/support/line_round_trip.h"

namespace {

using scene_test::make_line;
using scene_test::split_columns;

// The formatter may return null, and building a std::string from null is undefined, so that result
// becomes the visible text "<null>". The text is copied before free_null is called on the buffer,
// which leaves callers nothing to release.
std::string item_line(COBJECTA& r, const std::vector<std::string>& leading = {}) {
  char* text = format_item_line(nullptr, r, leading, "\t");
  std::string line = text != nullptr ? text : "<null>";
  free_null(text);
  return line;
}

// There is no null check here as there is in item_line: the record passed in must be one for which
// the trunk formatter yields a line.
std::string trunk_line(const COBJECTA& r, int id, bool hidden) {
  char* text = format_trunk_line(nullptr, r, {}, "\t", id, hidden);
  std::string line = text;
  free_null(text);
  return line;
}

// Fills a single column of a "box" line, so whatever comes back in that column stems from the
// given value and the record's defaults. The column must be below 40, since the result is indexed
// without a bounds check.
std::string column_after_round_trip(int column, const std::string& value) {
  COBJECTA r(nullptr, nullptr, nullptr);
  r.ParseLine(make_line("box", {{column, value}}).c_str());
  return split_columns(item_line(r))[static_cast<std::size_t>(column)];
}

// A group column drops trailing members that are zero: "5;0;0;0;0" becomes "5", but "5;0;0;0;1"
// keeps its inner zeros because the last member needs its place. Column 38 leaves out a second
// member equal to the first, and column 39 writes "0;0" even from empty input. Column 21 passes
// through the display mode codec, where 4 encodes as 0. Plain numbers carry 15 significant digits,
// hence 123456789012346000.
TEST(ItemLineWriter, GroupColumnsWriteTheirMembersOnlyWhenNeeded) {
  const struct {
    int column;
    const char* in;
    const char* out;
  } cases[] = {{17, "d30;5;d12;7", "d30;5;d12;7"}, {17, "30", "30"}, {17, "D30", "d30"},
               {17, "30;0;d0;0", "30"},             {16, "5;0;0;0;0", "5"},
               {16, "5;0;0;0;1", "5;0;0;0;1"},      {19, "2;0", "2"},
               {19, "2;45", "2;45"},                {20, "0;1.5", "0;1.5"},
               {38, "2", "2"},                      {38, "2;2", "2"},
               {38, "2;3", "2;3"},                  {38, "", ""},
               {39, "", "0;0"},                     {36, "5;0", "5"},
               {32, "", ""},                        {21, "6.3", "6.3"},
               {21, "4", "0"},                      {3, "1e-120", "1e-120"},
               {3, "0.1", "0.1"},                   {3, "123456789012345678", "123456789012346000"}};
  for (const auto& c : cases) EXPECT_EQ(column_after_round_trip(c.column, c.in), c.out) << c.in;
}

// Guards against a fixed-size number buffer or a clamped exponent: the values take over a hundred
// digits when written out, and the parser has to accept that length again.
TEST(ItemLineWriter, HugeNumbersReadBackAsWritten) {
  COBJECTA r(nullptr, nullptr, nullptr);
  r.kind = kObjectBox;
  r.position[0] = 1.5e120;  // written in full decimal form, 128 bytes
  r.rotation[0] = -3e300;
  r.camera_flags = 1;
  r.camera_distance = 7e200;
  const std::string line = item_line(r);
  COBJECTA back(nullptr, nullptr, nullptr);
  back.ParseLine(line.c_str());
  // Exact comparison is intended. A near check scaled to such magnitudes could hide digits lost in
  // writing.
  EXPECT_EQ(back.position[0], 1.5e120);
  EXPECT_EQ(back.rotation[0], -3e300);
  EXPECT_EQ(back.camera_distance, 7e200);
}

// "%lf" gives these "0.000000", which reads back as 0: a transparency or
// camera distance of 0 is then left out, so the next write differed.
TEST(LineWriters, TinyValuesReadBackAsThemselves) {
  // The inputs are already in the form the writer uses, so the column must come back character for
  // character. Here -5e-324 is the smallest magnitude a double can hold, and column 36 pairs the
  // camera flags with the distance, as in "16;2.5e-200".
  const struct {
    const char* kind;
    int column;
    const char* in;
  } cases[] = {{"trunk", 28, "5e-104"},  {"box", 28, "1e-100"}, {"trunk", 36, "1;5e-104"},
               {"box", 36, "16;2.5e-200"}, {"box", 3, "-5e-324"}, {"trunk", 1, "-3e-150"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.in);
    COBJECTA record(nullptr, nullptr, nullptr);
    const std::string first = scene_test::write_back(record, make_line(c.kind, {{c.column, c.in}}));
    EXPECT_EQ(split_columns(first)[static_cast<std::size_t>(c.column)], c.in);
    // The second pass reuses the same record, so it also shows that nothing left from the first
    // pass alters the result.
    EXPECT_EQ(scene_test::write_back(record, first), first);
  }
}

// The "d" before the first and third members is stored as a flag apart from the number.
// "d30;5;d12;7" therefore gives dtop 30 and the extras 5, 12 and 7, with both marks set to 1.
TEST(ItemLineWriter, DtopMarksAreRead) {
  COBJECTA r(nullptr, nullptr, nullptr);
  r.ParseLine(make_line("box", {{17, "d30;5;d12;7"}}).c_str());
  EXPECT_EQ(r.dtop_mark, 1);
  EXPECT_EQ(r.third_dtop_mark, 1);
  EXPECT_EQ(r.dtop, 30);
  EXPECT_EQ(r.dtop_extras[0], 5);
  EXPECT_EQ(r.dtop_extras[1], 12);
  EXPECT_EQ(r.dtop_extras[2], 7);
}

// Sets the fields directly instead of parsing, so the shortening of equal members is shown to be
// the writer's work: 2 and 2 give "2", while 2 and 3 give "2;3".
TEST(ItemLineWriter, ThicknessFromTheRecord) {
  COBJECTA r(nullptr, nullptr, nullptr);
  r.kind = kObjectBox;
  r.thickness_switch = 1;
  r.thickness[0] = r.thickness[1] = 2;
  EXPECT_EQ(split_columns(item_line(r))[38], "2");
  r.thickness[1] = 3;
  EXPECT_EQ(split_columns(item_line(r))[38], "2;3");
}

// The record is left as constructed, without a kind, and the formatter answers null. The target
// has to come from malloc because the formatter takes it over, and the test must not free it
// again.
TEST(ItemLineWriter, KindZeroWritesNothingAndFreesTheTarget) {
  COBJECTA r(nullptr, nullptr, nullptr);
  char* target = static_cast<char*>(std::malloc(8));
  EXPECT_EQ(format_item_line(target, r, {}, "\t"), nullptr);
}

// Each leading line is written before the object line and ended with CRLF. The record is read from
// the short keyword "cyl" yet written as "cylinder" with this host attached. Searching backwards
// from position 0 makes rfind a prefix test, so the columns after the third are left open. The
// last part shows that a comma separator yields 40 columns too.
TEST(ItemLineWriter, LeadingLinesAndTheHostsKeyword) {
  scene_test::FakeHost host;
  COBJECTA r(nullptr, &host, nullptr);
  r.ParseLine("cyl,1");
  const std::string line = item_line(r, {"; note", "x"});
  EXPECT_EQ(line.rfind("; note\r\nx\r\ncylinder\t1\t0\t", 0), 0u) << line;
  char* text = format_item_line(nullptr, r, {}, ",");
  EXPECT_EQ(split_columns(text, ',').size(), 40u);
  free_null(text);
}

// The same text goes into name and comment, while elder_name and shadow act as sentinels: a
// separator or quote leaking out of a text would shift or swallow them. Quotes, tabs and commas
// must survive unchanged. Line breaks cannot, as they would end the line, so CR and LF each become
// one blank and "l1\r\nl2" reads back with two.
TEST(ItemLineWriter, TextsReadBackInTheirOwnColumns) {
  const struct {
    const char* name;
    const char* read_back;
  } cases[] = {{"a,b", "a,b"},   {"x\ty", "x\ty"},  {"a\"b", "a\"b"},    {"\"ab\"", "\"ab\""},
               {"a\"b\"c", "a\"b\"c"}, {"a\"b,c\"", "a\"b,c\""}, {"\"", "\""}, {" a\"b ", " a\"b "},
               {"dir\\\"", "dir\\\""}, {"l1\r\nl2", "l1  l2"},
               {"plain", "plain"}, {"x|y;z", "x|y;z"}};
  for (const auto& c : cases) {
    COBJECTA r(nullptr, nullptr, nullptr);
    r.kind = kObjectBox;
    r.name.Set(c.name);
    r.elder_name = strdup("elder");
    r.comment = strdup(c.name);
    r.shadow = 1;
    // The counter is shared by all writes, so the test compares it with a value taken just before.
    // It has to grow exactly when a text comes back changed.
    const long long blanked = blanked_field_bytes();
    const std::string line = item_line(r);
    EXPECT_EQ(split_columns(line).size(), 40u) << line;
    COBJECTA back(nullptr, nullptr, nullptr);
    back.ParseLine(line.c_str());
    EXPECT_STREQ(back.name, c.read_back) << line;
    EXPECT_STREQ(back.elder_name, "elder") << line;
    EXPECT_STREQ(back.comment, c.read_back) << line;
    EXPECT_EQ(back.shadow, 1) << line;
    const bool changed = std::string(c.name) != c.read_back;
    EXPECT_EQ(blanked_field_bytes() > blanked, changed) << c.name;
  }
}

TEST(ItemLineWriter, AbsentTextsStayNullAndWriteAsEmptyColumns) {
  // Empty text columns leave the record's texts null (no heap block each);
  // the line written from it is the one a record holding "" writes.
  const std::string line =
      "box\t1\t2\t3\t0\t0\t0\t0\t0\t0\t0\t0\t0\t200\t150\t100\t\t\t\t\t\t1\t200\t180\t150";
  for (const char* separator : {"\t", ","}) {
    std::string text = line;
    if (*separator == ',') std::replace(text.begin(), text.end(), '\t', ',');
    COBJECTA r(nullptr, nullptr, nullptr);
    r.ParseLine(text.c_str());
    // The element type is spelled out because name is a class type that converts to const char*
    // while the others are plain pointers, and a bare braced list could not deduce a common type.
    for (const char* field : std::initializer_list<const char*>{r.name, r.elder_name, r.poldat, r.limit, r.action,
                                                                r.comment})
      EXPECT_EQ(field, nullptr) << text;
    COBJECTA empty(nullptr, nullptr, nullptr);
    // Copying first makes the two records differ in their texts alone, so a difference between the
    // written lines can come from nothing but null versus "".
    empty.CopyFrom(&r);
    empty.name.Set("");
    for (char** field : {&empty.elder_name, &empty.poldat, &empty.limit, &empty.action, &empty.comment})
      *field = strdup("");
    EXPECT_EQ(item_line(r), item_line(empty)) << text;
    COBJECTA back(nullptr, nullptr, nullptr);
    back.ParseLine(item_line(r).c_str());
    EXPECT_EQ(item_line(back), item_line(r));
  }
}

// Bytes above 0x7F, semicolons, "|" and brackets do not clash with the tab between columns, so
// these texts must come out without added quotes or blanks.
TEST(ItemLineWriter, PlainTextsAreWrittenAsTheyStand) {
  COBJECTA r(nullptr, nullptr, nullptr);
  r.ParseLine(make_line("box", {{29, "\x83\x68\x83\x41"}, {33, "0;0;10;0"}, {35, "m1|h;[web=x]"}}).c_str());
  const auto columns = split_columns(item_line(r));
  EXPECT_EQ(columns[29], "\x83\x68\x83\x41");
  EXPECT_EQ(columns[33], "0;0;10;0");
  EXPECT_EQ(columns[35], "m1|h;[web=x]");
}

TEST(TrunkLineWriter, ColumnsFromTheHeadRecordAndTheTrunk) {
  COBJECTA head(nullptr, nullptr, nullptr);
  // Fills columns a trunk line keeps as well as ones it must leave out. Columns 16, 21, 33, 35 and
  // 38 hold values here and are expected to be empty below.
  head.ParseLine(make_line("trunk", {{1, "10"}, {16, "5"}, {19, "77"}, {20, "1"}, {21, "3"},
                                     {22, "0"}, {28, "0.5"}, {29, "house"}, {30, "floor"},
                                     {32, "A;1"}, {33, "pd"}, {34, "lim"}, {35, "m"},
                                     {36, "16"}, {37, "c"}, {38, "3"}, {39, "2;0"}}).c_str());
  const auto columns = split_columns(trunk_line(head, 4, false));
  ASSERT_EQ(columns.size(), 40u);
  EXPECT_EQ(columns[0], "trunk");
  EXPECT_EQ(columns[1], "10");
  EXPECT_EQ(columns[16], "");
  EXPECT_EQ(columns[19], "4");  // the trunk's own #id, not the head's 77
  // The head's own column 20 holds "1", but the written value follows the hidden argument. The
  // call with hidden set to true further down gives "1".
  EXPECT_EQ(columns[20], "0");
  EXPECT_EQ(columns[21], "");
  EXPECT_EQ(columns[22], "");  // black writes no colour
  EXPECT_EQ(columns[28], "0.5");
  EXPECT_EQ(columns[29], "house");
  EXPECT_EQ(columns[30], "floor");
  EXPECT_EQ(columns[31], "");
  // The writer may append further members after "A;1", so the comparison stops at three
  // characters.
  EXPECT_EQ(columns[32].substr(0, 3), "A;1");
  EXPECT_EQ(columns[33], "");
  EXPECT_EQ(columns[34], "lim");
  EXPECT_EQ(columns[35], "");
  EXPECT_EQ(columns[36], "16");
  EXPECT_EQ(columns[37], "c");
  EXPECT_EQ(columns[38], "");
  EXPECT_EQ(columns[39], "2;0");
  EXPECT_EQ(split_columns(trunk_line(head, 0, true))[20], "1");
  // An empty colour column has to read back as black, otherwise leaving it out would change the
  // record.
  COBJECTA back(nullptr, nullptr, nullptr);
  back.ParseLine(trunk_line(head, 4, false).c_str());
  EXPECT_EQ(back.colour.rgb, 0);
}

// Fields are assigned directly, so the packed value and the red component are kept in step by
// hand. Once the colour is not black, the zero component in column 23 is written too, while the
// zero transparency in column 28 stays empty.
TEST(TrunkLineWriter, ColourOnlyWhenNotBlack) {
  COBJECTA head(nullptr, nullptr, nullptr);
  head.kind = kObjectTrunk;
  head.colour.rgb = 1;
  head.colour.red = 1;
  const auto columns = split_columns(trunk_line(head, 1, false));
  EXPECT_EQ(columns[22], "1");
  EXPECT_EQ(columns[23], "0");
  EXPECT_EQ(columns[28], "");
}

// The trunk pointer is the address of a local int: it provides a non-null identity and must not be
// dereferenced. Setting frefer turns the keyword into "refer" although the kind is a trunk.
// Entries follow the writer's fixed order, not the order of assignment; texts are quoted with
// inner quotes doubled, so g"q becomes "g""q", and the number sysf stands bare.
TEST(TrunkLineWriter, AttributeEntriesInOrderAndQuoted) {
  scene_test::FakeHost host;
  int trunk_tag = 0;
  auto* trunk = reinterpret_cast<XTrunk*>(&trunk_tag);
  COBJECTA head(nullptr, &host, trunk);
  head.kind = kObjectTrunk;
  head.frefer = strdup("C:\\models\\parts\\a.fig");
  head.frmode = strdup("E");
  head.group = strdup("g\"q");
  head.sysf = 3;
  head.party = strdup("p;1");
  head.type = strdup("t");
  head.layer = strdup("L|1");
  const std::string line = trunk_line(head, 2, false);
  const auto columns = split_columns(line);
  EXPECT_EQ(columns[0], "refer");
  EXPECT_EQ(columns[31],
            "R;;\"parts\\a.fig\"|#layer;\"L|1\"|#type;\"t\"|#party;\"p;1\"|#sysf;3|"
            "#group;\"g\"\"q\";|#frmode;\"E\"|");
  COBJECTA back(nullptr, &host, trunk);
  back.ParseLine(line.c_str());
  EXPECT_STREQ(back.frefer, "C:\\models\\parts\\a.fig");
  EXPECT_STREQ(back.layer, "L|1");
  EXPECT_STREQ(back.party, "p;1");
  EXPECT_STREQ(back.group, "g\"q");
  EXPECT_EQ(back.sysf, 3);
  // With relative paths switched off the full path is written. The 27 characters compared are
  // "R;;", the quoted path of 23 and the closing "|".
  host.relative_path_mode = 0;
  EXPECT_EQ(split_columns(trunk_line(head, 2, false))[31].substr(0, 27),
            "R;;\"C:\\models\\parts\\a.fig\"|");
}

// Relative paths resolve against the fake host's C:\models folder, so ".." leads to C:\parts, and
// doubled backslashes shrink to one. The last line shows that attributes after "paste=" are
// accepted with or without the leading "#".
TEST(TrunkLineWriter, ReferPathsAreMadeAbsoluteAndCollapsed) {
  scene_test::FakeHost host;
  int trunk_tag = 0;
  auto* trunk = reinterpret_cast<XTrunk*>(&trunk_tag);
  COBJECTA head(nullptr, &host, trunk);
  head.ParseLine(make_line("refer", {{31, "R;x;..\\\\parts\\\\b.fig|"}}).c_str());
  EXPECT_STREQ(head.frefer, "C:\\parts\\b.fig");
  head.ParseLine(make_line("refer", {{31, "#frefer;sub\\c.fig|"}}).c_str());
  EXPECT_STREQ(head.frefer, "C:\\models\\sub\\c.fig");
  head.ParseLine("trunk\tpaste=layer;L1|#frefer;d.fig|sysf;4");
  EXPECT_STREQ(head.layer, "L1");
  EXPECT_STREQ(head.frefer, "C:\\models\\d.fig");
  EXPECT_EQ(head.sysf, 4);
}

}  // namespace
