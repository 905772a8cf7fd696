/*
 * Pins how the decimal readers answer texts whose value is no finite double, and that other texts
 * are not touched by that rule. The same strings go through the plain reader, the one that reports
 * success and the comma-grouped one, and a list of fields goes through the tokenizer's readers. A
 * plain reader answers such a text with zero, a reporting one with false.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/text/decimal_parse.h"
#include "common/text/number_text.h"
#include "common/text/tokenizer.h"

namespace {

// Texts whose number is no finite double, as other programs and people
// write them.
constexpr const char* kNotFinite[] = {"nan",  "inf",     "-nan",   "1e309",    "-1e309", "NaN",    "INF",
                                      "+inf", "infinity", "-Infinity", "nan(1)", " nan", "1e999x", "9e400", "infantry"};

TEST(FiniteNumbers, NumbersThatAreNotFiniteReadAsNoNumber) {
  for (const char* text : kNotFinite) {
    EXPECT_EQ(text_to_double(text), 0.0) << text;
    // -0.0 == 0.0 holds, so the equality above would let "-nan" or "-1e309" pass with a negative
    // zero.
    EXPECT_FALSE(std::signbit(text_to_double(text))) << text;
    double value = 7;
    EXPECT_FALSE(text_to_finite(text, &value)) << text;
    EXPECT_EQ(value, 0.0) << text;
    EXPECT_EQ(num_parse_grouped(text), 0.0) << text;
  }
  // 1000e306 is 1e309, which overflows only once the comma is dropped and the digits are joined.
  EXPECT_EQ(num_parse_grouped("1,000e306"), 0.0);
}

TEST(FiniteNumbers, FiniteTextsReadAsBefore) {
  const struct {
    const char* text;
    double value;
  } finite[] = {{"1e308", 1e308},    {"-1.7976931348623157e308", -1.7976931348623157e308},
                {"1e-400", 0},       {"abc", 0},
                {"", 0},             {"12x", 12},
                {"-2.5", -2.5},      {"1e30nan", 1e30},
                {"n", 0}};
  // Underflow and text without a number still count as finite: "1e-400" and "abc" give 0 and true.
  for (const auto& f : finite) {
    EXPECT_EQ(text_to_double(f.text), f.value) << f.text;
    double value = 7;
    EXPECT_TRUE(text_to_finite(f.text, &value)) << f.text;
    EXPECT_EQ(value, f.value) << f.text;
  }
}

TEST(FiniteNumbers, TokenizerFieldsTellWhatTheyRefuse) {
  static const TokSeps comma(",");
  const std::string text = "1.5,nan,,inf,1e309,-nan,2";
  int pos = 0, len = 0;
  double read[7];
  for (double& r : read) r = tok_next_double(text.c_str(), &pos, &len, comma, nullptr, 0, -1);
  EXPECT_EQ(read[0], 1.5);
  EXPECT_EQ(read[1], 0) << "a number that is not finite reads as a bad number";
  EXPECT_EQ(read[2], -1) << "an empty field keeps the default";
  for (int i = 3; i < 6; ++i) EXPECT_EQ(read[i], 0) << i;
  EXPECT_EQ(read[6], 2);

  const struct {
    bool taken;
    double value;
    int length;
  } expected[] = {{true, 1.5, 3}, {false, -1, 3}, {false, -1, 0}, {false, -1, 3},
                  {false, -1, 5}, {false, -1, 4}, {true, 2, 1}};
  pos = 0;
  for (const auto& e : expected) {
    double value = -1;
    // A refused field keeps the caller's -1, where text_to_finite writes 0, yet len still tells
    // its size and pos moves on.
    EXPECT_EQ(tok_next_finite(text.c_str(), &pos, &len, comma, &value), e.taken) << e.value;
    EXPECT_EQ(value, e.value);
    EXPECT_EQ(len, e.length);
  }
  double value = -1;
  EXPECT_FALSE(tok_next_finite(text.c_str(), &pos, &len, comma, &value)) << "nothing left";
  EXPECT_EQ(value, -1);
}

}  // namespace
