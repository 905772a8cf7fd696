/*
 * Pins the exact text that numbers are written as and the values that texts are read as. Writing
 * goes through 15 significant digits in fixed notation and changes to exponent form when the text
 * would be too long for a field to be read back. Fixed tables come first, then random values are
 * compared with digits taken from snprintf. Reading covers plain, grouped, integer and hexadecimal
 * texts, and huge values make the round trip through the tokenizer.
 */
#include "common/text/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "common/text/decimal_parse.h"
#include "common/text/tokenizer.h"

namespace {

TEST(NumberText, FifteenDigitTexts) {
  struct Case {
    double value;
    int width;
    std::string expected;
  };
  // A width of 3 pads 5 to "005" and cuts 12345 to "345", 1 writes the number plainly, and 0 puts
  // a sign column in front, blank for 1.5. The sum 0.1 + 0.2 is stored as about
  // 0.30000000000000004, which is 0.300000000000000 in 15 digits, and the trailing zeros are
  // dropped.
  const Case cases[] = {
      {0.1 + 0.2, 1, "0.3"},
      {1.0 / 3, 1, "0.333333333333333"},
      {1e20, 1, "100000000000000000000"},
      {5, 3, "005"},
      {12345, 3, "345"},
      {1e-200, 1, "0.000000"},
      {0.25, 1, "0.25"},
      {0.0025, 1, "0.0025"},
      {100, 1, "100"},
      {0, 1, "0"},
      {-0.0, 1, "0"},
      {-2.5, 1, "-2.5"},
      {1.5, 0, " 1.5"},
      {-1.5, 0, "-1.5"},
      {123456789012345678.0, 1, "123456789012346000"},
      {9.9999999999999999e5, 1, "1000000"},
      {1e100, 1, "10000000000000000159028911097599180468360808563945281389781327557747838772170381060813469985856815104.000000"},
  };
  for (const auto& c : cases) {
    char buffer[400];
    EXPECT_EQ(std::string(num_to_text(c.value, c.width, buffer)), c.expected) << c.value;
  }
  char buffer[32];
  // 5e-12 lies below the snapping limit and becomes zero, while a size of 1e-11 is kept, sign
  // included.
  EXPECT_STREQ(num_to_text_snapped(5e-12, buffer), "0");
  EXPECT_STREQ(num_to_text_snapped(-1e-11, buffer), "-0.00000000001");
}

// Texts the model files hold today: the writers must keep giving them byte
// for byte. Ties at the 16th digit round to even, as "%.14e" does.
TEST(NumberText, TrickyValuesKeepTheirText) {
  struct Case {
    double value;
    const char* expected;
  };
  // A carry can lengthen the number: 99999999999999.953 has 14 whole digits, which leaves one
  // decimal, and the 53 after that 9 rounds it up until the nines turn over to 100000000000000.
  const Case cases[] = {
      {-0.5, "-0.5"},
      {-2.0 / 3, "-0.666666666666667"},
      {2.675, "2.675"},
      {1.005, "1.005"},
      {0.1 + 0.7, "0.8"},
      {1.0000000000000004, "1"},
      {123456789012344.5, "123456789012344"},
      {123456789012345.5, "123456789012346"},
      {12345678901234.25, "12345678901234.2"},
      {-12345678901234.25, "-12345678901234.2"},
      {12345678901234.75, "12345678901234.8"},
      {100000000000000.25, "100000000000000"},
      {999999999999999.5, "1000000000000000"},
      {99999999999999.953, "100000000000000"},
      {65535.999999999993, "65536"},
      {1e15 + 1, "1000000000000000"},
      {72057594037927952.0, "72057594037928000"},
      {-7.25e20, "-725000000000000000000"},
      {1e-5, "0.00001"},
      {9.5367431640625e-07, "0.00000095367431640625"},
      {2.2204460492503131e-16, "0.000000000000000222044604925031"},
      {2.5e-99, "0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000025"},
      {1.1e-100, "0.00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000011"},
      {9.99999999999999e99, "9999999999999990000000000000000000000000000000000000000000000000000000000000000000000000000000000000"},
  };
  for (const auto& c : cases) {
    char buffer[400];
    EXPECT_STREQ(num_to_text(c.value, 1, buffer), c.expected);
    std::string appended = "x";
    num_append(appended, c.value);
    EXPECT_EQ(appended, std::string("x") + c.expected);
  }
}

// The 15-digit text as the C library's "%.14e" rounds it, with a blank or
// "-" in front: the form every number of a model file has had.
std::string printf_reference(double value) {
  char e[40];
  std::snprintf(e, sizeof e, "%.14e", std::fabs(value));
  const std::string digits = std::string(1, e[0]) + std::string(e + 2, 14);
  // e holds one digit, the point, 14 digits and the letter e, so the exponent starts at byte 17.
  // point counts the digits before the decimal point: 2.5e+00 gives 1, and 1e-05 gives -4, which
  // becomes four zeros after "0.".
  const int point = value == 0 ? 0 : std::atoi(e + 17) + 1;
  std::string text(1, value < 0 ? '-' : ' ');
  // Returns before the zeros are trimmed, since here they belong to the whole part: 1e14 would
  // otherwise shrink to "1".
  if (point >= 15) return text + digits + std::string(static_cast<std::size_t>(point - 15), '0');
  if (point <= 0) text += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  else text += digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

TEST(NumberText, EveryMagnitudeMatchesThePrintfDigits) {
  std::mt19937_64 random(62);
  std::uniform_real_distribution<double> exponent(-99.9, 99.9);
  std::uniform_int_distribution<int> decimals(0, 6);
  for (int i = 0; i < 200000; ++i) {
    double value = std::pow(10.0, exponent(random));
    // Values with few decimals, as placements and sizes mostly are.
    if (i % 2 == 0) value = std::round(value * std::pow(10.0, decimals(random))) / std::pow(10.0, decimals(random));
    if (i % 3 == 0) value = -value;
    // Rounding turns small values into zero, and the bounds keep out sizes written in another
    // form, as 1e-200 is with "0.000000".
    if (value == 0 || std::fabs(value) >= 1e100 || std::fabs(value) <= 1e-100) continue;
    char buffer[400];
    const std::string expected = printf_reference(value);
    ASSERT_EQ(num_to_text(value, 0, buffer), expected) << value;
    std::string appended;
    num_append(appended, value);
    // num_append writes no blank for a positive number, so it is taken off the expected text; a
    // minus stays.
    ASSERT_EQ(appended, expected[0] == ' ' ? expected.substr(1) : expected) << value;
  }
}

TEST(NumberText, HugeValuesNeverOverrunTheBuffer) {
  char small[32];
  num_to_text(1e308, 1, small);
  EXPECT_DOUBLE_EQ(text_to_double(small), 1e308);  // exponent form, same value
  num_to_text(-1.7976931348623157e308, 1, small);
  EXPECT_DOUBLE_EQ(text_to_double(small), -1.7976931348623157e308);
  char tiny[4];
  // No size is passed, so the writer has to know the array's own length. Four bytes are too few
  // even for "1e+308", and the text is left empty instead of showing a cut number.
  num_to_text(1e308, 1, tiny);
  EXPECT_STREQ(tiny, "");
  char room[400];
  EXPECT_STREQ(num_to_text(1e308, 1, room), "1e+308");
}

// A field is read from its first 110 bytes: a fixed text whose whole part
// is longer would read back as another number, so it gives way to the
// shortest exponent form.
TEST(NumberText, HugeValuesReadBackThroughTheFieldReader) {
  struct Case {
    double value;
    bool fixed;
  };
  // The sign counts toward the 110 bytes: -1e108 has 109 digits and a minus and just fits, while
  // -1.5e109 has 110 digits and a minus and does not. Without a sign the step lies between 110
  // digits and the 111 of 1e110.
  const Case cases[] = {
      {9.999999999999999e109, true},  {1e110, false},  {-1e108, true},  {-1.5e109, false},
      {1.7976931348623157e308, false}, {3.3e117, false}, {1e100, true},
  };
  for (const Case& c : cases) {
    char buffer[400];
    const std::string text = num_to_text(c.value, 1, buffer);
    SCOPED_TRACE(text);
    EXPECT_EQ(text.find('e') == std::string::npos, c.fixed);
    int pos = 0, len = 0;
    EXPECT_EQ(tok_next_double(text.c_str(), &pos, &len, TokSeps("\t")), c.value);
  }
}

TEST(NumberText, FormatDecimals) {
  struct Case {
    int decimals;
    double value;
    const char* expected;
  };
  // Halves go away from zero in decimal: 2.675 is stored slightly below the half, but its 15-digit
  // text is 2.675, hence 2.68. A negative count rounds left of the point, -1250 to -1300, and a
  // carry may add a digit, 9.96 to 10.0.
  const Case cases[] = {
      {2, 2.675, "2.68"},      // rounded on the decimal text
      {1, 9.96, "10.0"},
      {1, 1.25, "1.3"},
      {1, -1.25, "-1.3"},
      {2, 1, "1.00"},
      {3, -0.9996, "-1.000"},
      {1, 99.99, "100.0"},
      {0, 2.5, "3"},
      {0, -2.5, "-3"},          // half away from zero, not toward
      {0, -2.7, "-3"},
      {0, 1e12, "1000000000000"},  // beyond a 32-bit integer
      {-2, 1234, "1200"},
      {-2, -1250, "-1300"},
      {-1, 5e15, "5000000000000000"},
      {99, 1.23456, "1.23456"},
  };
  for (const auto& c : cases) {
    char buffer[64];
    EXPECT_STREQ(num_format_decimals(c.decimals, c.value, buffer, sizeof buffer), c.expected)
        << c.decimals << " " << c.value;
  }
  char buffer[8];
  // Ninety decimals need 92 characters, so the text is left empty rather than cut.
  EXPECT_STREQ(num_format_decimals(90, 1.5, buffer, sizeof buffer), "");  // cannot fit
}

TEST(NumberText, RoundingAndSmallHelpers) {
  char buffer[64];
  EXPECT_STREQ(num_round_to_text(2.345, 2, buffer), "2.35");
  EXPECT_STREQ(num_round_to_text(-2.5, 0, buffer), "-3");
  EXPECT_STREQ(num_round_to_text(3e15, 3, buffer), "3000000000000000");
  EXPECT_EQ(num_snap_zero(5e-12), 0.0);
  EXPECT_EQ(num_snap_zero(1e-11), 1e-11);
  EXPECT_EQ(num_sign(-3), -1.0);
  EXPECT_EQ(num_sign(0), 0.0);
  EXPECT_EQ(num_sign(2), 1.0);
  // The value stands between its bounds in the argument list: low, value, high.
  EXPECT_EQ(clamp_value(0, -3, 10), 0);
  EXPECT_EQ(clamp_value(0, 12, 10), 10);
  EXPECT_EQ(clamp_value(0, 4, 10), 4);
  EXPECT_DOUBLE_EQ(num_parse_grouped("1,234,567.5"), 1234567.5);
  EXPECT_DOUBLE_EQ(num_parse_grouped(" -2,000"), -2000);
}

TEST(NumberText, DecimalParsing) {
  EXPECT_DOUBLE_EQ(text_to_double("  -1.5e2xyz"), -150);
  EXPECT_DOUBLE_EQ(text_to_double("+.5"), 0.5);
  EXPECT_DOUBLE_EQ(text_to_double("abc"), 0);
  EXPECT_DOUBLE_EQ(text_to_double("--1"), 0);
  EXPECT_EQ(text_to_double("1e-999"), 0.0);
  // Whole numbers around the short-integer path read as the general one.
  const struct {
    const char* text;
    double value;
  } numbers[] = {{"200", 200},
                 {"007", 7},
                 {"200 ", 200},
                 {"12x", 12},
                 {"0x10", 0},
                 {"12.5", 12.5},
                 {"12e2", 1200},
                 {"12E-1", 1.2},
                 {"12.", 12},
                 {"123456789012345", 123456789012345.0},
                 {"9007199254740993", 9007199254740992.0},
                 {"12345678901234567890", 12345678901234567890.0},
                 {"-25", -25}};
  // 9007199254740993 is 2^53 + 1, which no double holds, so it reads as the even neighbour below;
  // "0x10" stops at the x and reads as 0.
  for (const auto& n : numbers) EXPECT_EQ(text_to_double(n.text), n.value) << n.text;
  // An integer has no negative zero, so a path that reads the digits as an integer must apply the
  // sign to the double.
  EXPECT_TRUE(std::signbit(text_to_double("-0")));
  EXPECT_EQ(text_to_int(" +42abc"), 42);
  // One below the range clamps to the smallest int, spelled as a difference because 2147483648
  // does not fit a 32-bit int.
  EXPECT_EQ(text_to_int("-2147483649"), -2147483647 - 1);
  EXPECT_EQ(text_to_int("x1"), 0);
  EXPECT_EQ(text_to_hex("0xff"), 255);
  EXPECT_EQ(text_to_hex(" -10"), -16);
}

}  // namespace
