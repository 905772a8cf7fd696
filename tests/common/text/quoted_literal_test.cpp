#include "common/text/quoted_literal.h"

#include <gtest/gtest.h>

#include <string>

#include "common/text/tokenizer.h"

namespace {

// Texts that a literal must carry: separators, quotes alone and paired,
// line breaks, backslashes (alone, doubled, before a quote and at the end)
// and two-byte characters whose second byte is a backslash.
const char* const kTexts[] = {
    "",          "12,500",        "a\tb",         "\"",           "a\"b",       "\"q,1\"",
    "l1\r\nl2",  "\\",            "\\\\srv\\a",   "dir\\",        "x\\\"y",     "\\t\\n",
    "[a]<A>",    "\x95\x5c,\x83\x5c", "\x93\x8c\x8b\x9e,\x91\xe5\x8d\xe3", "  lead and trail  ",
};

std::string row(std::string_view text) {
  std::string out;
  append_row_literal(out, text);
  return out;
}

std::string doubled(std::string_view text) {
  std::string out;
  append_doubled_literal(out, text);
  return out;
}

// The second field of the line as a reader toggling at every quote cuts it.
std::string next_after(const std::string& line) {
  static const TokSeps seps("\t", ",");
  int pos = 0, len = 0;
  pos = tok_next(line.c_str(), &pos, &len, seps);
  if (pos < 0) return "(none)";
  tok_next(line.c_str(), &pos, &len, seps);
  return line.substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(len));
}

TEST(QuotedLiteral, EveryTextComesBackFromBothForms) {
  for (const char* text : kTexts) {
    for (const bool rows : {true, false}) {
      // The doubled form carries no line break.
      if (!rows && std::string_view(text).find_first_of("\r\n") != std::string_view::npos) continue;
      const std::string literal = rows ? row(text) : doubled(text);
      // What follows a literal is not part of it.
      const std::string line = literal + "\tnext\"";
      const std::size_t length = rows ? row_literal_length(line) : doubled_literal_length(line);
      ASSERT_EQ(length, literal.size()) << literal;
      std::string back(length, '\0');
      back.resize(rows ? unrow_literal(literal, back.data()) : undouble_literal(literal, back.data()));
      EXPECT_EQ(back, text) << literal;
      // Decoded in place over the literal itself.
      std::string in_place = literal;
      in_place.resize(rows ? unrow_literal(in_place, in_place.data()) : undouble_literal(in_place, in_place.data()));
      EXPECT_EQ(in_place, text) << literal;
    }
  }
}

TEST(QuotedLiteral, RowFormHoldsNoLineBreakAndKeepsBackslashes) {
  EXPECT_EQ(row("l1\r\nl2\tx"), "\"l1\"r\"\"n\"l2\tx\"");
  EXPECT_EQ(row("a\"b\\"), "\"a\"\"b\\\"");
  EXPECT_EQ(row("a\"r\"n"), "\"a\"\"r\"\"n\"");
  EXPECT_EQ(row("\r\""), "\"\"r\"\"\"\"");
  for (const char* text : {"\\\\srv\\share\\a.fig", "C:\\new\\table", "a\\tb", "12,500", "a\"b"})
    EXPECT_EQ(row(text), doubled(text)) << text;
  for (const char* text : {"a\"b", "a\",b", "\"", "l1\r\"n", "x\t\"y\""}) {
    EXPECT_EQ(next_after(row(text) + ",next"), "next") << text;
  }
}

TEST(QuotedLiteral, DoubledFormKeepsBackslashesAndEndsWhereATogglingReaderEnds) {
  EXPECT_EQ(doubled("\\\\srv\\share\\a.fig"), "\"\\\\srv\\share\\a.fig\"");
  EXPECT_EQ(doubled("a\"b"), "\"a\"\"b\"");
  for (const char* text : {"a\"b", "a\",b", "\"", "\"q,1\"", "x\t\"y\""}) {
    EXPECT_EQ(next_after(doubled(text) + ",next"), "next") << text;
  }
}

TEST(QuotedLiteral, ALiteralThatDoesNotCloseHasNoLength) {
  // Stored texts that begin with a quote but were never written as one.
  for (const char* text : {"\"", "\"abc", "\"a\"\"b"}) {
    EXPECT_EQ(row_literal_length(text), 0u) << text;
    EXPECT_EQ(doubled_literal_length(text), 0u) << text;
  }
  // A line break written in the row form does not close it.
  EXPECT_EQ(row_literal_length("\"a\"r\"b"), 0u);
  EXPECT_EQ(doubled_literal_length("\"a\"r\"b"), 3u);
  // A backslash is a byte like any other, before a closing quote too.
  std::string literal = "\"C:\\dir\\\"";
  ASSERT_EQ(row_literal_length(literal), literal.size());
  literal.resize(unrow_literal(literal, literal.data()));
  EXPECT_EQ(literal, "C:\\dir\\");
}

}  // namespace
