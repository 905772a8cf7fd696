// Display settings on real pixels: the wireframe switch, the section plane
// with its reversal, the sun shadow, progress lines and element counts.
#include <cmath>
#include <cstring>

#include "platform/dib.h"
#include "platform/memory_blocks.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/view/view_pixels.h"

namespace {

using namespace view_test;
using DisplayTest = ViewPixelsTest;

// Drawn faces are told from empty picture by exact comparison with this green. Its red channel is
// 0, so it can't pass for a red box in reddish, which needs red above 80.
const Rgb kBackground{0, 255, 0};

TEST_F(DisplayTest, WireframeLeavesTheFacesUnfilled) {
  const double corner[3] = {-300, -300, -300};
  const int index = view.CreateBoxTrunk(corner, 600, 600, 600, 0, kRed);
  view.Redraw(1);
  EXPECT_TRUE(reddish(pixel(*view.main_dc, kSize / 2, kSize / 2)));
  owner.received.clear();
  view.HandleViewMessage(view.main_window, JCOM_DISP_WIRE, 0, 0);
  EXPECT_EQ(view.wireframe, 1);
  // The switch is stored in the trunk's own head record as well as in the view, so both are
  // checked before the pixels.
  EXPECT_EQ(view.GetTrunk(index)->head_record().draw_mode, 2);
  EXPECT_EQ(pixel(*view.main_dc, kSize / 2, kSize / 2), kBackground);
  int edge = 0;  // the outline is still drawn
  // The scan follows the middle row, where a hollow box still leaves its left and right edges,
  // hence at least two pixels that differ from the background.
  for (int x = 0; x < kSize; ++x) edge += pixel(*view.main_dc, x, kSize / 2) != kBackground ? 1 : 0;
  EXPECT_GE(edge, 2);
  // The selected trunk stays filled (drawn translucent here, so the red
  // face is blended once over the green background).
  view.selection[0] = index;
  view.Redraw(1);
  const Rgb filled = pixel(*view.main_dc, kSize / 2, kSize / 2);
  // Bare background would read 0 red and 255 green here. Red above 80 with green below 195 proves
  // a face was blended over it, without fixing the exact translucency.
  EXPECT_GT(filled[0], 80);
  EXPECT_LT(filled[1], kBackground[1] - 60);
}

// A tall box through the origin seen from 10000 away: rows 9 above and
// below the centre lie at z about +1400 and -1400.
class SectionTest : public ViewPixelsTest {
 protected:
  // The camera sits on the negative y axis and looks at the origin, so z runs up the picture and a
  // cut across z separates upper rows from lower ones. The frame trunk serves only as the source
  // of the section's axes.
  SectionTest() {
    view.SetCamera({0, -10000, 0}, {0, 0, 0}, 55, 0);
    box({0, 0, 0}, 4000, kRed);
    frame_trunk = view.NewTrunk(nullptr, nullptr, nullptr, nullptr, "frame");
  }
  // Rows count down from the top of the window, so subtracting 9 samples the half with positive z.
  bool top_shown() { return pixel(*view.main_dc, kSize / 2, kSize / 2 - 9) != kBackground; }
  bool bottom_shown() { return pixel(*view.main_dc, kSize / 2, kSize / 2 + 9) != kBackground; }
  int frame_trunk = -1;
};

TEST_F(SectionTest, AlongZCutsOneHalfAndTheReversalTheOther) {
  view.Redraw(0);
  EXPECT_TRUE(top_shown());
  EXPECT_TRUE(bottom_shown());
  ASSERT_EQ(view.SetSectionFromItem(frame_trunk, 0), 1);
  EXPECT_EQ(view.section.frame_available, 1);
  // The z axis entry points down. With it the plain section removes the upper half and the
  // reversed one the lower half, as the pixels below confirm.
  EXPECT_NEAR(view.section.axes[2].z, -1000, 1e-9);
  view.section.on = 1;
  view.section.axis = 2;
  view.Redraw(0);
  EXPECT_FALSE(top_shown());
  EXPECT_TRUE(bottom_shown());
  view.section.reversed = 1;
  view.Redraw(0);
  EXPECT_TRUE(top_shown());
  EXPECT_FALSE(bottom_shown());
}

// The three pairs are trunk 0, an item index the frame trunk lacks, and the number after the last
// trunk made. A valid frame is set first, so each refusal has an earlier state it could wrongly
// disturb.
TEST_F(SectionTest, BadIndicesSwitchTheClipOffButKeepTheFlags) {
  view.SetSectionFromItem(frame_trunk, 0);
  view.section.axis = 2;
  view.ApplySectionPlane(1);
  for (const auto& [trunk, item] : {std::pair{0, 0}, std::pair{frame_trunk, 1}, std::pair{frame_trunk + 1, 0}}) {
    EXPECT_EQ(view.SetSectionFromItem(trunk, item), 0);
    EXPECT_EQ(view.section.axis, 2);
    view.Redraw(0);  // section switch off: nothing cut
    EXPECT_TRUE(top_shown());
    EXPECT_TRUE(bottom_shown());
  }
}

TEST_F(DisplayTest, ShadowLightFollowsTheSwitchAndTheNorthAngle) {
  view.shadow.on = 0;
  view.Redraw(0);
  OfuLight light;
  view.bridge->Modelar()->GetShadowLight(light);
  EXPECT_EQ(light.on, 0);

  view.shadow.on = 1;
  view.shadow.day = 171;
  view.shadow.time_of_day = 9.5;
  // Both directions are taken at the same day and time, so only the north angle differs. A quarter
  // turn about z takes (x, y) to (-y, x) and leaves the height of the sun unchanged.
  const ScenePoint north0 = view.SunShadowDirection();
  view.shadow.north = 90;
  const ScenePoint north90 = view.SunShadowDirection();
  EXPECT_NEAR(north90.x, -north0.y, 1e-9);
  EXPECT_NEAR(north90.y, north0.x, 1e-9);
  EXPECT_NEAR(north90.z, north0.z, 1e-9);
  view.shadow.colour = 0x102030;
  view.shadow.translucency = 0.25;
  view.Redraw(0);
  view.bridge->Modelar()->GetShadowLight(light);
  EXPECT_NE(light.on, 0);
  // The model's light holds the negated vector of SunShadowDirection, so a sign change on either
  // side has to be matched on the other.
  EXPECT_NEAR(light.direction.x, -north90.x, 1e-5);
  EXPECT_NEAR(light.direction.y, -north90.y, 1e-5);
  EXPECT_NEAR(light.direction.z, -north90.z, 1e-5);
  const OfuColorValue colour = view.bridge->Modelar()->GetShadowColor();
  // Colours keep red in the low byte: 0x102030 gives red 0x30 and blue 0x10. Alpha is opacity, so
  // a translucency of 0.25 becomes 0.75.
  EXPECT_NEAR(colour.r, 0x30 / 255.0, 1e-5);
  EXPECT_NEAR(colour.b, 0x10 / 255.0, 1e-5);
  EXPECT_NEAR(colour.a, 0.75, 1e-5);
}

// Ground pixels darker than the lit ground: grey, not the red box.
int dark_ground_pixels(const platform::gl::WindowTarget& target) {
  int n = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const Rgb p = pixel(target, x, y);
      // Channels within 20 of each other count as grey, which leaves out the green background,
      // whose channels differ by 255. The limit of 110 on red then separates shade from lit
      // ground.
      if (std::abs(p[0] - p[1]) < 20 && std::abs(p[1] - p[2]) < 20 && p[0] < 110) ++n;
    }
  return n;
}

