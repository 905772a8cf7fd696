#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figure2d/core/width_forms.h"
#include "tests/support/run_program.h"

using test_support::run_program;

namespace {

std::string code_bytes(unsigned code) {
  std::string s;
  if (code > 0xFF) s += static_cast<char>(code >> 8);
  s += static_cast<char>(code & 0xFF);
  return s;
}

// Lines of CP932 text as UTF-8 through iconv.
std::vector<std::string> iconv_lines(const std::string& input, const char* from, const char* to) {
  auto result = run_program({"iconv", "-c", "-f", from, "-t", to}, input);
  EXPECT_TRUE(result.has_value());
  std::vector<std::string> lines;
  if (!result) return lines;
  std::string line;
  for (char c : result->out) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  return lines;
}

}  // namespace

// Each pair (single byte, full-width form) decodes through iconv to two
// characters that Unicode's compatibility normalisation makes equal; the
// voiced marks map to the spacing marks U+309B/U+309C, whose
// normalisation carries a leading blank.
TEST(WidthForms, FullWidthTableAgreesWithIconvAndUnicode) {
  std::string input;
  for (unsigned b = 0x20; b <= 0xDF; ++b) {
    if (b > 0x7E && b < 0xA1) continue;
    input += code_bytes(b) + "\t" + code_bytes(single_to_double(b)) + "\n";
    EXPECT_GT(single_to_double(b), 0xFFu) << b;
    EXPECT_EQ(double_to_single(single_to_double(b)), b) << b;
  }
  const std::string script =
      "import sys, unicodedata\n"
      "bad = n = 0\n"
      "for line in sys.stdin.read().split('\\n')[:-1]:\n"
      "  half, full = line.split('\\t'); n += 1\n"
      "  nh, nf = unicodedata.normalize('NFKC', half), unicodedata.normalize('NFKC', full)\n"
      "  if nf != nh and nf != ' ' + nh: print('mismatch', ascii(half), ascii(full)); bad += 1\n"
      "print('checked', n, bad)\n";
  auto iconv = run_program({"iconv", "-f", "CP932", "-t", "UTF-8"}, input);
  ASSERT_TRUE(iconv.has_value());
  ASSERT_EQ(iconv->exit_code, 0);
  auto checked = run_program({"python3", "-c", script}, iconv->out);
  ASSERT_TRUE(checked.has_value());
  EXPECT_EQ(checked->out, "checked 158 0\n");
}

TEST(WidthForms, JisToShiftJisAgreesWithIconvOverTheWholeGrid) {
  std::string input;
  std::vector<unsigned> codes;
  for (unsigned row = 0x21; row <= 0x7E; ++row) {
    for (unsigned cell = 0x21; cell <= 0x7E; ++cell) {
      codes.push_back(row << 8 | cell);
      input += static_cast<char>(row | 0x80);
      input += static_cast<char>(cell | 0x80);
      input += '\n';
    }
  }
  const auto lines = iconv_lines(input, "EUC-JP", "SHIFT_JIS");
  ASSERT_EQ(lines.size(), codes.size());
  int assigned = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const unsigned sjis = jis_to_sjis(codes[i]);
    EXPECT_EQ(sjis_to_jis(sjis), codes[i]);
    if (lines[i].empty()) continue;  // no character at this code
    ++assigned;
    EXPECT_EQ(lines[i], code_bytes(sjis)) << std::hex << codes[i];
  }
  EXPECT_GT(assigned, 6800);
  EXPECT_EQ(jis_to_sjis(0x2120), 0u);
  EXPECT_EQ(jis_to_sjis(0x7F21), 0u);
  EXPECT_EQ(sjis_to_jis(0x817F), 0u);
}

TEST(WidthForms, ConvertsStringsBothWays) {
  char out[64];
  // Tab and CR are dropped; a lone lead byte at the end stops the walk.
  EXPECT_EQ(to_full_width("A\t1\r\x82", out, sizeof out), 4);
  EXPECT_STREQ(out, "\x82\x60\x82\x50");
  // 0xA0 has no full-width form and ends the result.
  EXPECT_EQ(to_full_width("a\xA0z", out, sizeof out), 2);
  // An ideograph has no half-width form; katakana and letters do.
  EXPECT_EQ(to_half_width("\x88\x9F\x83\x4A\x82\x60x", out, sizeof out), 4);
  EXPECT_STREQ(out, ".\xB6" "Ax");
  // The result is cut at a character boundary to fit.
  EXPECT_EQ(to_full_width("abc", out, 6), 4);
  EXPECT_EQ(to_full_width(nullptr, out, sizeof out), 0);
  EXPECT_EQ(to_half_width("a", nullptr, 4), 0);
}
