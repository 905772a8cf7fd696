// The toolkit-free logic of the recording-format, window-size and display
// dialogs and the image names.
#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "shell/recording/avi_format_form.h"
#include "shell/recording/image_output.h"
#include "shell/recording/window_size_form.h"
#include "xview/core/xview.h"

namespace {

// The limit is applied by apply_avi_format, not while editing: the data may hold 2 or 60, and the
// settings then receive 5 or 30.
TEST(AviFormatForm, FrameRateIsHeldBetweenFiveAndThirtyAndTheRestComesBackAsEdited) {
  const struct {
    int entered, kept;
  } rates[] = {{2, 5}, {4, 5}, {5, 5}, {6, 6}, {30, 30}, {31, 30}, {60, 30}, {-7, 5}};
  for (const auto& r : rates) {
    // Fresh settings for each row, so that no rate is left over from the row before.
    CaptureSettings capture;
    AviFormatData data = avi_format_from(capture);
    data.fps = r.entered;
    apply_avi_format(data, capture);
    EXPECT_EQ(capture.fps, r.kept) << r.entered;
  }
  CaptureSettings capture;
  AviFormatData data = avi_format_from(capture);
  // Untouched settings supply these values, which the edits below then replace.
  EXPECT_EQ(data.width, 640);
  EXPECT_EQ(data.fps, 30);
  EXPECT_EQ(data.series_type, 1);
  data.width = 320;
  data.height = 240;
  data.avi_path = "d:\\movies\\a.avi";
  data.series_type = 0;
  data.target_item = "door";
  data.skip_on = 1;
  apply_avi_format(data, capture);
  EXPECT_EQ(capture.frame_width, 320);
  EXPECT_EQ(capture.frame_height, 240);
  EXPECT_STREQ(capture.movie_file, "d:\\movies\\a.avi");
  // Two fields change their names on the way: series_type arrives as file_type and skip_on as
  // skip_frames.
  EXPECT_EQ(capture.file_type, 0);
  EXPECT_EQ(capture.target_item, "door");
  EXPECT_EQ(capture.skip_frames, 1);
}

// A text may take 1023 bytes, and a double-byte character is never split to fill that room. With
// 1022 single bytes in front, only one byte is left for a character that needs two, so it is
// dropped whole and 1022 bytes remain.
TEST(AviFormatForm, LongTextsAreCutAtAWholeCharacterInsideTheirFields) {
  CaptureSettings capture;
  AviFormatData data = avi_format_from(capture);
  // 1022 single bytes, then a double-byte character that would end on byte 1024.
  const std::string long_text = std::string(1022, 'a') + "\x82\xa0" + "tail";
  data.avi_path = data.series_path = data.target_item = data.target_content = long_text;
  apply_avi_format(data, capture);
  EXPECT_EQ(std::string(capture.movie_file), std::string(1022, 'a'));
  EXPECT_EQ(std::string(capture.image_path), std::string(1022, 'a'));
  // The two target texts are cut at the same place as the paths.
  EXPECT_EQ(capture.target_item, std::string(1022, 'a'));
  EXPECT_EQ(capture.target_content, std::string(1022, 'a'));
  // One byte shorter lets the character in whole.
  data.avi_path = std::string(1021, 'a') + "\x82\xa0";
  // 1021 + 2 = 1023 bytes, the longest text that still fits.
  apply_avi_format(data, capture);
  EXPECT_EQ(std::string(capture.movie_file), data.avi_path);
}

// Blanks around the number and a sign are accepted. Anything else after the digits, an empty text
// or a value too large for an int gives no value, so a caller can tell "not a number" from 0.
TEST(AviFormatForm, IntegerEditsTakeWholeNumbersOnly) {
  const struct {
    const char* text;
    std::optional<int> value;
  } cases[] = {{"30", 30}, {" 12 ", 12}, {"-5", -5}, {"+7", 7}, {"", std::nullopt}, {"1.5", std::nullopt},
               {"abc", std::nullopt}, {"12x", std::nullopt}, {"99999999999", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(parse_whole_number(c.text), c.value) << c.text;
}

// Unlike parse_whole_number, this reading never refuses: it takes the leading digits, so "800px"
// gives 800, and a text without any counts as 0 and is raised to the minimum. The upper limit is
// 8192, and numbers beyond the range of int end at the limit on their side.
TEST(WindowSizeForm, SizesKeepToTheirLimitsAndNoNumberReadsAsZero) {
  const struct {
    const char* text;
    int minimum, size;
  } cases[] = {{"10", 8, 10}, {"5", 8, 8},    {"8", 8, 8},     {"9", 8, 9},   {"-3", 8, 8}, {"abc", 8, 8},
               {"16", 16, 16}, {"10", 16, 16}, {"17", 16, 17}, {"", 16, 16}, {"0", 16, 16}, {"800px", 16, 800},
               {"8192", 8, 8192}, {"8193", 16, 8192}, {"99999999999", 8, 8192}, {"-99999999999", 16, 16}};
  for (const auto& c : cases) EXPECT_EQ(size_from_edit(c.text, c.minimum), c.size) << c.text << " " << c.minimum;
}

TEST(WindowSizeForm, EachGroupButtonTakesItsGroupAndSetsItsFlag) {
  WindowSizeData initial;
  initial.window_width = 640;
  initial.window_height = 480;
  initial.image_folder = ".";
  initial.image_width = 100;
  initial.image_height = 200;
  initial.auto_width = 100;
  initial.auto_height = 250;
  // In order: window width and height, image folder, image width and height, automatic width and
  // height. "10" stands for both a window height and an image height because their minimums
  // differ: the first becomes 16, the second stays 10.
  WindowSizeEdits edits = {"300", "10", "pics", "5", "10", "12", "400"};

  // Each group starts from its own copy of the initial data, so the fields of the other groups
  // must still hold their old values.
  WindowSizeData size = initial;
  take_window_size(size, edits);
  EXPECT_EQ(size.changes, kChangedWindowSize);
  EXPECT_EQ(size.window_width, 300);
  EXPECT_EQ(size.window_height, 16);
  EXPECT_EQ(size.image_width, 100);
  EXPECT_EQ(size.image_folder, ".");

  WindowSizeData image = initial;
  take_image(image, edits);
  EXPECT_EQ(image.changes, kChangedImage);
  EXPECT_EQ(image.window_width, 640);
  EXPECT_EQ(image.image_folder, "pics");
  EXPECT_EQ(image.image_width, 8);
  EXPECT_EQ(image.image_height, 10);
  // The automatic size has the window's minimum of 16, not the image's 8, so "12" is raised.
  EXPECT_EQ(image.auto_width, 16);
  EXPECT_EQ(image.auto_height, 400);

  WindowSizeData all = initial;
  take_all(all, edits);
  EXPECT_EQ(all.changes, kChangedWindowSize | kChangedImage | kChangedStereo);
  EXPECT_EQ(all.window_height, 16);
  EXPECT_EQ(all.image_width, 8);

  // The edits show what they were given.
  EXPECT_EQ(edits_of(initial), (WindowSizeEdits{"640", "480", ".", "100", "200", "100", "250"}));
}

// Mode 3 has no button. It maps to kNoStereoChoice, and that choice returns the earlier mode
// unchanged. Choice 0 is a real one and replaces mode 2.
TEST(WindowSizeForm, AModeWithoutARadioButtonIsKept) {
  EXPECT_EQ(stereo_choice_of(0), 0);
  EXPECT_EQ(stereo_choice_of(2), 2);
  EXPECT_EQ(stereo_choice_of(3), kNoStereoChoice);
  EXPECT_EQ(stereo_mode_after(kNoStereoChoice, 3), 3);
  EXPECT_EQ(stereo_mode_after(1, 3), 1);
  EXPECT_EQ(stereo_mode_after(0, 2), 0);
}

// An exponent and surrounding blanks are fine, so " 1e2 " is 100. "nan" and "inf" are refused
// although the C library's number parsing accepts them.
TEST(WindowSizeForm, EyeDistanceTakesDecimalNumbersOnly) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {{"65", 65.0}, {"-65.5", -65.5}, {" 1e2 ", 100.0}, {"", std::nullopt}, {"abc", std::nullopt},
               {"6 5", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(parse_number(c.text), c.value) << c.text;
}

// With 1 the stem is the model's file name without folder and last extension, so "hall.v2.fig"
// keeps its ".v2". With 0 it is month, day, hour, minute and second, two digits each: 01 02 14 03
// 05. The year is not part of it.
TEST(ImageNames, TheModelsNameOrTheTimeAsTenDigits) {
  platform::LocalTime t;
  t.year = 2026;
  t.month = 1;
  t.day = 2;
  t.hour = 14;
  t.minute = 3;
  t.second = 5;
  EXPECT_EQ(image_file_stem("C:\\data\\hall.fig", 1, t), "hall");
  EXPECT_EQ(image_file_stem("hall.v2.fig", 1, t), "hall.v2");
  // A model without a name gives an empty stem; the time does not step in for it.
  EXPECT_EQ(image_file_stem("", 1, t), "");
  EXPECT_EQ(image_file_stem("hall.fig", 0, t), "0102140305");
  // The largest value of each part still fills exactly two digits.
  t.month = 12;
  t.day = 31;
  t.hour = 23;
  t.minute = 59;
  t.second = 59;
  EXPECT_EQ(image_file_stem("hall.fig", 0, t), "1231235959");
}

}  // namespace
