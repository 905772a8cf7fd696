/*
 * Covers searching, cutting, repeating, width conversion and number formatting of byte strings in
 * which a character may take two bytes. The functions with new in their name return a heap block
 * that the caller frees, and take an earlier block as first argument to be replaced; the others
 * write into a buffer of a given size and cut the text to fit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "common/text/free_swap.h"
#include "figure2d/text/string_functions.h"

namespace {
// Takes a heap result and frees it.
std::string take(char* made) {
  // Shows a null result as visible text, so that a test can tell it from an empty string.
  std::string s = made != nullptr ? made : "<null>";
  free_null(made);
  return s;
}
}  // namespace

TEST(Instr, StepsOverDoubleByteCharacters) {
  EXPECT_EQ(xtob_instr(0, "a\x83\x5c" "b", "\\"), -1);  // 0x5C only as a trail byte
  // The pair 0x83 0x5C fills bytes 1 and 2, so the separate backslash is at byte 3. Positions
  // count bytes, not characters.
  EXPECT_EQ(xtob_instr(0, "a\x83\x5c\\", "\\"), 3);
  // Byte 1 is the second half of a character, so the search moves on to byte 2.
  EXPECT_EQ(xtob_instr(1, "\x82\xa0xyx", "x"), 2);  // starts at the next boundary
  EXPECT_EQ(xtob_instr(3, "abcabc", "abc"), 3);
  EXPECT_EQ(xtob_instr(0, "abc", "C"), -1);
  EXPECT_EQ(xtob_instr(3, "abc", "c"), -1);
  EXPECT_EQ(xtob_instr(-1, "abc", "c"), -1);
  EXPECT_EQ(xtob_instr(0, "abc", ""), -1);
  EXPECT_EQ(xtob_instr(0, nullptr, "a"), -1);
}

TEST(MidAndRight, CutByBytes) {
  struct Case {
    int start, count;
    const char* expected;
  } mids[] = {{1, 2, "bc"}, {2, -1, "cde"}, {3, 10, "de"}, {5, 1, ""}, {-1, 2, ""}, {0, 0, ""}};
  // A count of -1 takes the rest of the string and a count that is too large is cut. A start at
  // the end or below zero gives an empty string.
  for (const Case& c : mids) EXPECT_EQ(take(xtob_new_mid_string(nullptr, "abcde", c.start, c.count)), c.expected);
  EXPECT_EQ(take(xtob_new_right_string(nullptr, "abcde", 2)), "de");
  // Asking for more bytes than there are gives an empty string, not the whole text.
  EXPECT_EQ(take(xtob_new_right_string(nullptr, "abcde", 6)), "");
  EXPECT_EQ(take(xtob_new_right_string(nullptr, "abcde", 0)), "");
  EXPECT_EQ(take(xtob_new_right_string(nullptr, nullptr, 2)), "");
  char* reused = xtob_new_mid_string(nullptr, "hello world", 0, -1);
  // The new text has to be copied before the old block is released, because the source points into
  // it.
  reused = xtob_new_mid_string(reused, reused + 6, 0, 3);  // source inside the reused block
  EXPECT_EQ(take(reused), "wor");
  char dest[4];
  EXPECT_STREQ(xtob_mid_string("abcdef", 0, 5, dest, sizeof dest), "abc");
  EXPECT_STREQ(xtob_right_string("abcdef", 2, dest, sizeof dest), "ef");
}

TEST(StringString, RepeatsTextOrBlanks) {
  EXPECT_EQ(take(xtob_new_string_string(nullptr, 3, "0")), "000");
  EXPECT_EQ(take(xtob_new_string_string(nullptr, 3, nullptr)), "   ");
  EXPECT_EQ(take(xtob_new_string_string(nullptr, -2, "ab")), "");
  char dest[5];
  EXPECT_STREQ(xtob_string_string(4, "ab", dest, sizeof dest), "abab");
  // One byte more than requested is zeroed, leaving room for a terminator.
  char* zeros = xtob_new_string_memory(nullptr, 3);
  ASSERT_NE(zeros, nullptr);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(zeros[i], '\0');
  free_null(zeros);
}

TEST(WidthStrings, ConvertWholeStrings) {
  // The tab has no wide form and is dropped.
  EXPECT_EQ(take(xtob_new_akcnv_string(nullptr, "a\tb")), "\x82\x81\x82\x82");
  EXPECT_EQ(take(xtob_new_kacnv_string(nullptr, "\x88\x9f\x82\x81")), ".a");
  EXPECT_EQ(take(xtob_new_kacnv_string(nullptr, "x\x88")), "x.");  // a lone lead byte at the end
  // The block passed in belongs to the function from here on, even when the source is null.
  EXPECT_EQ(take(xtob_new_kacnv_string(static_cast<char*>(std::malloc(8)), nullptr)), "<null>");
  // Long sources are converted whole.
  const std::string long_text(2000, 'a');
  EXPECT_EQ(take(xtob_new_akcnv_string(nullptr, long_text.c_str())).size(), 4000u);
}

TEST(StrString, FormatsFifteenSignificantDigits) {
  struct Case {
    double x;
    int option;
    const char* text;
  } cases[] = {{0, 0, " 0"},
               {1255.0, 0, " 1255"},
               {0.05, 0, " 0.05"},
               {-12.5, 0, "-12.5"},
               {1e20, 0, " 100000000000000000000"},
               {0.1 + 0.2, 0, " 0.3"},
               {1e14, 0, " 100000000000000"},
               {12, 5, "00012"},
               {-12, 5, "00-12"},
               {123456, 3, "456"},
               {12.5, 1, "12.5"},
               {12.5, 51, "12.5"},
               {1e-101, 3, "0.000000"},
               {-1e100, 0, nullptr}};
  // Option 0 puts a blank where a minus would stand. For whole numbers another option sets a
  // width: 12 becomes 00012, -12 becomes 00-12 with the zeros before the sign, and 123456 at width
  // 3 keeps its last digits, 456. Fractions such as 12.5 ignore the option.
  for (const Case& c : cases) {
    char dest[128];
    xtob_str_string(c.x, c.option, dest, sizeof dest);
    if (c.text != nullptr) {
      EXPECT_STREQ(dest, c.text) << c.x;
    } else {
      char expected[128];
      std::snprintf(expected, sizeof expected, "%lf", c.x);
      EXPECT_STREQ(dest, expected);
    }
  }
  char small[4];
  // Four bytes hold the sign blank, two digits and the terminator.
  EXPECT_STREQ(xtob_str_string(123456.0, 0, small, sizeof small), " 12");
  char dest[16];
  EXPECT_STREQ(xtob_str_string(std::nan(""), 0, dest, sizeof dest), "nan");
}
