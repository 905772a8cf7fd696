/*
 * Checks how a trunk keeps its attributes: input through SetAttribute and the Put calls, reading,
 * table edits, copying, sorting and row storage. Names starting with # that are system keys go to
 * fields of the trunk or its head record, while other names become rows found without regard to
 * case. Most tests share a fixture with one trunk, and the fake host's modified list shows which
 * calls counted as edits. The name index is also compared with a plain search, and copying is
 * timed for linear growth.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/text/heap_string.h"
#include "scene/tree/system_keys.h"
#include "tests/support/growth_time.h"
#include "tests/scene/tree/scene_fixture.h"

namespace {

using scene_test::SceneFixture;

class AttributeLedger : public ::testing::Test {
 protected:
  // The members are set up before this body runs, so anything reported while the trunk was made is
  // dropped and a test starts with an empty list.
  AttributeLedger() { s.host.modified.clear(); }

  // Returns the text even when the attribute is missing; only the code tells a stored \"-\" from
  // the one given for an unknown name.
  std::string Get(const char* name, int* code = nullptr) {
    char buffer[256];
    const int c = t->GetAttribute(name, buffer, sizeof buffer);
    if (code != nullptr) *code = c;
    return buffer;
  }
  // Null when no row has the name. The pointer leads into the trunk's rows, so fetch it again
  // after a change.
  const AttributeRow* Row(const char* name) {
    const int i = t->attributes.Find(name);
    return i >= 0 ? &t->attributes.at(i) : nullptr;
  }

  // Must stay above t, whose initialiser uses it.
  SceneFixture s;
  XTrunk* t = s.NewTrunk("t");
};

TEST_F(AttributeLedger, InputRules) {
  struct Case {
    const char* before_value;  // price before the input, null for none
    const char* name;
    const char* value;
    const char* formula;
    bool present;
    const char* want_value;
    const char* want_formula;
  };
  // The cases fix the input notation. A name ending in .unit writes the formula column, #= as
  // value keeps what is there, and #del in either case removes the row. A leading apostrophe stays
  // in the value but is taken off the formula. With no row yet, #= and an empty formula create
  // nothing.
  const Case cases[] = {
      {nullptr, "price.unit", "yen", "", true, "", "yen"},
      {"100", "price.unit", "yen", "", true, "100", "yen"},
      {"100", "PRICE", "#DEL", "", false, "", ""},
      {"100", "price", "#=", "kg", true, "100", "kg"},
      {"100", "price", "200", "", true, "200", "f0"},   // an empty formula never clears
      {"100", "price", "200", "#=x", true, "200", "f0"},
      {nullptr, "price", "'=sum;;cost", "'=sum;;cost", true, "'=sum;;cost", "=sum;;cost"},
      {nullptr, "price", "#=", "#=", true, "", "#="},
      {nullptr, "price", "#=", "", false, "", ""},
      {nullptr, "price", "#del", "f", false, "", ""},
      {nullptr, "", "1", "f", false, "", ""},
      {nullptr, ".unit", "yen", "", true, "yen", ""},  // not longer than 5 bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = " + c.value);
    t->ClearAttributes();
    if (c.before_value != nullptr) t->PutAttribute("price", c.before_value, "f0", 1);
    s.host.modified.clear();
    t->SetAttribute(c.name, c.value, c.formula);
    // \".unit\" alone has no name before the suffix, so it is stored as an ordinary attribute
    // under that very name.
    const char* name = std::string(c.name) == ".unit" ? ".unit" : "price";
    const AttributeRow* row = Row(name);
    ASSERT_EQ(row != nullptr, c.present);
    if (row == nullptr) continue;
    EXPECT_EQ(row->value, c.want_value);
    EXPECT_EQ(row->formula, c.want_formula);
    // Only a newly appended row marks the trunk.
    EXPECT_EQ(s.host.modified.size(), c.before_value == nullptr ? 1u : 0u);
  }
}

TEST_F(AttributeLedger, SystemKeysTakeInputDeletesAndKeeps) {
  t->SetAttribute("#type", "door", "ignored");
  EXPECT_STREQ(t->head_record().type, "door");
  t->SetAttribute("#TYPE", "#=", "");
  EXPECT_STREQ(t->head_record().type, "door");
  t->SetAttribute("#type", "#del", "");
  EXPECT_EQ(t->head_record().type, nullptr);
  // Leading digits are read and the rest ignored, so \"42abc\" gives 42. A number too large for an
  // int, as for #sysf below, stops at 2147483647.
  t->SetAttribute("#id", "42abc", "");
  EXPECT_EQ(t->id, 42);
  t->SetAttribute("#id", "#del", "");
  EXPECT_EQ(t->id, 0);
  t->SetAttribute("#sysf", "99999999999999999999", "");
  EXPECT_EQ(t->head_record().sysf, 2147483647);
  // A relative path is joined to the trunk's folder and stored in full.
  t->SetAttribute("#frefer", "sub\\a.fig", "");
  EXPECT_STREQ(t->head_record().frefer, "C:\\models\\sub\\a.fig");
  EXPECT_EQ(t->attributes.count(), 0);
  EXPECT_TRUE(s.host.modified.empty());
}

TEST_F(AttributeLedger, ReadingValues) {
  t->id = 7;
  int code = 0;
  EXPECT_EQ(Get("#ID", &code), "7");
  // The code is -1 for a system key, even an empty one, -99 for an unknown name, and otherwise the
  // row's index.
  EXPECT_EQ(code, -1);
  EXPECT_EQ(Get("#name", &code), "t");
  EXPECT_EQ(Get("#party", &code), "");
  EXPECT_EQ(code, -1);
  EXPECT_EQ(Get("nothing", &code), "-");
  EXPECT_EQ(code, -99);
  t->PutAttribute("a", "x", "", 1);
  t->PutAttribute("Cost", "abcdef", "", 1);
  EXPECT_EQ(Get("cost", &code), "abcdef");
  EXPECT_EQ(code, 1);
  char small[4];
  // Four bytes hold three characters and the terminator.
  EXPECT_EQ(t->GetAttribute("cost", small, sizeof small), 1);
  EXPECT_STREQ(small, "abc");

  EXPECT_STREQ(t->GetAttributeText("#Id"), "7");
  EXPECT_STREQ(t->GetAttributeText("#group"), "");
  EXPECT_STREQ(t->GetAttributeText("COST"), "abcdef");
  EXPECT_EQ(t->GetAttributeText("nothing"), nullptr);

  // #id compares as a number, so \"007\" equals 7; an ordinary value compares as text without
  // regard to case. A missing attribute equals nothing, not even the \"-\" that reading it gives.
  EXPECT_EQ(t->AttributeEquals("#id", "007"), 1);
  EXPECT_EQ(t->AttributeEquals("#id", "8"), 0);
  EXPECT_EQ(t->AttributeEquals("cost", "ABCDEF"), 1);
  EXPECT_EQ(t->AttributeEquals("cost", "abcde"), 0);
  EXPECT_EQ(t->AttributeEquals("nothing", "-"), 0);
}

TEST_F(AttributeLedger, PutAndPutIfEmpty) {
  // The last argument allows a new row. With 0 an unknown name is refused with -2 and nothing is
  // marked, while an existing row is still updated, as the call with \"A\" shows.
  EXPECT_EQ(t->PutAttribute("a", "1", "f", 0), -2);
  EXPECT_TRUE(s.host.modified.empty());
  EXPECT_EQ(t->attributes.count(), 0);
  EXPECT_EQ(t->PutAttribute("a", "1", "f", 1), 0);
  EXPECT_EQ(s.host.modified.size(), 1u);
  // Unlike SetAttribute, where an empty formula leaves the old one, a null formula here clears
  // \"f\". The row also takes the new spelling of its name.
  EXPECT_EQ(t->PutAttribute("A", "2", nullptr, 0), 0);
  EXPECT_EQ(Row("a")->name, "A");
  EXPECT_EQ(Row("a")->formula, "");
  s.host.modified.clear();
  EXPECT_EQ(t->PutAttribute("#sw", "1", nullptr, 0), -1);
  EXPECT_EQ(t->sw, 1);
  EXPECT_EQ(s.host.modified.size(), 1u) << "a system key stored is an edit too";

  EXPECT_EQ(t->PutAttributeIfEmpty("a", "3", "g"), 0);
  EXPECT_EQ(Row("a")->value, "2");
  EXPECT_EQ(t->PutAttributeIfEmpty("b", "3", "g"), 1);
  EXPECT_EQ(Row("b")->value, "3");
  EXPECT_EQ(Row("b")->formula, "g");
  // The result is -1 for a system key whether or not it was stored: sw already holds 1 and keeps
  // it, while the unset sysf below takes 5.
  EXPECT_EQ(t->PutAttributeIfEmpty("#sw", "5", nullptr), -1);
  EXPECT_EQ(t->sw, 1);
  EXPECT_EQ(t->PutAttributeIfEmpty("#sysf", "5", nullptr), -1);
  EXPECT_EQ(t->head_record().sysf, 5);
  EXPECT_EQ(t->PutAttributeIfEmpty("#layer", "L", nullptr), -1);
  EXPECT_EQ(t->PutAttributeIfEmpty("#layer", "M", nullptr), -1);
  EXPECT_STREQ(t->head_record().layer, "L");
  EXPECT_EQ(t->attributes.count(), 2);
}

TEST_F(AttributeLedger, TableRowsWrittenBack) {
  t->PutAttribute("a", "1", "", 1);
  t->PutAttribute("b", "2", "", 1);
  t->id = 5;
  // Table indexes count the ten system keys first, so row a is 10 and row b is 11. An empty value
  // leaves #id and #name alone but is stored for #type.
  EXPECT_EQ(t->SetAttributeAt(kKeyId, "", "", ""), 1);
  EXPECT_EQ(t->id, 5);
  EXPECT_EQ(t->SetAttributeAt(kKeyName, "", "", ""), 1);
  EXPECT_STREQ(t->head_record().name, "t");
  t->SetAttributeAt(kKeyType, "", "", "");
  EXPECT_STREQ(t->head_record().type, "");
  t->SetAttributeAt(kKeySw, "", "1", "");
  EXPECT_EQ(t->sw, 1);
  EXPECT_EQ(t->SetAttributeAt(11, "A", "9", ""), 0);  // a is another row's name
  EXPECT_EQ(Row("b")->value, "2");
  EXPECT_EQ(t->SetAttributeAt(11, "B", "9", "u"), 1);
  EXPECT_EQ(Row("b")->value, "9");
  // An empty name erases the row. Only b is left, at table index 10, so index 12 lies past the end
  // and appends, as -1 does.
  EXPECT_EQ(t->SetAttributeAt(10, "", "", ""), 1);
  EXPECT_EQ(t->attributes.count(), 1);
  EXPECT_EQ(t->SetAttributeAt(12, "c", "3", ""), 1);
  EXPECT_EQ(t->SetAttributeAt(-1, "d", "4", ""), 1);
  EXPECT_EQ(t->attributes.count(), 3);
  EXPECT_EQ(t->attributes.at(2).name, "d");
}

// The text a model line held past an attribute's formula belongs to that
// attribute: new values, table edits and copies keep it.
TEST_F(AttributeLedger, TrailingTextStaysWithItsAttribute) {
  t->SetAttribute("a", "1", "f", "x\t[a\x81]");
  t->SetAttribute("b", "#=", "", "y");  // no row is made, so nothing is kept
  ASSERT_NE(Row("a"), nullptr);
  EXPECT_EQ(Row("b"), nullptr);
  t->SetAttribute("A", "2", "g");
  EXPECT_EQ(Row("a")->trailing, "x\t[a\x81]");
  // Calls without a trailing argument leave the text alone, and so does the renaming to a2 below.
  // Only an explicit one, such as \"z\", replaces it.
  t->PutAttribute("a", "3", "", 0);
  t->PutAttributeIfEmpty("a", "", "");
  EXPECT_EQ(t->SetAttributeAt(kSystemKeyCount, "a2", "4", "h"), 1);
  EXPECT_EQ(Row("a2")->value, "4");
  EXPECT_EQ(Row("a2")->trailing, "x\t[a\x81]");
  t->SetAttribute("a2", "5", "", "z");
  EXPECT_EQ(Row("a2")->trailing, "z");

  XTrunk* other = s.NewTrunk("o");
  other->CopyAttributesFrom(t);
  ASSERT_EQ(other->attributes.count(), 1);
  EXPECT_EQ(other->attributes.at(0).value, "5");
  EXPECT_EQ(other->attributes.at(0).trailing, "z");
}

TEST_F(AttributeLedger, TableAndCopyAnchorReferencePaths) {
  t->head_record().frefer = str_set(nullptr, "C:\\models\\sub\\a.fig");
  t->id = 3;
  t->PutAttribute("a", "1", "u", 1);
  // This row appears neither in the table nor in the copy, hence 11 entries: ten system keys and
  // a.
  t->PutAttribute("[img]", "", "[imagearea]", 1);
  s.host.modified.clear();
  char** names = nullptr;
  char** values = nullptr;
  char** formulas = nullptr;
  const int n = t->GetAttributeTable(&names, &values, &formulas);
  ASSERT_EQ(n, 11);
  const char* want_names[] = {"#id", "#type", "#party", "#name", "#frefer", "#frmode", "#sw", "#layer", "#sysf",
                              "#group", "a"};
  for (int i = 0; i < n; ++i) EXPECT_STREQ(names[i], want_names[i]);
  EXPECT_STREQ(values[0], "3");
  EXPECT_STREQ(values[3], "t");
  EXPECT_STREQ(values[4], "sub\\a.fig");
  EXPECT_STREQ(values[10], "1");
  EXPECT_STREQ(formulas[10], "u");
  EXPECT_STREQ(formulas[0], "");
  EXPECT_TRUE(s.host.modified.empty());
  XTrunk::FreeAttributeTable(names, values, formulas, n);

  XTrunk* other = s.NewTrunk("o");
  // The path is shortened against the source trunk's folder and joined to the target's:
  // C:\\models\\sub\\a.fig becomes sub\\a.fig, then D:\\other\\sub\\a.fig.
  s.host.trunk_folders[other] = "D:\\other\\";
  other->PutAttribute("old", "x", "", 1);
  other->CopyAttributesFrom(t);
  EXPECT_EQ(other->id, 3);
  EXPECT_STREQ(other->head_record().name, "t");
  EXPECT_STREQ(other->head_record().frefer, "D:\\other\\sub\\a.fig");
  ASSERT_EQ(other->attributes.count(), 1);
  EXPECT_EQ(other->attributes.at(0).name, "a");
  EXPECT_EQ(other->attributes.at(0).formula, "u");
}

// A copy puts each row in as PutAttribute would: a name met again (ignoring
// the case of letters, but not of a double-byte character's second byte)
// updates its first row, a nameless row is dropped and a system key's name
// sets the key.
TEST_F(AttributeLedger, CopyMatchesRowsByNameAsPutDoes) {
  // Append does no matching by name, so the source can hold duplicates, a nameless row and a
  // system key's name, which SetAttribute and PutAttribute would not leave as rows.
  for (AttributeRow row : {AttributeRow{"a", "1", "f", ""}, AttributeRow{"\x83\x41", "2", "", ""},
                           AttributeRow{"A", "3", "", "tail"}, AttributeRow{"", "4", "", ""},
                           AttributeRow{"\x83\x61", "5", "", ""}, AttributeRow{"#ID", "6", "", ""},
                           AttributeRow{"b", "7", "g", ""}, AttributeRow{"\x83\x41", "8", "h", "end"}})
    t->attributes.Append(row);
  XTrunk* other = s.NewTrunk("o");
  other->PutAttribute("old", "x", "", 1);
  other->CopyAttributesFrom(t);
  struct Want {
    const char* name;
    const char* value;
    const char* formula;
    const char* trailing;
  };
  // Eight rows become four. \"A\" overwrites the first row, whose formula \"f\" becomes empty, and
  // the second 0x83 0x41 overwrites value 2 with 8. 0x83 0x61 stays a row of its own, though 0x41
  // and 0x61 are the two cases of one letter in ASCII.
  const Want want[] = {{"A", "3", "", "tail"}, {"\x83\x41", "8", "h", "end"}, {"\x83\x61", "5", "", ""},
                       {"b", "7", "g", ""}};
  ASSERT_EQ(other->attributes.count(), 4);
  for (int i = 0; i < 4; ++i) {
    const AttributeRow& row = other->attributes.at(i);
    EXPECT_EQ(row.name, want[i].name) << i;
    EXPECT_EQ(row.value, want[i].value) << i;
    EXPECT_EQ(row.formula, want[i].formula) << i;
    EXPECT_EQ(row.trailing, want[i].trailing) << i;
  }
  EXPECT_EQ(other->id, 6);
}

TEST(AttributeCopy, TakesTimeLinearInTheRows) {
  const auto measure = [](int rows) {
    SceneFixture s;
    XTrunk* from = s.NewTrunk("from");
    XTrunk* to = s.NewTrunk("to");
    for (int i = 0; i < rows; ++i) from->attributes.Append({"row" + std::to_string(i), "1", "", ""});
    // Started after the rows are built, so only the copy is timed.
    const test_support::CpuStopwatch stopwatch;
    to->CopyAttributesFrom(from);
    const double seconds = stopwatch.seconds();
    EXPECT_EQ(to->attributes.count(), rows);
    EXPECT_EQ(to->attributes.at(rows - 1).name, "row" + std::to_string(rows - 1));
    return seconds;
  };
  const test_support::GrowthTimes times = test_support::growth_times(measure, 10'000);
  EXPECT_TRUE(times.Linear()) << times;
}

// The rows' name index against a plain search of the rows, over a long run
// of appends, renames, swaps, erasures and clears with names that differ in
// case only (or in a double-byte character's trail byte, which has no case).
TEST(AttributeNameIndex, FindsTheFirstRowASearchFinds) {
  const char* const names[] = {"a", "A", "b", "B", "\x83\x41", "\x83\x61", "", "cost"};
  AttributeRows rows;
  const auto search = [&](const char* name) {
    // Walks from the front, so among equal names the lowest index wins; Find must give the same
    // one.
    for (int i = 0; i < rows.count(); ++i)
      if (str_compare_nocase(rows.at(i).name.c_str(), name) == 0) return i;
    return -1;
  };
  // The fixed seed repeats the same steps in each run, so the step number in a failure message can
  // be reached again.
  std::mt19937 random(86);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int step = 0; step < 4000; ++step) {
    const char* name = names[pick(8)];
    const int n = rows.count();
    // Out of twelve draws four append and three erase, so the rows tend to grow slowly. A clear
    // comes about once in 12 x 20 = 240 steps, some 17 times in the whole run.
    switch (pick(12)) {
      case 0: case 1: case 2: case 3: rows.Append({name, "v", "", ""}); break;
      case 4: case 5: if (n > 0) rows.Set(pick(n), name, "w", "f"); break;
      case 6: case 7: if (n > 0) rows.Swap(pick(n), pick(n)); break;
      case 8: case 9: case 10: if (n > 0) rows.Erase(pick(n)); break;
      default: if (pick(20) == 0) rows.Clear();
    }
    // All eight names are tried after each step, including those no row holds, where both sides
    // must give -1.
    for (const char* probe : names) ASSERT_EQ(rows.Find(probe), search(probe)) << "step " << step << ": " << probe;
  }
}

TEST_F(AttributeLedger, SortKeepsThePlaceholderBehind) {
  for (const char* name : {"b", "#new item", "a"}) t->PutAttribute(name, "1", "", 1);
  // The argument is a row's index and the result is where that row ends up, so a caller can follow
  // a selected row through the sort. \"#new item\" ends at index 1, although # comes before the
  // letters in byte order.
  EXPECT_EQ(t->SortAttributes(0), 2);  // b moved to the end
  std::vector<std::string> names;
  for (int i = 0; i < t->attributes.count(); ++i) names.push_back(t->attributes.at(i).name);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "#new item", "b"}));

  t->ClearAttributes();
  for (const char* name : {"C", "b", "A", "b2"}) t->PutAttribute(name, "1", "", 1);
  t->SortAttributes();
  names.clear();
  for (int i = 0; i < t->attributes.count(); ++i) names.push_back(t->attributes.at(i).name);
  // Case is ignored: by bytes, C would come before b.
  EXPECT_EQ(names, (std::vector<std::string>{"A", "b", "b2", "C"}));
}

TEST_F(AttributeLedger, RowsGrowByTwentyAndGoWhole) {
  for (int i = 0; i < 16; ++i) t->PutAttribute(("r" + std::to_string(i)).c_str(), "1", "", 1);
  EXPECT_EQ(t->attributes.capacity(), 20);
  // Storage grows by 20 once count + 4 reaches the capacity. The sixteenth row saw 15 + 4 = 19 and
  // still fitted in 20.
  t->PutAttribute("r16", "1", "", 1);  // 16 + 4 reached 20
  EXPECT_EQ(t->attributes.capacity(), 40);
  // Returns the number of rows left, 17 - 1. Later rows move up one place, so r4 is now at index
  // 3.
  EXPECT_EQ(t->RemoveAttribute("R3"), 16);
  EXPECT_EQ(t->attributes.Find("r3"), -1);
  EXPECT_EQ(t->attributes.at(3).name, "r4");
  // Indexes outside the rows are ignored, and the count stays at 16.
  t->DeleteAttributeAt(99);
  t->DeleteAttributeAt(-1);
  EXPECT_EQ(t->attributes.count(), 16);
  t->ClearAttributes();
  EXPECT_EQ(t->attributes.count(), 0);
  EXPECT_EQ(t->attributes.capacity(), 0);
}

}  // namespace
