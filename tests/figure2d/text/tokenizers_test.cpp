/*
 * Checks the functions that cut a line of text into tokens and fields. The splitting functions
 * work in place: each call copies one piece into the caller's buffer and leaves the remaining text
 * in the source, so repeated calls walk through a line. Texts are Shift-JIS, where the second byte
 * of a character can equal an ASCII delimiter. The tests therefore check the piece, the remainder
 * and the returned value together.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "figure2d/text/field_tokenizers.h"
#include "figure2d/text/line_tokens.h"
#include "tests/support/temp_dir.h"

TEST(SplitToken, FirstListedDelimiterWins) {
  // The order of d1 to d3 decides, not the position in the text: "a)b]" is cut at "]", listed
  // first, although ")" comes earlier. A delimiter between quotes is passed over, and the rest
  // keeps its leading blank.
  struct Case {
    const char* source;
    const char* d1;
    const char* d2;
    const char* d3;
    int result;
    const char* token;
    const char* rest;
  } cases[] = {
      {"a=b=c", "=", nullptr, nullptr, 1, "a", "b=c"},
      {"a)b]", "]", "}", ")", 1, "a)b", ""},
      {" \"x=y\" = z", "=", nullptr, nullptr, 1, "x=y", " z"},
      {"ab\x81", "=", nullptr, nullptr, 1, "ab\x81", ""},         // a lone lead byte ends the source
      {"\x83\x5c" "a\\b", "\\", nullptr, nullptr, 1, "\x83\x5c" "a", "b"},  // trail bytes never match
      {"  none here ", ";", nullptr, nullptr, 0, "none here", ""},
      {"a::b", "::", nullptr, nullptr, 1, "a", "b"},
  };
  for (const Case& c : cases) {
    char source[64];
    // The source is rewritten by the call, so the literal has to be copied into a writable array.
    std::snprintf(source, sizeof source, "%s", c.source);
    char token[64];
    EXPECT_EQ(split_token(source, token, sizeof token, c.d1, c.d2, c.d3), c.result) << c.source;
    EXPECT_STREQ(token, c.token) << c.source;
    EXPECT_STREQ(source, c.rest) << c.source;
  }
  char source[] = " untrimmed ";
  char token[4];
  EXPECT_EQ(split_token(source, token, sizeof token, nullptr), 0);
  EXPECT_STREQ(token, " un");  // no delimiter: the source as it is, cut to the buffer
  EXPECT_STREQ(source, "");
  char empty[] = "";
  EXPECT_EQ(split_token(empty, token, sizeof token, "="), 0);
}

TEST(TrimToken, TrimsBothEnds) {
  char text[] = " \t\"name\" \r\n";
  trim_token(text);
  EXPECT_STREQ(text, "name");
}

TEST(ReadTrimmedLine, ReadsLinesUntilTheEnd) {
  test_support::TempDir dir;
  const auto path = dir.write("lines.txt", "  first \r\n\"second\"\n");
  // Binary mode keeps the carriage return in the data on every platform, so the trimming itself
  // has to remove it.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  char buffer[32];
  ASSERT_NE(read_trimmed_line(buffer, sizeof buffer, file), nullptr);
  EXPECT_STREQ(buffer, "first");
  ASSERT_NE(read_trimmed_line(buffer, sizeof buffer, file), nullptr);
  EXPECT_STREQ(buffer, "second");
  EXPECT_EQ(read_trimmed_line(buffer, sizeof buffer, file), nullptr);
  std::fclose(file);
}

TEST(NextField, SplitsBlankAndCommaSeparatedFields) {
  struct Case {
    const char* text;
    std::vector<std::string> fields;
  } cases[] = {{"a, b", {"a", "b"}},
               {"a,,b", {"a", "", "b"}},
               {"\"x, y\" z", {"x, y", "z"}},
               {"\"open quote\r\nnext", {"open quote", "next"}},
               {"q", {"q"}},
               {"  \t ", {}}};
  for (const Case& c : cases) {
    char text[64];
    std::snprintf(text, sizeof text, "%s", c.text);
    std::vector<std::string> fields;
    char field[64];
    // Ends only because each call shortens the text.
    while (text[0] != '\0') {
      const int n = next_field(text, field, sizeof field);
      EXPECT_EQ(n, static_cast<int>(std::string(field).size()));
      // A length of 0 has two meanings: in "a,,b" it is an empty field with "b" still to come, and
      // it counts; with nothing left behind it, it is the end.
      if (n == 0 && text[0] == '\0') break;  // only blanks were left
      fields.emplace_back(field);
    }
    EXPECT_EQ(fields, c.fields) << c.text;
  }
  char text[] = "abcdefgh rest";
  char small[4];
  // The field is cut to three characters and the terminator, yet all of "abcdefgh" is consumed, so
  // the next call starts at "rest".
  EXPECT_EQ(next_field(text, small, sizeof small), 3);
  EXPECT_STREQ(text, "rest");
}

TEST(NextWideField, SplitsFullWidthFields) {
  // "ＡＢ，”Ｃ　Ｄ”　Ｅ"
  char text[] = "\x82\x60\x82\x61\x81\x43\x81\x68\x82\x62\x81\x40\x82\x63\x81\x68\x81\x40\x82\x64";
  char field[32];
  // Lengths are in bytes, two to each full-width character. The full-width comma 81 43 and blank
  // 81 40 separate fields, but the blank between the quotes 81 68 stays inside its field, giving
  // 6.
  EXPECT_EQ(next_wide_field(text, field, sizeof field), 4);
  EXPECT_STREQ(field, "\x82\x60\x82\x61");
  EXPECT_EQ(next_wide_field(text, field, sizeof field), 6);
  EXPECT_STREQ(field, "\x82\x62\x81\x40\x82\x63");
  EXPECT_EQ(next_wide_field(text, field, sizeof field), 2);
  EXPECT_STREQ(field, "\x82\x64");
  EXPECT_EQ(next_wide_field(text, field, sizeof field), 0);
  EXPECT_STREQ(text, "");
}

TEST(NextWideField, OddLengthsNeverReadPastTheText) {
  // Texts with a lone byte at the end, where every step of two would run
  // past the terminator; exact-size heap copies let ASan see any overrun.
  const char* const cases[] = {"\x82\x60" "A", "\x81\x40\x81\x40" "Z", "\x81\x68\x82\x60" "Q",
                               "\x81\x43" "X", "\x81", "\x81\x68"};
  for (const char* c : cases) {
    const std::size_t n = std::strlen(c) + 1;
    std::unique_ptr<char[]> text(new char[n]);
    std::memcpy(text.get(), c, n);
    char field[8];
    // The bound of four rounds ends the loop even if a call consumes nothing.
    for (int round = 0; round < 4 && text[0] != '\0'; ++round) {
      const int length = next_wide_field(text.get(), field, sizeof field);
      EXPECT_GE(length, 0);
      EXPECT_LT(std::strlen(field), sizeof field);
    }
  }
}

TEST(TrimField, StripsBlanksQuotesAndLineFeeds) {
  // The quote has no partner and stands before the line feed, so both must come off the same end.
  char text[] = "  name\"\n";
  trim_field(text);
  EXPECT_STREQ(text, "name");
}
