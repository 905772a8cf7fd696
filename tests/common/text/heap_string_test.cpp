/*
 * Checks the helpers that build C strings on the heap, the bounded copies into fixed buffers, the
 * searches and comparisons that know two-byte characters, and the growing EString buffer. The
 * allocating calls take the old block as first argument and return its replacement, so a test
 * threads one pointer through a chain of calls and releases it at the end. Lengths, positions and
 * buffer sizes are in bytes.
 */
#include "common/text/heap_string.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/text/estring.h"

namespace {

TEST(HeapString, SetCopiesAppendsClearsAndFrees) {
  char* s = str_set(nullptr, "abc");
  EXPECT_STREQ(s, "abc");
  s = str_set(s, "longer text", " and more");
  EXPECT_STREQ(s, "longer text and more");
  // With a null first source the count alone sizes a zeroed block: the eight bytes stay zero
  // although a second text is given. With a count of -1 the result is null instead.
  s = str_set(s, nullptr, "ignored", 8);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(std::memcmp(s, "\0\0\0\0\0\0\0\0", 8), 0);
  s = str_set(s, nullptr, nullptr, -1);
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(str_set(nullptr, nullptr, "x", -1), nullptr);
  s = str_set(nullptr, nullptr, nullptr, 8);
  EXPECT_EQ(std::memcmp(s, "\0\0\0\0\0\0\0\0", 8), 0);
  free_null(s);
}

TEST(HeapString, SourcesInsideTheReplacedBlock) {
  char* s = str_set(nullptr, "0123456789");
  // The new text has to be complete before the old block is released, because the source points
  // into it; freeing first would copy from dead memory.
  s = str_set(s, s + 4);  // tail of itself
  EXPECT_STREQ(s, "456789");
  s = str_set(s, s, s);  // doubled
  EXPECT_STREQ(s, "456789456789");
  s = str_mid(s, s, 2, 3);
  EXPECT_STREQ(s, "678");
  s = str_right(s, s, 2);
  EXPECT_STREQ(s, "78");
  s = str_repeat_alloc(s, 3, s);
  EXPECT_STREQ(s, "787878");
  free_null(s);

  EString e;
  e.Assign("abcdefgh");
  // The second argument is the position where the old text is cut: "abcd" stays and "cdefgh"
  // follows. The source runs from byte 2 across that cut, so its bytes must be saved or moved
  // before byte 4 is overwritten.
  e.Append(e.buffer + 2, 4);  // the source is cut away by the append itself
  EXPECT_STREQ(e.buffer, "abcdcdefgh");
  e.Assign(e.buffer + 4, 3);
  EXPECT_STREQ(e.buffer, "cde");
}

TEST(HeapString, SubstringsAndRepeats) {
  struct Case {
    const char* text;
    int start, count;
    const char* expected;
  };
  // A negative start, a start at the end or a null text gives an empty string; a negative count
  // means the rest, and a count too large stops at the end.
  const Case mids[] = {
      {"abcde", 5, 1, ""}, {"abcde", 1, 10, "bcde"}, {"abcde", 1, 0, ""},
      {"abcde", -1, 2, ""}, {"abcde", 2, -1, "cde"}, {nullptr, 0, 2, ""},
  };
  for (const auto& c : mids) {
    char* s = str_mid(nullptr, c.text, c.start, c.count);
    EXPECT_STREQ(s, c.expected) << c.start << "," << c.count;
    free_null(s);
  }
  // Asking for more than the text holds gives nothing, not the whole text.
  char* r = str_right(nullptr, "abc", 4);
  EXPECT_STREQ(r, "");
  r = str_right(r, "abc", 2);
  EXPECT_STREQ(r, "bc");
  r = str_repeat_alloc(r, 3, nullptr);
  EXPECT_STREQ(r, "   ");
  r = str_repeat_alloc(r, -2, "ab");
  EXPECT_STREQ(r, "");
  r = str_alloc_zeroed(r, 4);
  EXPECT_EQ(std::memcmp(r, "\0\0\0\0\0", 5), 0);
  free_null(r);

  char buffer[4];
  EXPECT_STREQ(str_mid_copy("abcdef", 1, 5, buffer, sizeof buffer), "bcd");  // cut to the buffer
  EXPECT_STREQ(str_right_copy("abcdef", 2, buffer, sizeof buffer), "ef");
  EXPECT_STREQ(str_repeat(2, "xy", buffer, sizeof buffer), "xyx");
}

TEST(HeapString, BoundedCopies) {
  char buffer[32];
  // The size includes the terminator, so 8 leaves room for seven characters.
  EXPECT_EQ(str_copy_bounded(buffer, "01234567890123456789", 8), 1);
  EXPECT_STREQ(buffer, "0123456");
  EXPECT_EQ(str_copy_bounded(buffer, nullptr, 8), 1);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(str_copy_bounded(nullptr, "x", 8), 0);
  EXPECT_EQ(mem_copy_terminated(buffer, "abcdef", 4), 1);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(mem_copy_terminated(buffer, "ab", 10), 1);  // never reads past the source
  EXPECT_STREQ(buffer, "ab");
  EXPECT_EQ(mem_copy_terminated(buffer, "", 4), 0);
  EXPECT_STREQ(buffer, "");

  int count = 2;
  auto** array = static_cast<char**>(std::calloc(2, sizeof(char*)));
  array[0] = str_set(nullptr, "a");
  array[1] = str_set(nullptr, "b");
  EXPECT_EQ(str_array_free(array, &count), nullptr);
  EXPECT_EQ(count, 0);
}

TEST(HeapString, SearchesStepOverTwoByteCharacters) {
  // "ア" is 83 41: its trail byte is the letter A.
  const char* text = "\x83\x41" "A:\x83\x41";
  EXPECT_EQ(str_find(0, text, "A"), 2);
  EXPECT_EQ(str_find(1, text, "A"), 2);   // start on a trail byte moves on
  EXPECT_EQ(str_find(3, text, "A"), -1);
  EXPECT_EQ(str_find(0, text, ""), -1);
  EXPECT_EQ(str_find(9, text, "A"), -1);
  EXPECT_EQ(str_colon_pos(text), 3);
  // Without a colon the position is the text's length, so the result can serve as the length of
  // the part before it.
  EXPECT_EQ(str_colon_pos("abc"), 3);
  EXPECT_EQ(str_find_char_nocase(0, "xyzA", 'a'), 3);
  EXPECT_EQ(str_find_char_nocase(0, "xyz", 'a'), -1);
}

TEST(HeapString, Comparisons) {
  EXPECT_EQ(str_compare(nullptr, "a"), -1);
  EXPECT_LT(str_compare("a", "b"), 0);
  EXPECT_EQ(str_compare_nocase(nullptr, "a"), -1);
  EXPECT_EQ(str_compare_nocase("Box", "bOX"), 0);
  EXPECT_GT(str_compare_nocase("boxes", "BOX"), 0);
  // 83 41 and 83 61 are different characters: no case folding on trail bytes.
  EXPECT_NE(str_compare_nocase("\x83\x41", "\x83\x61"), 0);
  EXPECT_EQ(str_compare_nocase_n("ABCx", "abcy", 3), 0);
  EXPECT_NE(str_compare_nocase_n("ABCx", "abcy", 4), 0);
  EXPECT_EQ(str_compare_before_colon("Name:1", "name:2"), 0);
  EXPECT_EQ(str_compare_before_colon("", ""), 0);
  EXPECT_EQ(str_compare_before_colon("a", ""), 1);
  EXPECT_EQ(str_compare_before_colon("", "a"), -1);
  EXPECT_NE(str_compare_before_colon("ab:1", "a:1"), 0);
}

TEST(EStringTest, GrowthAndEditing) {
  EString small(2);
  EXPECT_EQ(small.grow_step, 4);
  EXPECT_EQ(small.slack, 1);
  EXPECT_EQ(small.capacity, 1);
  EXPECT_STREQ(small.buffer, "");

  EString e;
  EXPECT_EQ(e.Append("0123456789"), 10);
  EXPECT_EQ(e.Append("abc", 4), 7);
  EXPECT_STREQ(e.buffer, "0123abc");
  EXPECT_EQ(e.Append(nullptr), 7);
  // A position of -1 appends at the end, and the last argument limits the source to two
  // characters: 7 + 2 = 9.
  EXPECT_EQ(e.Append("xyz", -1, 2), 9);
  EXPECT_EQ(e.Concat("1", nullptr, "2", "3"), 12);
  EXPECT_STREQ(e.buffer, "0123abcxy123");

  EString r;
  EXPECT_EQ(r.Assign("0123456789"), 10);
  EXPECT_EQ(r.capacity, 10 + 102);  // sized exactly
  r.Reserve(0);
  EXPECT_EQ(r.capacity, 112);
  r.Reserve(100);  // 112 < 10 + 100 + 102
  EXPECT_EQ(r.capacity, 1134);
  std::snprintf(r.buffer + r.length, 100, "%d", 4242);
  // Writing straight into the buffer does not move length, so it has to be recounted before the
  // next append: 10 + 4 digits.
  EXPECT_EQ(r.UpdateLength(), 14);
  EXPECT_STREQ(r.buffer, "01234567894242");
}

}  // namespace
