#include "common/text/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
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
  EXPECT_STREQ(num_to_text_snapped(5e-12, buffer), "0");
  EXPECT_STREQ(num_to_text_snapped(-1e-11, buffer), "-0.00000000001");
}

TEST(NumberText, HugeValuesNeverOverrunTheBuffer) {
  char small[32];
  num_to_text(1e308, 1, small);
  EXPECT_DOUBLE_EQ(text_to_double(small), 1e308);  // exponent form, same value
  num_to_text(-1.7976931348623157e308, 1, small);
  EXPECT_DOUBLE_EQ(text_to_double(small), -1.7976931348623157e308);
  char tiny[4];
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
  const Case cases[] = {
      {9.999999999999999e109, true},  {1e110, false},  {-1e108, true},  {-1.5e109, false},
      {1.7976931348623157e308, false}, {3.3e117, false}, {1e100, true},
      {-INFINITY, true},  // "-inf" reads back as itself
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
  EXPECT_TRUE(std::isinf(text_to_double("1e999")));
  EXPECT_EQ(text_to_double("1e-999"), 0.0);
  EXPECT_EQ(text_to_int(" +42abc"), 42);
  EXPECT_EQ(text_to_int("-2147483649"), -2147483647 - 1);
  EXPECT_EQ(text_to_int("x1"), 0);
  EXPECT_EQ(text_to_hex("0xff"), 255);
  EXPECT_EQ(text_to_hex(" -10"), -16);
}

}  // namespace