// The ground's top face is at z 0 and the block hangs from 500 to 1100, seen obliquely from above.
// The count without a shadow is the baseline, so grey pixels that are dark anyway don't decide the
// result.
TEST_F(DisplayTest, BoxCastsADarkerPatchOnAGroundBox) {
  view.SetCamera({0, -6000, 6000}, {0, 0, 0}, 55, 0);
  const double ground[3] = {-3000, -3000, -100};
  view.CreateBoxTrunk(ground, 6000, 6000, 100, 0, 0xE0E0E0);
  const double block[3] = {-300, -300, 500};
  view.CreateBoxTrunk(block, 600, 600, 600, 0, kRed);
  view.shadow.day = 171;
  view.shadow.time_of_day = 10;
  view.shadow.translucency = 0.3;
  view.Redraw(0);
  const int without = dark_ground_pixels(*view.main_dc);
  view.shadow.on = 1;
  view.Redraw(0);
  const int with = dark_ground_pixels(*view.main_dc);
  EXPECT_GT(with, without + 10) << without << " " << with;
}

TEST_F(DisplayTest, ProgressLineCoversAnEarlierLongerLine) {
  view.Redraw(0);
  const std::string long_line(100, 'W');
  view.DrawProgressLine(0, 1, long_line.c_str());
  int lit = 0, black = 0;
  for (int x = 0; x < kSize; ++x) {
    const Rgb p = pixel(*view.main_dc, x, 19 + 8);
    lit += p == kBackground ? 1 : 0;  // the text's green is the background's
    black += p == Rgb{0, 0, 0} ? 1 : 0;
  }
  EXPECT_GT(lit, 0);
  EXPECT_GT(black, 0);  // green strokes on black, not the background alone
  // An empty text must still blacken its row across the full window width, or the tail of a longer
  // earlier line would stay visible. Each column is therefore checked, not just those the text
  // covered.
  view.DrawProgressLine(0, 1, "");
  for (int x = 0; x < kSize; ++x) EXPECT_EQ(pixel(*view.main_dc, x, 19 + 8), (Rgb{0, 0, 0})) << x;
  EXPECT_EQ(pixel(*view.main_dc, 2, 2), kBackground);  // above the row
}

