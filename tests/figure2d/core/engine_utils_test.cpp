/*
 * Checks the small helpers for rounding, text bytes, angles, heap blocks, segments and the Escape
 * key, largely at the edges of their input. They need no figure. The key polling keeps its
 * interval and its count between calls, so the steps of that test depend on their order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "figure2d/core/engine_utils.h"
#include "platform/input_state.h"

// 2147483646.6 still rounds to a value that fits, whereas 1e300 and the infinity are held at the
// limits. NaN gives INT32_MIN, so it cannot be told from a hugely negative number.
TEST(RoundInt, HalvesAwayFromZeroAndSaturates) {
  struct Case {
    double in;
    int out;
  } cases[] = {{2.5, 3},
               {-2.5, -3},
               {0.49, 0},
               {-0.5, -1},
               {2147483646.6, INT32_MAX},
               {-2147483647.6, INT32_MIN},
               {1e300, INT32_MAX},
               {-std::numeric_limits<double>::infinity(), INT32_MIN},
               {std::nan(""), INT32_MIN}};
  for (const Case& c : cases) EXPECT_EQ(round_int(c.in), c.out) << c.in;
}

// The class comes from one byte without its neighbours: 0xA0 counts as a single-byte character and
// 0x81 as a lead byte.
TEST(SjisCharClass, ClassifiesOneByte) {
  const unsigned char bytes[] = {0xA0, 0xDF, 0x7F, 0x80, 0xFD, 0x81, 0xFC, 0x0D, 0x41, 0x00};
  const int classes[] = {1, 1, 4, 4, 4, 2, 2, 3, 1, 0};
  const char* text = reinterpret_cast<const char*>(bytes);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(sjis_char_class(text, i), classes[i]) << i;
  EXPECT_EQ(sjis_char_class(text, -1), -1);
}

// A full turn stays 360 and is not folded to 0. At 1e300, subtracting 360 leaves a double
// unchanged, so repeated subtraction would never end.
TEST(NormalizeDegrees, BringsIntoOneTurnWithoutLooping) {
  EXPECT_EQ(normalize_degrees(720.0), 360.0);
  EXPECT_EQ(normalize_degrees(-30.0), 330.0);
  EXPECT_EQ(normalize_degrees(360.0), 360.0);
  EXPECT_EQ(normalize_degrees(400.0), 40.0);
  const double huge = normalize_degrees(1e300);
  EXPECT_TRUE(huge >= 0.0 && huge <= 360.0);
  EXPECT_TRUE(std::isinf(normalize_degrees(std::numeric_limits<double>::infinity())));
}

TEST(DynStringSet, CopiesAppendsResizesAndFrees) {
  char* s = dyn_string_set(nullptr, "abc", "de", 0);
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s, "abcde");
  // The source lies in the block being replaced, so it has to be read before that block is
  // released or moved. s takes each result because the old address may no longer be valid.
  s = dyn_string_set(s, s + 3, nullptr, 0);  // a text inside the block itself
  EXPECT_STREQ(s, "de");
  s = dyn_string_set(s, s, s, 0);  // appending the block to itself
  EXPECT_STREQ(s, "dede");
  s = dyn_string_set(s, nullptr, nullptr, 5);
  ASSERT_NE(s, nullptr);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s[i], '\0');
  EXPECT_EQ(dyn_string_set(s, nullptr, nullptr, 0), nullptr);
}

TEST(SafeFree, SkipsNullAndFillPattern) {
  EXPECT_EQ(safe_free(nullptr), nullptr);
  EXPECT_EQ(safe_free(reinterpret_cast<void*>(std::uintptr_t{0xCDCDCDCD})), nullptr);
  EXPECT_EQ(safe_free(std::malloc(4)), nullptr);
  // The 8-byte block is handed over to renew_zeroed; the test frees just the one it gets back.
  void* block = renew_zeroed(std::malloc(8), 16);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::memcmp(block, "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16), 0);
  std::free(block);
}

TEST(ExtendSegment, LengthensShortensAndRefusesPoints) {
  double a = 7, b = 7, c = 7, d = 7;
  EXPECT_EQ(extend_segment(0, 0, 10, 0, &a, &b, &c, &d, 0.0), 1);
  EXPECT_EQ(a, 7);  // distance 0 writes nothing
  EXPECT_EQ(extend_segment(0, 0, 10, 0, &a, &b, &c, &d, 2.0), 1);
  EXPECT_DOUBLE_EQ(a, -2);
  EXPECT_DOUBLE_EQ(c, 12);
  // A negative distance pulls both ends inwards, so 0 to 10 becomes 1 to 9.
  EXPECT_EQ(extend_segment(0, 0, 0, 10, &a, &b, &c, &d, -1.0), 1);
  EXPECT_DOUBLE_EQ(b, 1);
  EXPECT_DOUBLE_EQ(d, 9);
  // Two equal ends give no direction to extend along.
  EXPECT_EQ(extend_segment(3, 3, 3, 3, &a, &b, &c, &d, 1.0), 0);
}

TEST(RotateVector, TurnsClockwiseForPositiveAngles) {
  double x = 0, y = 0;
  rotate_vector(1, 0, 90, &x, &y);
  EXPECT_NEAR(x, 0, 1e-12);
  EXPECT_NEAR(y, -1, 1e-12);
}

TEST(CutAtLineEnd, CutsAtFirstCrOrLf) {
  char line[] = "abc\r\ndef";
  cut_at_line_end(line);
  EXPECT_STREQ(line, "abc");
}

TEST(EscapePressed, ReadsTheKeyOnlyEveryIntervalthCall) {
  platform::set_key_down(platform::kVkEscape, true);
  // A positive argument sets the interval and gives 0 even with the key down. After 200, the next
  // 199 calls give 0 and the 200th reads the key.
  EXPECT_EQ(escape_pressed(200), 0);
  for (int i = 0; i < 199; ++i) ASSERT_EQ(escape_pressed(0), 0) << i;
  EXPECT_EQ(escape_pressed(0), 1);
  platform::set_key_down(platform::kVkEscape, false);
  EXPECT_EQ(escape_pressed(1), 0);
  EXPECT_EQ(escape_pressed(0), 0);
  platform::set_key_down(platform::kVkEscape, true);
  EXPECT_EQ(escape_pressed(0), 1);  // returns at once while the key stays held
  // The key state outlives this test, so it is put back for those that follow.
  platform::release_all_keys();
}
