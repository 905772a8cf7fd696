/*
 * Exercises cutting Shift-JIS text into lines and fields. tok_next takes a position, moves it to
 * the trimmed start of the field, reports the length and returns where the next field begins, or
 * -1 after the last; the caller carries that result over, while the typed readers advance the
 * position themselves. Text is either copied out or cut in place, where tok_cut ends a piece and
 * tok_restore puts the byte back. Cuts share one stack, so they are undone in reverse order and a
 * test that cuts has to leave it empty.
 */
#include "common/text/text_lines.h"
#include "common/text/tokenizer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/files.h"

namespace {

// One answer of tok_next, kept from both sides: the span it reports in the source and the copy it
// puts in the caller's buffer, which differ when the field is too long or takes the default.
struct Field {
  std::string text;  // the field as reported by start and length
  std::string buffer;
  int result;
};

// Every field of a text, as a parser loop takes them.
std::vector<Field> fields(std::string text, const TokSeps& seps, const char* default_text = "-") {
  std::vector<Field> out;
  int pos = 0;
  // The bound turns a tokenizer that stops advancing into a failed comparison instead of an
  // endless loop.
  for (int guard = 0; guard < 50; ++guard) {
    int len = 0;
    char buffer[16];
    int next = tok_next(text.c_str(), &pos, &len, seps, buffer, sizeof buffer, default_text);
    out.push_back({text.substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(len)), buffer, next});
    // Tested after the push, because the last field comes together with the -1.
    if (next < 0) break;
    pos = next;
  }
  return out;
}

std::vector<std::string> texts(const std::vector<Field>& fs) {
  std::vector<std::string> out;
  for (const auto& f : fs) out.push_back(f.text);
  return out;
}

using Strings = std::vector<std::string>;

TEST(Tokenizer, FieldsAreTrimmedAndReportedInPlace) {
  std::string text = "abc, de f ,g";
  auto fs = fields(text, {"\t", ","});
  ASSERT_EQ(fs.size(), 3u);
  EXPECT_EQ(texts(fs), (Strings{"abc", "de f", "g"}));
  EXPECT_EQ(fs[1].buffer, "de f");
  EXPECT_EQ(fs[0].result, 4);
  EXPECT_EQ(fs[2].result, -1);
  // Position 4 is the blank after the first comma; it is trimmed, as is the one before the second
  // comma, which leaves "de f" at 5 with length 4.
  int pos = 4, len = 0;
  tok_next(text.c_str(), &pos, &len, {","});
  EXPECT_EQ(pos, 5);  // trimmed start
  EXPECT_EQ(len, 4);
}

TEST(Tokenizer, SeparatorRules) {
  struct Case {
    const char* text;
    std::vector<const char*> seps;
    Strings expected;
  };
  const Case cases[] = {
      {"\"a,b\",c", {","}, {"a,b", "c"}},              // quoted separator is no separator
      {"x\ty,z", {",", "\t"}, {"x", "y", "z"}},        // earliest position wins over list order
      {"a,b,", {","}, {"a", "b"}},                     // no empty last field
      {"a,,b", {","}, {"a", "", "b"}},                 // empty field between two separators
      {"p[p]q//r", {"[p]", "//"}, {"p", "q", "r"}},    // multi-byte separators
      {"a\r\nb", {"\r\n"}, {"a", "b"}},
      {"\x83\x7C|z", {"|"}, {"\x83\x7C", "z"}},        // trail byte 0x7C is not "|"
      {"\"\x83\x7C,\",z", {","}, {"\x83\x7C,", "z"}},       // two-byte character inside quotes
      {"\x83\x5D]k", {"]"}, {"\x83\x5D", "k"}},
  };
  for (const auto& c : cases) {
    TokSeps seps(c.seps.size() > 0 ? c.seps[0] : nullptr, c.seps.size() > 1 ? c.seps[1] : nullptr);
    EXPECT_EQ(texts(fields(c.text, seps)), c.expected) << c.text;
  }
}

