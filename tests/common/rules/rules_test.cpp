/*
 * Checks the small text languages that drive rules: condition expressions, parameter and value
 * words, bracketed action tags, action attributes and fix flags. Most tests run a table of inputs
 * through one parser and compare the fields it fills in. Condition results are copied out of the
 * C-style list into owned strings, so the list can be freed before anything is compared. The last
 * test covers growth and release of action groups and paste items.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/rules/action_group.h"
#include "common/rules/action_tags.h"
#include "common/rules/condition.h"
#include "common/rules/fix_flags.h"
#include "common/rules/paste_item.h"
#include "common/rules/placement_words.h"
#include "common/text/heap_string.h"
#include "common/text/tokenizer.h"

namespace {

struct Cond {
  std::string name, value;
  int op, join;
  bool operator==(const Cond&) const = default;
};

// Names, values, operators and joins sit in parallel arrays, where one index describes one
// condition.
std::vector<Cond> conditions(const CondList& list) {
  std::vector<Cond> out;
  for (int i = 0; i < list.count; ++i) out.push_back({list.names[i], list.values[i], list.ops[i], list.joins[i]});
  return out;
}

// Parses a whole expression in a fresh list.
struct Parsed {
  std::vector<Cond> conds;
  std::string selector;
  int start_trunk, all_match;
};

// The three default ids differ so that start_trunk reveals which one a prefix selected: "-" takes
// trunk, 5, and "-+" takes parent, 3.
Parsed parse(const std::string& text, int trunk = 5, int item = 2, int parent = 3) {
  CondList list;
  cond_list_init(&list);
  cond_parse(&list, text.c_str(), 0, static_cast<int>(text.size()), trunk, item, parent);
  Parsed p{conditions(list), list.text ? list.text : "<null>", list.start_trunk, list.all_match};
  cond_list_free(&list);
  return p;
}

TEST(Conditions, ComparisonForms) {
  struct Case {
    const char* text;
    Cond expected;
  };
  // The operator number depends on the written form: "=" and ".==." give 11, while ".eq." gives 1.
  // Word forms ignore case, and spaces at the outer ends of the expression are dropped.
  const Case cases[] = {
      {"a!=b", {"a", "b", 12, 1}},      {"a=b", {"a", "b", 11, 1}},
      {"a.eq.3", {"a", "3", 1, 1}},     {"a.==.b", {"a", "b", 11, 1}},
      {"h.LT.9", {"h", "9", 16, 1}},    {"w.ge.2", {"w", "2", 3, 1}},
      {" n .ne. 4 ", {"n ", " 4", 2, 1}},  // spaces next to the form are kept
      {"\x83\x41=\x83\x43", {"\x83\x41", "\x83\x43", 11, 1}},
  };
  for (const auto& c : cases) {
    Parsed p = parse(c.text);
    ASSERT_EQ(p.conds.size(), 1u) << c.text;
    EXPECT_EQ(p.conds[0], c.expected) << c.text;
    EXPECT_EQ(p.start_trunk, 0);
  }
}

// The scene's matcher: left to right, and multiplies, or adds.
bool evaluate(const std::vector<Cond>& conds, const std::vector<bool>& matches) {
  // A join of 1 means "and", 0 means "or". The join of the first condition is not used, as nothing
  // stands to its left.
  int r = matches[0];
  for (std::size_t i = 1; i < conds.size(); ++i) r = conds[i].join ? r * matches[i] : r + matches[i];
  return r != 0;
}

TEST(Conditions, JoinsCombineLeftToRight) {
  Parsed p = parse("x.eq.1.or.y.eq.2.and.z.eq.3");
  ASSERT_EQ(p.conds.size(), 3u);
  EXPECT_EQ(p.conds[0], (Cond{"x", "1", 1, 1}));
  EXPECT_EQ(p.conds[1], (Cond{"y", "2", 1, 0}));
  EXPECT_EQ(p.conds[2], (Cond{"z", "3", 1, 1}));
  // Left to right this is (1 + 0) * 0 = 0. If "and" bound tighter, x alone would make it true, so
  // the case tells the two orders apart.
  EXPECT_FALSE(evaluate(p.conds, {true, false, false}));  // (x or y) and z
  EXPECT_TRUE(evaluate(p.conds, {false, true, true}));
}

TEST(Conditions, PrefixesSelectorsAndSpecialForms) {
  Parsed door = parse("-type=door(knob)");
  EXPECT_EQ(door.start_trunk, 5);
  EXPECT_EQ(door.conds, (std::vector<Cond>{{"type", "door", 11, 1}}));
  EXPECT_EQ(door.selector, "knob");
  EXPECT_EQ(parse("-type=door", 0).start_trunk, 0);  // no trunk of the caller
  EXPECT_EQ(parse("-+a=b").start_trunk, 3);

  // A colon introduces the selector just as brackets do, and a semicolon ends the expression, so
  // "rest" is dropped.
  Parsed colon = parse("kind=shelf:board;rest");
  EXPECT_EQ(colon.conds, (std::vector<Cond>{{"kind", "shelf", 11, 1}}));
  EXPECT_EQ(colon.selector, "board");

  // Empty text still yields one blank condition, so the count is not 0; all_match is what marks it
  // as matching everything.
  Parsed empty = parse("");
  EXPECT_EQ(empty.conds, (std::vector<Cond>{{"", "", 0, 0}}));
  EXPECT_EQ(empty.all_match, 1);
  Parsed dash_only = parse("-");
  EXPECT_EQ(dash_only.all_match, 1);

  Parsed top = parse("#TOP");
  EXPECT_EQ(top.conds, (std::vector<Cond>{{"#top", "", 0, 0}}));

  // Without a comparison the whole text becomes the selector. The blank condition has join 1 here,
  // unlike the 0 for empty text.
  Parsed bare = parse("handle");
  EXPECT_EQ(bare.conds, (std::vector<Cond>{{"", "", 0, 1}}));
  EXPECT_EQ(bare.selector, "handle");
}

TEST(Conditions, ListGrowsAndFieldsParseInPlace) {
  CondList list;
  cond_list_init(&list);
  EXPECT_EQ(list.trunk_id, -1);
  EXPECT_EQ(list.start_trunk, -1);
  for (int i = 0; i < 25; ++i) cond_list_add(&list, "n", std::to_string(i).c_str(), 1, 1);
  EXPECT_EQ(list.count, 25);
  // Room is added ten places at a time: 25 entries need 30, where doubling from 10 would have
  // given 40.
  EXPECT_EQ(list.capacity, 30);
  EXPECT_STREQ(list.values[24], "24");
  cond_list_free(&list);
  EXPECT_EQ(list.text, nullptr);

  char line[] = "a=1,b.gt.2\tc";
  const std::string before = line;
  cond_list_init(&list);
  int pos = 0, len = -1;
  // A length of -1 sets no limit. The call reports the field's length, 3, and returns where the
  // next field starts, 4, just past the comma.
  int next = cond_parse_field(&list, line, &pos, &len, 1, 1, 1);
  EXPECT_EQ(next, 4);
  EXPECT_EQ(len, 3);
  EXPECT_EQ(conditions(list), (std::vector<Cond>{{"a", "1", 11, 1}}));
  cond_list_free(&list);
  cond_list_init(&list);
  pos = next;
  len = 4;  // only "b.gt" is offered
  // No field follows within the limit, hence -1. The cut-off ".gt" is not a complete comparison,
  // so "b.gt" is kept as selector text.
  EXPECT_EQ(cond_parse_field(&list, line, &pos, &len, 1, 1, 1), -1);
  EXPECT_EQ(list.text, std::string("b.gt"));
  cond_list_free(&list);
  // Fields are read without writing terminators into the line, so the caller's text stays intact.
  EXPECT_EQ(std::string(line), before);
}

TEST(Rules, PlacementParameterNames) {
  struct Case {
    const char* name;
    int index;
  };
  // Index 0 is the answer for names that are not found. Plain numbers are taken as the index
  // itself, but 45 and -1 fall outside the range and give 0.
  const Case cases[] = {
      {"Dx", 0}, {"dX", 1}, {"45", 0}, {"7", 7}, {"rz", 6}, {"ORZ", 0}, {"oRz", 12},
      {"#Shadow_Jikoku", 44}, {"FW", 41}, {"light", 42}, {"dq", 0}, {"-1", 0}, {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(attr_index_by_name(c.name), c.index) << c.name;
}

TEST(Rules, ValueWords) {
  // The arguments after the text are minimum, maximum and current value. The flag is set to 1 only
  // for "now" and is cleared again by other words.
  int now = -1;
  EXPECT_EQ(value_word_parse("Minimum", 1, 9, 5, &now), 1);
  EXPECT_EQ(now, 0);
  EXPECT_EQ(value_word_parse("MAX", 1, 9, 5, &now), 9);
  EXPECT_EQ(value_word_parse("now", 1, 9, 5, &now), 5);
  EXPECT_EQ(now, 1);
  EXPECT_EQ(value_word_parse("2.5", 1, 9, 5, &now), 2.5);
  EXPECT_EQ(now, 0);
  // With "add" the number is an offset to the base 10: 10 + 2.5 = 12.5. The sum is not held to the
  // maximum of 9.
  EXPECT_EQ(value_word_parse_add("add2.5", 1, 9, 5, 10, &now), 12.5);
  EXPECT_EQ(value_word_parse_add("ADD-1", 1, 9, 5, 10, &now), 9);
  EXPECT_EQ(value_word_parse_add("now", 1, 9, 5, 10, &now), 5);
  EXPECT_EQ(now, 1);
  EXPECT_EQ(value_word_parse_add("3", 1, 9, 5, 10, &now), 3);
}

TEST(Rules, ActionTags) {
  struct Case {
    const char* text;
    int kind, value_start, end;
  };
  // The value start and the end are offsets into the text, the end being one past the closing
  // bracket: in "[wavs=bell.wav]" the value begins at 6 and the bracket is at 14, so the end is
  // 15. An unknown name gives kind 0 but still a real end, so a caller can step over it. A missing
  // bracket gives end -1 while the kind is still reported.
  const Case cases[] = {
      {"[wavs=bell.wav]", 32, 6, 15},
      {"<web=http://x>", 4, 5, 14},
      {"(open=x)", 0, -1, 0},
      {"[WAV=a]", 16, 5, 7},
      {"[stop]", 512, 6, 6},
      {"[jcom=a:1:b]", 0x400, 6, 12},
      {"[jcom=a:2]", 0x800, 6, 10},
      {"[excoms=x]", 0x2000, 8, 10},
      {"[viewrendou=1]", 5, 12, 14},
      {"[unknown=1]", 0, 1, 11},
      {"[file=a", 1, 6, -1},
      {"[file=\x83\x5D]", 1, 6, 9},  // ゾ ends in 5D, which is no "]"
  };
  for (const auto& c : cases) {
    int value = -9, end = -9;
    EXPECT_EQ(action_tag_kind(c.text, 0, static_cast<int>(std::strlen(c.text)), &value, &end), c.kind) << c.text;
    EXPECT_EQ(value, c.value_start) << c.text;
    EXPECT_EQ(end, c.end) << c.text;
  }
  int end = 0;
  EXPECT_EQ(action_tag_kind("x[web=a]b]", 1, 6, nullptr, &end), 4);
  EXPECT_EQ(end, -1);  // the "]" lies beyond the given length
}

TEST(Rules, ActionAttributes) {
  struct Case {
    const char* text;
    int kind, tags, number;
  };
  // Entries are separated by "|", and a semicolon parts the letter and number from the tag. A
  // missing number counts as 1. In the "h2" row the trailing "x" entry changes neither kind nor
  // number, so "h1" decides both.
  const Case cases[] = {
      {"", 0, 0, 1},
      {"m", 1, 0, 1},
      {"M2;x", 1, 0, 2},
      {"h;[web=a]", 2, 4, 1},
      {"h2;[wav=a]|h1;<pose=p>|x;[exec=a]", 2, 0x50, 1},
      {"h;[file=a]|m2", 1, 1, 2},  // the last entry decides, tags gather
      {"m|h;[web=b]", 2, 4, 1},
  };
  for (const auto& c : cases) {
    int kind = -1, tags = -1, spare = -1, number = -1;
    action_attr_parse(c.text, &kind, &tags, &spare, &number);
    EXPECT_EQ(kind, c.kind) << c.text;
    EXPECT_EQ(tags, c.tags) << c.text;
    EXPECT_EQ(spare, 0);
    EXPECT_EQ(number, c.number) << c.text;
  }
}

TEST(Rules, FixFlagsRoundTrip) {
  int one[12] = {1};
  int all[12];
  std::fill(all, all + 12, 1);
  int mixed[12] = {1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1};
  int none[12] = {};
  struct Case {
    int mode;
    int* flags;
    const char* text;
  };
  // The field after the letter is a default, here the commoner value, and only flags that differ
  // from it are written out. The mixed row has default 1 and zeros at positions 7 and 9.
  const Case cases[] = {
      {0, one, "A;0;1;;;;;;;;;;;"},
      {1, all, "B;1;;;;;;;;;;;;"},
      {0, mixed, "A;1;;;;;;;;0;;0;;"},
      {1, none, ""},
  };
  for (const auto& c : cases) {
    char text[kFixTextSize];
    EXPECT_STREQ(fix_flags_format(c.mode, c.flags, text, sizeof text), c.text);
    int back[12];
    // Filling with 7 first shows that parsing writes every flag, blank fields included.
    std::fill(back, back + 12, 7);
    int mode = 7;
    fix_flags_parse(text, back, &mode);
    // With no flag set the text is empty, which loses the mode: mode 1 goes in and 0 comes back.
    EXPECT_EQ(mode, c.text[0] == 'B' ? 1 : 0);
    EXPECT_TRUE(std::equal(back, back + 12, c.flags)) << c.text;
  }
  int flags[12];
  int mode = 0;
  fix_flags_parse("b;1;0", flags, &mode);  // short text: missing fields keep the default
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(flags[1], 1);
  EXPECT_EQ(flags[11], 1);
}

TEST(Rules, ActionGroupsAndPasteItems) {
  ActionGroup group;
  action_group_init(&group, 3);
  EXPECT_EQ(group.grow_step, 10);
  EXPECT_EQ(group.slack, 1);
  std::vector<XLeaves*> items;
  for (int i = 0; i < 25; ++i) {
    // These addresses point at nothing. The group only stores the pointers, and freeing it
    // releases its array and strings without touching the items.
    auto* item = reinterpret_cast<XLeaves*>(static_cast<std::uintptr_t>(0x1000 + i * 8));
    items.push_back(item);
    EXPECT_EQ(action_group_add(&group, item), i + 1);
  }
  EXPECT_EQ(group.capacity, 30);
  EXPECT_TRUE(std::equal(items.begin(), items.end(), group.items));
  group.from_value = str_set(nullptr, "min");
  group.to_value = str_set(nullptr, "add5");
  action_group_free(&group);
  EXPECT_EQ(group.items, nullptr);
  EXPECT_EQ(group.from_value, nullptr);

  PasteItem paste;
  // The text and both range arrays belong to the item, so they come from the heap for
  // paste_item_free to release.
  paste.text = str_set(nullptr, "a.bmp");
  paste.range_starts = static_cast<int*>(std::calloc(2, sizeof(int)));
  paste.range_ends = static_cast<int*>(std::calloc(2, sizeof(int)));
  paste.range_count = 2;
  paste.kind = 2;
  paste.numbers[3] = 4.5;
  paste_item_free(&paste);  // the sanitizer reports anything not freed
  EXPECT_EQ(paste.text, nullptr);
  EXPECT_EQ(paste.range_count, 0);
  EXPECT_EQ(paste.numbers[3], 0.0);
  EXPECT_EQ(paste.string_index, 0);
}

}  // namespace
