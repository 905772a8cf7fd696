#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "scene/bridge/cbusmdl.h"
#include "tests/scene/support/fake_host.h"

namespace {

struct Sizes {
  const char* paste;
  int bitmap_width;
  int bitmap_height;
  double size;
};

TEST(TextRecord, SizesFollowTextSizeAndSpacing) {
  const Sizes cases[] = {
      {"[text=0:AB:0:0:100", 140, 100, 100},
      {"[text=0:AB:0:0:0", 140, 100, 100},    // size 0 is the default
      {"[text=0:AB:0:0:-5", 140, 100, 100},   // so is a negative one
      {"[text=0:AB:0:0:nan", 140, 100, 100},
      {"[text=0:AB__CDE:0:0:10", 19, 22, 10},  // 3 x 5 + 4, 2 x 10 + 2
      {"[text=0:AB:0:0:10:0::0:8:8:0:50:30", 50, 30, 10},
      {"[text=0:AB:0:0:10:0::0:8:8:0:-50:inf", 14, 10, 10},
  };
  for (const Sizes& c : cases) {
    ScreenTextSlot record;
    EXPECT_EQ(ParseTextRecord(c.paste, record, 0x123456), 0) << c.paste;
    EXPECT_EQ(record.bitmap_width, c.bitmap_width) << c.paste;
    EXPECT_EQ(record.bitmap_height, c.bitmap_height) << c.paste;
    EXPECT_EQ(record.layout.size, c.size) << c.paste;
  }
}

TEST(TextRecord, FieldsDefaultsAndPlacement) {
  ScreenTextSlot record;
  EXPECT_EQ(ParseTextRecord("[text=5", record, 0x123456), 1);
  EXPECT_EQ(record.layout.box_colour, 0x123456);
  EXPECT_EQ(record.layout.placement, 5);
  EXPECT_EQ(record.previous_text, "---");

  ASSERT_EQ(ParseTextRecord("[text=0:AB:3:-2:100:255.0.0::0.0.255:9:5:1:200:150:10:0.25", record, 0), 0);
  EXPECT_EQ(record.text, "AB");
  EXPECT_EQ(record.layout.text_colour, 0x0000ff);
  EXPECT_EQ(record.layout.box_colour, 0xff0000);
  EXPECT_EQ(record.layout.font_name, kTextRecordFace);
  EXPECT_EQ(record.layout.text_align, 9);
  EXPECT_EQ(record.layout.placement, 5);
  EXPECT_EQ(record.layout.box_flag, 1);
  EXPECT_EQ(record.line_spacing, 10);
  EXPECT_EQ(record.layout.transparency, 0.25);
  // Block 120 x 100 centred in 200 x 150, then shifted by the offsets.
  EXPECT_EQ(record.origin_x, 100 - 60 + 3);
  EXPECT_EQ(record.origin_y, 75 - 50 - 2);
  EXPECT_EQ(record.reference_x, 60);
  EXPECT_EQ(record.reference_y, 0);
  EXPECT_EQ(record.outline[0], (TextPoint{5, 1}));
  EXPECT_EQ(record.outline[4], (TextPoint{193, 148}));
  EXPECT_EQ(record.outline[6], (TextPoint{198, 5}));

  ScreenTextSlot other = record;
  EXPECT_EQ(ScreenTextSlot::SameLayout(other, record.layout), 1);
  other.layout.font_name = "Arial";
  EXPECT_EQ(ScreenTextSlot::SameLayout(other, record.layout), 0);
}

TEST(TextRecord, EveryAnchorOfBlockAndLine) {
  // A 120 x 100 block in a 200 x 150 box; the same code for the block's
  // place in the box and for each line's reference point.
  const int left[3] = {0, 40, 80};     // by bits 0-1
  const int top[3] = {50, 25, 0};      // by bits 2-3: bottom, middle, top
  const int line_x[3] = {0, 60, 120};
  const int line_y[3] = {100, 50, 0};
  for (const int code : {0, 1, 2, 4, 5, 6, 8, 9, 10}) {
    const std::string paste = "[text=0:AB:0:0:100:0::0:" + std::to_string(code) + ":" + std::to_string(code) +
                              ":0:200:150:10";
    ScreenTextSlot record;
    ASSERT_EQ(ParseTextRecord(paste.c_str(), record, 0), 0) << code;
    EXPECT_EQ(record.origin_x, left[code & 3]) << code;
    EXPECT_EQ(record.origin_y, top[code >> 2]) << code;
    EXPECT_EQ(record.reference_x, line_x[code & 3]) << code;
    EXPECT_EQ(record.reference_y, line_y[code >> 2]) << code;
  }
}

TEST(TextRecord, OversizedTextIsScaledIntoTheLargestTexture) {
  for (const char* paste : {"[text=0:ABCDEFGHIJ:0:0:100000", "[text=0:AB:1e300:-1e300:1e300",
                            "[text=0:AB:0:0:10:0::0:8:8:0:1e12:1e12", "[text=0:AB:0:0:10:0::0:8:8:0:0:0:1e200"}) {
    ScreenTextSlot record;
    ASSERT_EQ(ParseTextRecord(paste, record, 0), 0) << paste;
    EXPECT_LE(record.bitmap_width, kTextBitmapMaxSide) << paste;
    EXPECT_LE(record.bitmap_height, kTextBitmapMaxSide) << paste;
    EXPECT_GT(std::max(record.bitmap_width, record.bitmap_height), 4000) << paste;
  }
}

// With both box sides given nothing is scaled: a size or a gap beyond any
// texture counts as the largest side, so every position stays an integer.
TEST(TextRecord, HugeSizesInAGivenBoxStayWithinTheLargestTexture) {
  struct Case {
    const char* paste;
    double size, spacing;
    int reference_y;  // half the size: the lines' middle
  };
  const Case cases[] = {{"[text=0:AB:0:0:1e300:0::0:4:0:0:64:32", kTextBitmapMaxSide, kTextBitmapMaxSide, 2048},
                        {"[text=0:AB:0:0:10:0::0:4:0:0:64:32:1e300", 10, kTextBitmapMaxSide, 5},
                        {"[text=0:AB\nCD:0:0:inf:0::0:4:0:0:64:32:1e400", 100, 20, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paste);
    ScreenTextSlot record;
    ASSERT_EQ(ParseTextRecord(c.paste, record, 0), 0);
    EXPECT_EQ(record.bitmap_width, 64);
    EXPECT_EQ(record.bitmap_height, 32);
    EXPECT_EQ(record.layout.size, c.size);
    EXPECT_EQ(record.line_spacing, c.spacing);
    EXPECT_EQ(record.reference_y, c.reference_y);
  }
}

TEST(TextTexture, SharedByDescriptionAndSizedToPowersOfTwo) {
  CBusMDL bridge;
  const char* paste = "[text=0:AB:0:0:100";
  EXPECT_EQ(bridge.FindTextTexture(paste), -1);
  const int number = bridge.MakeTextTexture(paste);
  ASSERT_GT(number, 0);
  EXPECT_EQ(bridge.FindTextTexture(paste), number);
  EXPECT_EQ(bridge.Textures().At(0).name, "0:AB:0:0:100");
  EXPECT_EQ(bridge.Textures().At(0).stamp, 0u);
  _OfuBitmap held;
  bridge.Modelar()->GetTexture(static_cast<unsigned>(number - 1), held);
  EXPECT_EQ(held.infoHeader.biWidth, 256);
  EXPECT_EQ(held.infoHeader.biHeight, 128);
  EXPECT_EQ(held.infoHeader.biBitCount, 24);

  const int other = bridge.MakeTextTexture("[text=0:AB:0:0:101");
  EXPECT_NE(other, number);
  EXPECT_EQ(bridge.FindTextTexture("[text=0:AB:0:0:100"), number);
  EXPECT_EQ(bridge.Textures().Count(), 2);

  // Empty text: a plain background of the smallest texture.
  const int blank = bridge.MakeTextTexture("[text=0::0:0:100:0::0.255.0");
  ASSERT_GT(blank, 0);
  bridge.Modelar()->GetTexture(static_cast<unsigned>(blank - 1), held);
  EXPECT_EQ(held.infoHeader.biWidth, 4);
  EXPECT_EQ(held.pixels[1], 255);
}

// Pixels of a 24-bit texture close to the colour (packed r + g * 256 + b * 65536).
int count_near(const _OfuBitmap& bitmap, int rgb) {
  int n = 0;
  for (int i = 0; i + 2 < bitmap.pixels.GetSize(); i += 3) {
    const int b = bitmap.pixels[i];
    const int g = bitmap.pixels[i + 1];
    const int r = bitmap.pixels[i + 2];
    if (std::abs(r - (rgb & 0xFF)) < 40 && std::abs(g - ((rgb >> 8) & 0xFF)) < 40 && std::abs(b - (rgb >> 16)) < 40) ++n;
  }
  return n;
}

TEST(TextTexture, TextInItsColourOnTheBox) {
  CBusMDL bridge;
  const int number = bridge.MakeTextTexture("[text=0:AB:0:0:100:255.0.0::0.0.255:8:0]");
  ASSERT_GT(number, 0);
  _OfuBitmap held;
  bridge.Modelar()->GetTexture(static_cast<unsigned>(number - 1), held);
  EXPECT_GT(count_near(held, 0xff0000), 256 * 128 / 2);  // blue box
  EXPECT_GT(count_near(held, 0x0000ff), 200);            // red letters
}

// Red text pixels in the upper and lower half of a texture as seen (the
// rows are stored bottom-up).
std::pair<int, int> red_above_and_below(const _OfuBitmap& bitmap) {
  const int step = bitmap.infoHeader.biBitCount / 8;
  const int width = bitmap.infoHeader.biWidth;
  const int height = bitmap.infoHeader.biHeight;
  int above = 0;
  int below = 0;
  for (int row = 0; row < height; ++row)
    for (int x = 0; x < width; ++x) {
      const int at = (row * width + x) * step;
      const bool red = bitmap.pixels[at + 2] > 180 && bitmap.pixels[at + 1] < 80 && bitmap.pixels[at] < 80;
      if (red) ++(row >= height / 2 ? above : below);
    }
  return {above, below};
}

TEST(TextTexture, TextPlacedAtTheTopStaysAtTheTopInBothForms) {
  CBusMDL bridge;
  for (const char* paste : {"[text=8:AB:0:0:50:255.0.0::0.0.255:8:8:0:128:256",
                            "[text=8:AB:0:0:50:255.0.0::0.0.255:8:8:0:128:256:10:0.5"}) {
    const int number = bridge.MakeTextTexture(paste);
    ASSERT_GT(number, 0) << paste;
    _OfuBitmap held;
    bridge.Modelar()->GetTexture(static_cast<unsigned>(number - 1), held);
    ASSERT_EQ(held.infoHeader.biHeight, 256) << paste;
    const auto [above, below] = red_above_and_below(held);
    EXPECT_GT(above, 50) << paste;
    EXPECT_EQ(below, 0) << paste;
  }
}

TEST(TextTexture, BoxFlagCutsTheCornersToTheViewBackground) {
  scene_test::FakeHost host;
  host.background_colour = 0x00ff00;  // green
  CBusMDL bridge(&host);
  // 256 x 128 exactly, so the texture keeps the bitmap's pixels.
  const int number = bridge.MakeTextTexture("[text=0:A:0:0:10:0::0.0.255:8:8:1:256:128");
  ASSERT_GT(number, 0);
  _OfuBitmap held;
  bridge.Modelar()->GetTexture(static_cast<unsigned>(number - 1), held);
  ASSERT_EQ(held.infoHeader.biWidth, 256);
  ASSERT_EQ(held.infoHeader.biHeight, 128);
  const auto pixel = [&](int x, int y) {  // y from the top
    const int at = ((127 - y) * 256 + x) * 3;
    return (held.pixels[at + 2] << 16) | (held.pixels[at + 1] << 8) | held.pixels[at];
  };
  EXPECT_EQ(pixel(0, 0), 0x00ff00);      // cut corner
  EXPECT_EQ(pixel(255, 127), 0x00ff00);  // right and bottom edge lie outside
  EXPECT_EQ(pixel(128, 100), 0x0000ff);  // inside: the blue box
  EXPECT_EQ(pixel(0, 64), 0xffff00);     // outline pen: the inverted box colour
}

TEST(TextTexture, TranslucentBackgroundGivesAlpha) {
  CBusMDL bridge;
  const int number = bridge.MakeTextTexture("[text=0:AB:0:0:100:0::0.0.255:8:8:0:0:0:20:0.6");
  ASSERT_GT(number, 0);
  _OfuBitmap held;
  bridge.Modelar()->GetTexture(static_cast<unsigned>(number - 1), held);
  ASSERT_EQ(held.infoHeader.biBitCount, 32);
  EXPECT_EQ(held.infoHeader.biWidth, 256);
  // A corner pixel is background: blue at alpha rounded(0.4 x 255).
  EXPECT_EQ(held.pixels[0], 255);
  EXPECT_EQ(held.pixels[2], 0);
  EXPECT_EQ(held.pixels[3], 102);

  // Without text: the translucent background alone, at the smallest side.
  const int blank = bridge.MakeTextTexture("[text=0::0:0:100:0::0.0.255:8:8:0:0:0:20:0.6");
  ASSERT_GT(blank, 0);
  bridge.Modelar()->GetTexture(static_cast<unsigned>(blank - 1), held);
  ASSERT_EQ(held.infoHeader.biBitCount, 32);
  EXPECT_EQ(held.infoHeader.biWidth, 4);
  EXPECT_EQ(held.infoHeader.biHeight, 4);
  EXPECT_EQ(held.pixels[0], 255);
  EXPECT_EQ(held.pixels[3], 102);
}

}  // namespace

namespace {

// Before the container has a window it takes no shapes; a layout then
// leaves the slot without one instead of touching a missing scene.
TEST(ScreenTextSlots, LayOutWithoutAWindowYet) {
  CBusMDL bridge;
  bridge.ExecScreenTextCommand("0:AB__CD:0:0:35:255.0.0::0.0.0:1:5:1");
  const int size[2] = {320, 240};
  EXPECT_EQ(bridge.LayoutScreenTextSlot(0, size), 1);
  EXPECT_EQ(bridge.ScreenText(0).shape, nullptr);
  bridge.ExecScreenTextCommand("init");
  EXPECT_EQ(bridge.ScreenText(0).shape, nullptr);
}

}  // namespace