// The short scan taken when every separator is one byte below 0x40 must cut
// as the scan for any separators does: a separator that never occurs in the
// texts forces the latter. Texts mix separators, quotes, trimmed bytes and
// Shift-JIS lead bytes (before trail bytes, separators and the end).
TEST(Tokenizer, SingleByteScanCutsAsTheGeneralScan) {
  const TokSeps single("\t", ",");
  const TokSeps general("\t", ",", "\x7F\x7F");
  ASSERT_TRUE(single.single_bytes());
  ASSERT_FALSE(general.single_bytes());
  const std::string alphabet = ",\t;\" \r\na1@\x82\xE0\xA0";
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 14);
    for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    int pos_a = 0;
    int pos_b = 0;
    for (int guard = 0; guard < 20; ++guard) {
      int len_a = -1;
      int len_b = -1;
      char buffer[32];
      const int next_a = tok_next_span(text.c_str(), &pos_a, &len_a, single);
      const int next_b = tok_next(text.c_str(), &pos_b, &len_b, general, buffer, sizeof buffer);
      ASSERT_EQ(next_a, next_b) << text;
      ASSERT_EQ(pos_a, pos_b) << text;
      ASSERT_EQ(len_a, len_b) << text;
      if (next_a < 0) break;
      pos_a = pos_b = next_a;
    }
  }
  // Past the end and at the NUL, as tok_next answers.
  for (int start : {-1, 0}) {
    // Starting from -1 also gives position 0 and length 0, so an index formed from them stays
    // inside the text.
    int pos = start;
    int len = 5;
    EXPECT_EQ(tok_next_span("", &pos, &len, single), -1);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(len, 0);
  }
}

TEST(Tokenizer, EmptyFieldTakesDefaultAndLongFieldLeavesBufferEmpty) {
  auto fs = fields("a,,b", {","}, "def");
  EXPECT_EQ(fs[1].buffer, "def");
  // The 19 characters exceed the 16-byte buffer of fields(): the copy is left empty rather than
  // cut, and the span still gives the whole field.
  auto long_field = fields("0123456789abcdefXYZ,b", {","});
  EXPECT_EQ(long_field[0].buffer, "");
  EXPECT_EQ(long_field[0].text, "0123456789abcdefXYZ");

  int pos = -1, len = 5;
  char buffer[8] = "junk";
  EXPECT_EQ(tok_next("a,b", &pos, &len, {","}, buffer, sizeof buffer, "dflt"), -1);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(len, 0);
  EXPECT_STREQ(buffer, "dflt");
  pos = 0;
  EXPECT_EQ(tok_next("a,b", &pos, &len, TokSeps(nullptr)), -1);
}

