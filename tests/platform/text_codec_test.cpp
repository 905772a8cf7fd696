#include "platform/text_codec.h"

#include "tests/support/run_program.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

using platform::cp932_to_utf16;
using platform::cp932_to_utf8;
using platform::utf16_to_cp932;
using platform::utf8_to_cp932;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

std::string iconv_program(const char* from, const char* to, const std::string& input) {
  const auto r = test_support::run_program({"iconv", "-c", "-f", from, "-t", to}, input);
  EXPECT_TRUE(r.has_value()) << "iconv could not be started";
  return r ? r->out : std::string();
}

bool is_lead(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Every two-byte code the iconv program accepts decodes as it does and
// encodes back as it does; codes that are the table's own choice for their
// character come back unchanged.
TEST(Cp932, EveryDoubleByteCodeAgreesWithTheIconvProgram) {
  std::vector<std::string> codes;
  std::string pairs, trails;
  for (int lead = 0; lead < 256; ++lead) {
    if (!is_lead(lead)) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      codes.push_back({static_cast<char>(lead), static_cast<char>(trail)});
      pairs += codes.back() + "\n";
    }
  }
  for (int trail = 0x40; trail <= 0xFC; ++trail) trails += std::string(1, static_cast<char>(trail)) + "\n";

  // With -c, iconv drops a refused lead byte and decodes the trail byte
  // alone; a line equal to that decoding is a refused pair.
  const auto decoded = lines_of(iconv_program("CP932", "UTF-8", pairs));
  const auto alone = lines_of(iconv_program("CP932", "UTF-8", trails));
  ASSERT_EQ(decoded.size(), codes.size());
  ASSERT_EQ(alone.size(), static_cast<std::size_t>(0xFC - 0x40 + 1));

  std::vector<std::string> valid_codes, valid_chars;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const int trail = static_cast<unsigned char>(codes[i][1]);
    if (decoded[i].empty() || decoded[i] == alone[trail - 0x40]) continue;
    valid_codes.push_back(codes[i]);
    valid_chars.push_back(decoded[i]);
  }
  ASSERT_GT(valid_codes.size(), 7000u);

  std::string chars_text;
  for (const auto& c : valid_chars) chars_text += c + "\n";
  const auto encoded = lines_of(iconv_program("UTF-8", "CP932", chars_text));
  ASSERT_EQ(encoded.size(), valid_chars.size());

  std::size_t unchanged = 0;
  for (std::size_t i = 0; i < valid_codes.size(); ++i) {
    const std::string code = valid_codes[i];
    ASSERT_EQ(cp932_to_utf8(code), valid_chars[i]) << std::hex << int(static_cast<unsigned char>(code[0]))
                                                   << int(static_cast<unsigned char>(code[1]));
    ASSERT_EQ(utf8_to_cp932(valid_chars[i]), encoded[i]);
    const std::u16string wide = cp932_to_utf16(code);
    ASSERT_EQ(wide.size(), 1u);
    ASSERT_EQ(utf16_to_cp932(wide), encoded[i]);
    if (encoded[i] == code) ++unchanged;
  }
  // Only the duplicated NEC and IBM extension codes map elsewhere.
  EXPECT_GT(unchanged, valid_codes.size() - 500);
}

TEST(Cp932, WaveDashIsFullWidthTilde) {
  EXPECT_EQ(cp932_to_utf16("\x81\x60"), u"\uFF5E");
  EXPECT_EQ(utf16_to_cp932(u"\uFF5E"), "\x81\x60");
}

TEST(Cp932, MixedTextRoundTrips) {
  const std::string sjis = "ABC \x82\xA0\x83\x5C\xB1 x";  // "ABC あソｱ x"
  EXPECT_EQ(cp932_to_utf8(sjis), "ABC \xE3\x81\x82\xE3\x82\xBD\xEF\xBD\xB1 x");
  EXPECT_EQ(utf8_to_cp932(cp932_to_utf8(sjis)), sjis);
}

TEST(Cp932, BadInputIsReplacedAndConversionGoesOn) {
  struct Case {
    std::string sjis;
    std::u16string wide;
  };
  const Case cases[] = {
      {"A\x85\x40" "B", u"A\uFFFD@B"},  // unassigned pair: lead replaced, trail read alone
      {"A\x82", u"A\uFFFD"},           // lead byte cut off at the end
      {std::string("\x00Z", 2), std::u16string(u"\0Z", 2)},
  };
  for (const auto& c : cases) EXPECT_EQ(cp932_to_utf16(c.sjis), c.wide);
  EXPECT_EQ(utf8_to_cp932("a\xE2\x82\xAC" "b"), "a?b");  // the euro sign has no code here
  EXPECT_EQ(utf8_to_cp932("a\xFF" "b"), "a?b");          // malformed UTF-8
  EXPECT_EQ(utf16_to_cp932(std::u16string(u"a") + char16_t(0xD800) + u"b"), "a?b");
}

TEST(Cp932, LongTextKeepsEveryByte) {
  std::string sjis;
  for (int i = 0; i < 100000; ++i) sjis += "\x88\x9F";  // 亜
  EXPECT_EQ(utf8_to_cp932(cp932_to_utf8(sjis)), sjis);
}

}  // namespace