// The statistics are four groups of three: hidden, visible, shown. One box is hidden by its
// display flag. The other is visible but has its shown flag cleared, which counts only while
// around_only is set, so every third number is 0 at first and equals the second once around_only
// is off.
TEST_F(DisplayTest, ElementCountsSplitHiddenVisibleAndShown) {
  const double corner[3] = {0, 0, 0};
  const int shown = view.CreateBoxTrunk(corner, 100, 100, 100, 0, kRed);
  const int hidden = view.CreateBoxTrunk(corner, 100, 100, 100, 0, kRed);
  view.GetTrunk(hidden)->display = 0;
  view.around_only = 1;
  view.GetTrunk(shown)->shown = 0;
  view.CountModelElements();
  // Each box: one item of six four-sided faces (12 triangles).
  const int expected_with_around[12] = {1, 1, 0, 1, 1, 0, 6, 6, 0, 12, 12, 0};
  for (int k = 0; k < 12; ++k) EXPECT_EQ(view.statistics[k], expected_with_around[k]) << k;
  view.around_only = 0;
  view.CountModelElements();
  for (int k = 0; k < 12; k += 3) EXPECT_EQ(view.statistics[k + 2], view.statistics[k + 1]) << k;
}

TEST_F(DisplayTest, FitCommandFliesToTheWholeModel) {
  const double corner[3] = {5000, 0, 0};
  view.CreateBoxTrunk(corner, 100, 100, 100, 0, kRed);
  view.flight_time = 0;
  view.bridge->m_extentRadius = 0;
  view.Redraw(0);
  view.HandleViewMessage(view.main_window, JCOM_DISP_MAX, 0, 0);
  EXPECT_NEAR(view.projection->look_at.x, view.bridge->m_extentCentre[0], 1e-6);
  // Matching the extent centre alone would also pass if both stayed at the origin. The box lies at
  // x 5000 to 5100, so this bound shows the extent really was worked out.
  EXPECT_GT(view.projection->look_at.x, 1000);
}

}  // namespace