TEST(Tokenizer, TypedFields) {
  const char* text = " 12 ,,3.5e2,x,-7";
  // The typed readers set pos to -1 after the last field, and it stays there. An empty field or an
  // exhausted text gives the default, 99 or 42 here, but "x" is a field without a number and reads
  // as 0.
  int pos = 0, len = 0;
  EXPECT_EQ(tok_next_int(text, &pos, &len, {","}, nullptr, 0, 99), 12);
  EXPECT_EQ(tok_next_int(text, &pos, &len, {","}, nullptr, 0, 99), 99);  // empty field
  EXPECT_DOUBLE_EQ(tok_next_double(text, &pos, &len, {","}, nullptr, 0, -1), 350.0);
  EXPECT_DOUBLE_EQ(tok_next_double(text, &pos, &len, {","}, nullptr, 0, -1), 0.0);  // no number
  EXPECT_EQ(tok_next_int(text, &pos, &len, {","}, nullptr, 0, 0), -7);
  EXPECT_EQ(pos, -1);
  EXPECT_EQ(tok_next_int(text, &pos, &len, {","}, nullptr, 0, 42), 42);  // nothing left
  EXPECT_EQ(pos, -1);

  pos = 0;
  EXPECT_EQ(tok_next_int("99999999999,1", &pos, &len, {","}), 2147483647);
  char buffer[8];
  pos = 2;
  EXPECT_EQ(tok_next_string("a, bc ,d", &pos, &len, {","}, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "bc");
  EXPECT_EQ(pos, 7);
  pos = -1;
  EXPECT_EQ(tok_next_string("a", &pos, &len, {","}, buffer, sizeof buffer, "none"), -1);
  EXPECT_STREQ(buffer, "none");
}

TEST(Tokenizer, SplitFirstTakesListOrder) {
  char text[] = "x\ty,z";
  char field[16];
  // The comma is tried first and wins although the tab comes earlier, unlike in tok_next. The
  // field is copied out, and text itself is left holding what follows the separator.
  EXPECT_EQ(tok_split_first(text, field, sizeof field, {",", "\t"}), 1);
  EXPECT_STREQ(field, "x\ty");
  EXPECT_STREQ(text, "z");
  EXPECT_EQ(tok_split_first(text, field, sizeof field, {","}), 0);
  EXPECT_STREQ(field, "z");
  EXPECT_STREQ(text, "");

  char quoted[] = " \"a,b\" ,\x83\x7C|c";
  EXPECT_EQ(tok_split_first(quoted, field, sizeof field, {"|", ","}), 1);
  EXPECT_STREQ(field, "a,b\" ,\x83\x7C");  // the bar inside the character is no separator
  char small_field[3];
  char longer[] = "abcdef,g";
  // A field too long for its buffer is cut here, not emptied as tok_next does; the whole field
  // still leaves the text.
  EXPECT_EQ(tok_split_first(longer, small_field, sizeof small_field, {","}), 1);
  EXPECT_STREQ(small_field, "ab");
  EXPECT_STREQ(longer, "g");
}

TEST(Tokenizer, TrimFunctions) {
  const char* text = " \"ab\"\r\n";
  // end is exclusive: bytes 2 and 3 hold "ab" between the quotes at 1 and 4. When nothing is left,
  // as in the next call, start and end meet at 0.
  int start = 0, end = 7;
  tok_trim_blanks(text, &start, &end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 4);
  start = 0, end = 3;
  tok_trim_blanks(" \" ", &start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0);

  int len = 7;
  start = 0;
  EXPECT_EQ(tok_trim_separators("\t,ab, ,", &start, &len), 1);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(len, 2);
  start = 0, len = 3;
  // With nothing but separators it returns 0 and leaves the length alone, so the caller has to
  // look at the result.
  EXPECT_EQ(tok_trim_separators(", \t", &start, &len), 0);
  EXPECT_EQ(len, 3);

  char s[] = ", a b,\t";
  EXPECT_EQ(str_trim_separators(s), 3);
  EXPECT_STREQ(s, "a b");
  char q[] = "\t\"\x83\x41\" \r\n";
  str_trim_blanks_quotes(q);
  EXPECT_STREQ(q, "\x83\x41");
  char only[] = " \"\t";
  str_trim_blanks_quotes(only);
  EXPECT_STREQ(only, "");
}

TEST(Tokenizer, ByteClasses) {
  const char* text = "a\x01\x83\x41\x7F\x81\x20\xB1";
  EXPECT_EQ(sjis_char_type(text, -1), -1);
  EXPECT_EQ(sjis_char_type(text, 0), 1);
  EXPECT_EQ(sjis_char_type(text, 1), 3);
  EXPECT_EQ(sjis_char_type(text, 2), 2);
  EXPECT_EQ(sjis_char_type(text, 3), 1);
  // sjis_char_type classes the trail byte at 3 as an ordinary A, while the _ex form takes the lead
  // byte before it into account and answers 5.
  EXPECT_EQ(sjis_char_type_ex(text, 3), 5);
  EXPECT_EQ(sjis_char_type(text, 4), 4);
  EXPECT_EQ(sjis_char_type(text, 5), 4);  // lead byte without a valid trail byte
  EXPECT_EQ(sjis_char_type(text, 7), 1);  // half-width katakana
  EXPECT_EQ(sjis_char_type(text, 8), 0);
}

TEST(Tokenizer, LineScanning) {
  struct Case {
    const char* text;
    Strings lines;
  };
  // A line end takes in a second break byte, so "\r\n\r\n" makes two ends with an empty line
  // between, but "\n\n" and "\n\r" make one. A final line end starts no further line.
  const Case cases[] = {
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\nb", {"a", "b"}},
      {"a\n\r", {"a"}},
      {"ab", {"ab"}},
  };
  for (const auto& c : cases) {
    Strings lines;
    int pos = 0;
    while (pos >= 0) {
      int len = 0;
      int next = text_next_line(c.text, pos, &len);
      lines.emplace_back(c.text + pos, static_cast<std::size_t>(len));
      pos = next;
    }
    EXPECT_EQ(lines, c.lines) << c.text;
  }

  char* line = nullptr;
  int capacity = 0, next = 0;
  line = text_copy_line(line, "\r\nx", 0, &next, &capacity);
  EXPECT_EQ(line, nullptr);  // an empty line keeps an absent buffer absent
  EXPECT_EQ(next, 2);
  std::string long_line(2500, 'q');
  line = text_copy_line(line, (long_line + "\nz").c_str(), 0, &next, &capacity);
  EXPECT_EQ(std::string(line), long_line);
  EXPECT_EQ(capacity, 3000);
  EXPECT_EQ(next, 2501);
  line = text_copy_line(line, "z", 0, &next, &capacity);
  EXPECT_STREQ(line, "z");
  EXPECT_EQ(next, -1);
  std::free(line);

  int len = 0;
  // The semicolon at 2 lies in quotes and 83 7C is one character, so the first real one is at 6;
  // the result is the position after it.
  EXPECT_EQ(text_find_semicolon("a\";\"\x83\x7C;b;c", 0, &len), 7);
  EXPECT_EQ(len, 6);
  EXPECT_EQ(text_find_semicolon("abc", 1, &len), -1);
  EXPECT_EQ(len, 2);

  char cut[] = "\x83\x0D?\x95\\x\ry";  // 0x83 0x0D is no pair; the byte after a lead byte is skipped
  text_cut_line(cut);
  EXPECT_STREQ(cut, "\x83\x0D?\x95\\x");
}

TEST(Tokenizer, CutStackNestsAndRefusesPastItsDepth) {
  char text[] = "abcdef";
  // The outer cut comes first, so the restores give back 'c' before 'e': last in, first out.
  tok_cut(text + 4);
  tok_cut(text + 2);
  EXPECT_STREQ(text, "ab");
  EXPECT_EQ(tok_restore(), 'c');
  EXPECT_STREQ(text, "abcd");
  EXPECT_EQ(tok_restore(), 'e');
  EXPECT_STREQ(text, "abcdef");

  std::string deep(kTokCutDepth + 10, 'x');
  for (int i = 0; i < kTokCutDepth; ++i) ASSERT_EQ(tok_cut(deep.data() + i), 1);
  EXPECT_EQ(tok_cut(deep.data() + kTokCutDepth), 0);
  EXPECT_EQ(deep[kTokCutDepth], 'x');
  EXPECT_EQ(tok_cut_stack().depth, kTokCutDepth);
  // A refused cut still takes one restore, so callers can pair the two without checking the
  // result; otherwise this call would undo an accepted cut too early.
  EXPECT_EQ(tok_restore(), 0);  // undoes the refused cut only
  for (int i = 0; i < kTokCutDepth; ++i) tok_restore();
  EXPECT_EQ(deep, std::string(kTokCutDepth + 10, 'x'));
  EXPECT_EQ(tok_cut_stack().depth, 0);
  EXPECT_EQ(tok_restore(), 0);  // empty stack
}

// Parses a Shift-JIS file as the model readers do: line cut, field cuts.
std::vector<Strings> parse_in_place(std::string& body, const TokSeps& seps) {
  std::vector<Strings> lines;
  int pos = 0;
  while (pos >= 0) {
    int line_len = 0;
    // Has to come before the line is cut, since the cut puts a NUL over the line end that this
    // scan looks for.
    int next_line = text_next_line(body.data(), pos, &line_len);
    char* line = body.data() + pos;
    tok_cut(line + line_len);
    Strings row;
    int field = 0;
    while (line[0] != '\0') {
      int len = 0;
      int next = tok_next(line, &field, &len, seps);
      // The NUL makes the field a C string for the copy. It is taken back before the next
      // tok_next, which would otherwise see it as the end of the text.
      tok_cut(line + field + len);
      row.emplace_back(line + field);
      tok_restore();
      if (next < 0) break;
      field = next;
    }
    tok_restore();
    lines.push_back(row);
    pos = next_line;
  }
  return lines;
}

TEST(Tokenizer, ShiftJisFixturesParseAndStayByteIdentical) {
  const std::vector<Strings> expected = {
      {"box", "\x83\x5C\x83\x74\x83\x40", "\x95\x5C,\x8E\xA6", "\x83\x7C|\x83\x5B\x83\x5D"},
      {"[file=\x83\x5D.fig]|\x83\x7C"},
      {"end", "a,b", "\x83\x5C"},
  };
  for (const char* name : {"fields_crlf.txt", "fields_lf.txt"}) {
    auto file = platform::read_file(std::string(KOBU_TEST_DATA_DIR) + "/text/" + name);
    ASSERT_TRUE(file) << name;
    std::string body = *file;
    auto lines = parse_in_place(body, {"\t", ","});
    EXPECT_EQ(body, *file) << name;
    EXPECT_EQ(tok_cut_stack().depth, 0);
    // The CR LF file keeps its empty line; the LF file folds "\n\n" into one end.
    ASSERT_EQ(lines.size(), std::string(name) == "fields_crlf.txt" ? 4u : 3u) << name;
    EXPECT_EQ(lines[0], expected[0]);
    EXPECT_EQ(lines[1], expected[1]);
    // Taken from the back because the empty line shifts the index: 3 in the CR LF file, 2 in the
    // LF file.
    EXPECT_EQ(lines.back(), expected[2]);

    // Runs on the body that the first pass cut and restored. 83 7C and 83 5D end in the bytes of
    // "|" and "]", so only separators standing alone may split; in the second line the adjacent
    // "]|" yields the empty field.
    auto bars = parse_in_place(body, {"|", "]"});
    ASSERT_EQ(bars[0].size(), 2u);  // "ポ|ゼゾ" splits at the real bar only
    EXPECT_EQ(bars[0][1], "\x83\x5B\x83\x5D");
    EXPECT_EQ(bars[1], (Strings{"[file=\x83\x5D.fig", "", "\x83\x7C"}));
    EXPECT_EQ(body, *file);
  }
}

}  // namespace
