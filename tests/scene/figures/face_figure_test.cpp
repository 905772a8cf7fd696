// Figure files read onto a face as segments of the face frame: the same
// figure as ".MPW", ".MPP" and ".DXF" written by the figure engine.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "scene/tree/xleaf.h"
#include "scene/figures/figure_walk.h"
#include "scene/text/stroke_font.h"
#include "tests/scene/figures/sample_folder.h"
#include "tests/scene/tree/scene_fixture.h"
#include "tests/support/temp_dir.h"

namespace scene_test {
namespace {

using S = SampleFigure;
constexpr double kRatio = S::kUnit / S::kPlotScale;

// The single-byte text "AB" of the sample figure as the stroke segments
// of its full-width glyphs: x scaled by 0.6 x H, the box of length
// 2w + s centred on the base point, each byte advancing w + s. The figure
// links no stroke font, so w is half the height, not the stored width.
std::vector<FigureSegment> expected_text_segments(int colour) {
  std::vector<FigureSegment> out;
  const double h = S::kTextHeight;
  const double w = h / 2;
  const double length = 2 * w + S::kTextSpacing;
  auto face_point = [&](double gx, double gy, int k) {
    const double x = std::trunc(gx * 256 * 0.6) * h / 256 - length / 2 + (w + S::kTextSpacing) * k;
    const double y = -std::trunc(gy * 256) * h / 256 + h / 2;
    return ScenePoint{(x + S::kTextBase[0] - S::kOriginX) * kRatio, -(y + S::kTextBase[1] - S::kOriginY) * kRatio,
                      10};
  };
  const char* characters[2] = {"A", "B"};
  for (int k = 0; k < 2; ++k) {
    double v[kKanjiLineValues];
    const int n = get_kanji_line(characters[k], v);
    EXPECT_GT(n, 0);
    for (int i = 0; i < n; ++i)
      out.push_back({face_point(v[4 * i], v[4 * i + 1], k), face_point(v[4 * i + 2], v[4 * i + 3], k), colour});
  }
  return out;
}

void expect_point(const ScenePoint& got, const ScenePoint& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-6) << what;
  EXPECT_NEAR(got.y, want.y, 1e-6) << what;
  EXPECT_NEAR(got.z, want.z, 1e-9) << what;
}

class FaceFigure : public SampleFolderTest {
 protected:
  XLeaf& Face() {
    if (face == nullptr) face = std::make_unique<XLeaf>(SceneFixture::AddItem(scene.NewTrunk("t"), "i"), 2000);
    return *face;
  }

  std::unique_ptr<XLeaf> face;
};

TEST_F(FaceFigure, MpwGivesTheShownLineAndTheSingleByteTextInPenColours) {
  XLeaf& f = Face();
  const std::vector<FigureSegment> text = expected_text_segments(S::kGreen);
  ASSERT_EQ(f.LoadFigure("sample.mpw"), static_cast<int>(1 + text.size()));
  ASSERT_EQ(f.figure_segment_count(), static_cast<int>(1 + text.size()));
  // The hidden line and the double-byte text give nothing.
  const FigureSegment& line = f.figure_segments()[0];
  expect_point(line.start, {(S::kLine[0] - S::kOriginX) * kRatio, -(S::kLine[1] - S::kOriginY) * kRatio, 10}, "start");
  expect_point(line.end, {(S::kLine[2] - S::kOriginX) * kRatio, -(S::kLine[3] - S::kOriginY) * kRatio, 10}, "end");
  EXPECT_EQ(line.colour, S::kRed);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const FigureSegment& got = f.figure_segments()[i + 1];
    expect_point(got.start, text[i].start, "text start " + std::to_string(i));
    expect_point(got.end, text[i].end, "text end " + std::to_string(i));
    EXPECT_EQ(got.colour, S::kGreen);
  }
  // The text box is centred on the base point.
  double min_x = 1e300, max_x = -1e300;
  for (const FigureSegment& s : text)
    for (const ScenePoint& p : {s.start, s.end}) {
      min_x = std::min(min_x, p.x);
      max_x = std::max(max_x, p.x);
    }
  EXPECT_LT(min_x, (S::kTextBase[0] - S::kOriginX) * kRatio);
  EXPECT_GT(max_x, (S::kTextBase[0] - S::kOriginX) * kRatio);

