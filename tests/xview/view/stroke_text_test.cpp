// Stroke-font text pasted on an item, seen from above on real pixels: the
// red strokes of an "I" stand at the centre of the picture, nothing red
// beside them.
#include <string>

#include "scene/record/cobjecta.h"
#include "scene/text/stroke_font.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/view/view_pixels.h"

namespace {

using namespace view_test;

class StrokeTextTest : public ViewPixelsTest {
 protected:
  static void SetUpTestSuite() { ASSERT_NE(load_stroke_font(KOBU_STROKE_FONT_FOLDER), nullptr); }
};

TEST_F(StrokeTextTest, RedLetterSeenFromAboveDrawsRedStrokesAtItsPlace) {
  view.SetCamera({0, 0, 3000}, {0, 0, 0}, 55, 0);
  const int trunk = view.NewTrunk(nullptr, nullptr, nullptr, nullptr, "sign");
  // A small grey cylinder off to the side carries a centred "I" 1000 high
  // at its local (1400, 0, 100): world x 0.
  const std::string line =
      "cyl,-1400,0,0,,,,,,,,,,100,100,10,,,16,,,1,200,200,200,,,,,post,,"
      "A;0;[tobfont=5:I:1000:1000:0:200:1:2:#FF0000:1400:0:100|";
  COBJECTA* record = view.NewObjectRecord(nullptr, view.GetTrunk(trunk));
  record->ParseLine(line.c_str());
  view.AddLeavesFromRecord(trunk, record, -1);
  XView::DeleteObjectRecord(record);
  view.GetTrunk(trunk)->UpdateWorldTransforms(1);  // as the model reader does after its lines
  view.Redraw(0);

  // 1000 units at 3000 away span 21 of 64 rows: rows 22..42.
  int red_in_centre = 0, red_elsewhere = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (!reddish(pixel(*view.main_dc, x, y))) continue;
      const bool in_letter = x >= kSize / 2 - 6 && x <= kSize / 2 + 6 && y >= 20 && y <= 44;
      (in_letter ? red_in_centre : red_elsewhere) += 1;
    }
  }
  EXPECT_GE(red_in_centre, 15);
  EXPECT_EQ(red_elsewhere, 0);
  for (int y = 26; y <= 38; y += 4) {
    bool row_has_red = false;
    for (int x = kSize / 2 - 3; x <= kSize / 2 + 3; ++x) row_has_red |= reddish(pixel(*view.main_dc, x, y));
    EXPECT_TRUE(row_has_red) << y;
  }
}

}  // namespace