namespace {

using MarkerTest = ViewPixelsTest;

TEST_F(MarkerTest, SelectionShowsTheMarkersOfItsEditState) {
  const double corner[3] = {0, 0, 0};
  const int index = view.CreateBoxTrunk(corner, 100, 100, 100, 0, kRed);
  sub_CO3duGLModelar& model = *view.bridge->Modelar();
  // Packs marker visibility into an integer, with bit k set when marker k is not hidden. For
  // example 0x06 means markers 1 and 2, and 0x1F means markers 0 to 4.
  const auto shown = [&] {
    int bits = 0;
    for (int k = 0; k < kMarkerCount; ++k) {
      _OfuPosition* marker = view.marker_shapes[k];
      EXPECT_NE(marker, nullptr);
      if (marker != nullptr && (model.GetDrawMode(marker) & O3DU_DRAW_HIDDEN) == 0) bits |= 1 << k;
    }
    return bits;
  };
  view.Redraw(0);
  EXPECT_EQ(shown(), 0);  // made on first use, hidden without the axis display
  view.axis_display = 1;
  view.selection[0] = index;
  view.selection[1] = 1;
  struct Case {
    int kind, base_editing, tool, markers;
  };
  // Kind 2 with base editing shows markers 1 and 2 for tool 0x08 but only marker 2 for tool 0x03.
  // Kind 3 likewise shows 3 and 4 for tool 0x10 and only 4 for 0x07.
  for (const Case& c : {Case{0, 0, 3, 0x1F}, Case{4, 1, 3, 0x1F}, Case{1, 0, 3, 0x03}, Case{2, 1, 0x08, 0x06},
                        Case{2, 1, 0x03, 0x04}, Case{3, 0, 3, 0x0C}, Case{3, 1, 0x10, 0x18}, Case{3, 1, 0x07, 0x10}}) {
    view.move_target_kind = c.kind;
    view.base_editing = c.base_editing;
    view.edit_tool = c.tool;
    view.Redraw(0);
    EXPECT_EQ(shown(), c.markers) << c.kind << " " << c.base_editing << " " << c.tool;
  }
  view.selection[1] = 5;  // no such item: all hidden
  view.Redraw(0);
  EXPECT_EQ(shown(), 0);
}

using SoftwareEngineTest = ViewPixelsTest;

// The blue box lies farther away but is created last, so painting in creation order would cover
// the red one and fail the centre pixel.
TEST_F(SoftwareEngineTest, PaintsFarFacesFirstAndTheSelectedTrunkInYellow) {
  view.engine = 1;
  const double near_corner[3] = {-200, -800, -200};
  const int near_box = view.CreateBoxTrunk(near_corner, 400, 400, 400, 0, kRed);
  const double far_corner[3] = {-1000, 500, -1000};
  view.CreateBoxTrunk(far_corner, 2000, 400, 2000, 0, 0xFF0000);  // blue, made last
  view.Redraw(0);
  EXPECT_TRUE(reddish(pixel(*view.main_dc, kSize / 2, kSize / 2)));
  // A point 18 pixels right of the centre misses the near box but still falls on the larger far
  // one.
  const Rgb beside = pixel(*view.main_dc, kSize / 2 + 18, kSize / 2);
  EXPECT_GT(beside[2], 80);
  EXPECT_LT(beside[0], 40);

  view.selection[0] = near_box;
  view.Redraw(0);
  const Rgb selected = pixel(*view.main_dc, kSize / 2, kSize / 2);
  EXPECT_GT(selected[0], 80);
  EXPECT_GT(selected[1], 80);
  EXPECT_LT(selected[2], 40);
  // The yellow highlight must not outlast the redraw as an override on the trunk.
  EXPECT_EQ(view.GetTrunk(near_box)->colour_override, 0);

  view.background_colour = -1;
  view.Redraw(0);
  EXPECT_EQ(pixel(*view.main_dc, 1, 1), (Rgb{0x00, 0x40, 0x20}));
}

}  // namespace

namespace {

using DispatcherTest = ViewPixelsTest;

// The test never calls Redraw itself, so the new corner colour and the higher frame count can only
// come from the commands. The value 0x0000FF reads back as pure red because red is the low byte.
TEST_F(DispatcherTest, BackgroundAndRebuildCommandsRedraw) {
  view.HandleViewMessage(view.main_window, JCOM_SET_BACK_COLOR, 0, 0x0000FF);
  EXPECT_EQ(view.background_colour, 0x0000FF);
  EXPECT_EQ(pixel(*view.main_dc, 1, 1), (Rgb{255, 0, 0}));
  const auto frames = view.main_dc->frame_count();
  view.HandleViewMessage(view.main_window, JCOM_DISP_REDRAW, 0, 0);
  EXPECT_GT(view.main_dc->frame_count(), frames);
}

// Zero and negative sizes are both raised to one pixel. The image comes back as a memory handle
// that the caller locks to read, then unlocks and frees.
TEST_F(DispatcherTest, ViewportWithoutPixelsRendersOneEyePixel) {
  view.projection->screen_width = 0;
  view.projection->screen_height = -5;
  platform::MemHandle eye = view.RenderEyeImage(1);
  ASSERT_NE(eye, nullptr);
  const auto* header = static_cast<const platform::DibHeader*>(platform::mem_lock(eye));
  EXPECT_EQ(header->width, 1);
  EXPECT_EQ(header->height, 1);
  platform::mem_unlock(eye);
  platform::mem_free(eye);
  view.stereo_mode = 2;
  view.DrawAnaglyph(0);  // a one-pixel picture, no crash
}

}  // namespace