  // A second load replaces the segments.
  EXPECT_EQ(f.LoadFigure("sample.mpw"), static_cast<int>(1 + text.size()));
  EXPECT_EQ(f.LoadFigure(""), 0);
}

TEST_F(FaceFigure, MppGivesTheSameSegmentsAsMpw) {
  XLeaf& f = Face();
  f.LoadFigure("sample.mpw");
  const std::vector<FigureSegment> from_mpw = f.figure_segments();
  ASSERT_FALSE(from_mpw.empty());
  ASSERT_EQ(f.LoadFigure("sample.mpp"), static_cast<int>(from_mpw.size()));
  for (std::size_t i = 0; i < from_mpw.size(); ++i) {
    expect_point(f.figure_segments()[i].start, from_mpw[i].start, "start " + std::to_string(i));
    expect_point(f.figure_segments()[i].end, from_mpw[i].end, "end " + std::to_string(i));
    EXPECT_EQ(f.figure_segments()[i].colour, from_mpw[i].colour);
  }
}

TEST_F(FaceFigure, DxfShowsEveryLayerPlacedByItsOwnScalesAndOrigin) {
  XLeaf& f = Face();
  ASSERT_GE(f.LoadFigure("sample.dxf"), 2);
  // The reader fits its own unit and origin to the drawing's millimetres
  // and knows no plot scale: lines land at their millimetres over the
  // plot scale the reading figure has.
  const ReadFigure read(folder / "sample.dxf");
  EXPECT_NE(read->plot_scale, S::kUnit);
  auto face_point = [&](double x, double y) {
    return ScenePoint{(x - S::kOriginX) * S::kUnit / read->print_scale,
                      -(y - S::kOriginY) * S::kUnit / read->print_scale, 10};
  };
  auto has_segment = [&](const double* line) {
    const ScenePoint a = face_point(line[0], line[1]);
    const ScenePoint b = face_point(line[2], line[3]);
    for (const FigureSegment& s : f.figure_segments())
      if (std::abs(s.start.x - a.x) < 1e-3 && std::abs(s.start.y - a.y) < 1e-3 && std::abs(s.end.x - b.x) < 1e-3 &&
          std::abs(s.end.y - b.y) < 1e-3)
        return true;
    return false;
  };
  EXPECT_TRUE(has_segment(S::kLine));
  EXPECT_TRUE(has_segment(S::kHiddenLine));
}

TEST_F(FaceFigure, UnreadableFilesLeaveNoSegments) {
  XLeaf& f = Face();
  ASSERT_GT(f.LoadFigure("sample.mpw"), 0);
  EXPECT_EQ(f.LoadFigure("missing.mpw"), 0);
  EXPECT_EQ(f.figure_segment_count(), 0);
  std::filesystem::copy_file(folder / "sample.mpw", folder / "sample.txt",
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(f.LoadFigure("sample.txt"), 0);
  EXPECT_EQ(f.figure_segment_count(), 0);
}

// A plot scale below 1e-8, unset or damaged, counts as 100 in both forms.
TEST(FigurePlotScale, BelowTheLeastScaleCountsAsAHundred) {
  const KobufigHandle handle = riru_open();
  ASSERT_NE(handle, nullptr);
  KobufigContext* figure = riru_lock(handle);
  const double cases[][2] = {{0.25, 0.25}, {1e-8, 1e-8}, {0.99e-8, 100}, {0, 100}, {-5, 100}, {std::nan(""), 100}};
  for (const auto& c : cases) {
    figure->print_scale = c[0];
    EXPECT_EQ(figure_plot_scale(*figure), c[1]) << c[0];
  }
  riru_unlock(handle);
  riru_close(handle);
}

}  // namespace
}  // namespace scene_test
