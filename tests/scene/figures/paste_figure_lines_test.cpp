// Figure pastes on a box face as line lists of the item's primitive, one
// per colour number with a line width above 0.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/generator_table.h"
#include "scene/text/stroke_font.h"
#include "tests/scene/figures/sample_folder.h"
#include "tests/scene/tree/scene_fixture.h"
#include "tests/support/temp_dir.h"

namespace scene_test {
namespace {

using S = SampleFigure;

class PasteFigureLines : public SampleFolderTest {
 protected:
  void SetUp() override {
    SampleFolderTest::SetUp();
    scene.host.bridge = &bridge;
  }
  // The scene outlives the bridge.
  void TearDown() override { scene.host.bridge = nullptr; }

  // A 400 x 300 x 200 box spanning 0..W, 0..D, 0..H with the paste list,
  // built as the item build runs its generator.
  XLeaves* Box(const std::string& pastes) {
    XLeaves* item = SceneFixture::AddItem(scene.NewTrunk("t"), "box");
    COBJECTA& r = item->record();
    r.sizes[0] = 400;
    r.sizes[1] = 300;
    r.sizes[2] = 200;
    r.colour.ambient = 0;
    r.colour.trans = 0.25;
    r.ParsePasteList(pastes.c_str());
    item->ClearFaces();
    bridge.ClearFaceRecords();
    generator_for_kind(r.kind)(item);
    return item;
  }

  CBusMDL bridge;
};

TEST_F(PasteFigureLines, OneListPerColourWithAWidthPlacedOnTheFace) {
  // Scale 4, 7 above the face, offsets (30, 40), turned by 90 degrees.
  Box("A;2000;sample.mpw;4;7;0;0;0;30;40;90;0;0;0|");
  ASSERT_EQ(bridge.stroke_lists().count(), 2);  // colour 3 has width 0

  const StrokeList& red = bridge.stroke_lists().list(0);
  EXPECT_EQ(red.colour, S::kRed);
  EXPECT_EQ(red.width, 2);
  EXPECT_DOUBLE_EQ(red.ambient, 5.0);
  EXPECT_DOUBLE_EQ(red.transparency, 0.25);
  ASSERT_EQ(red.point_count, 2);  // the hidden line is left out
  // By hand: face point ((x - ox) S / d + 30, -(y - oy) S / d + 40, 7),
  // turned a quarter about z, then the top face's frame: its origin at
  // corner (0, 0, 200) with x and y along the item's.
  const double ratio = S::kUnit / 4;
  for (int end = 0; end < 2; ++end) {
    const double fx = (S::kLine[2 * end] - S::kOriginX) * ratio + 30;
    const double fy = -(S::kLine[2 * end + 1] - S::kOriginY) * ratio + 40;
    EXPECT_NEAR(red.points[end].x, -fy, 1e-9) << end;
    EXPECT_NEAR(red.points[end].y, fx, 1e-9) << end;
    EXPECT_NEAR(red.points[end].z, 207, 1e-9) << end;
  }

  // The double-byte text of colour number 20 joins colour 15, whose width
  // 12 is held to 10.
  const StrokeList& kanji = bridge.stroke_lists().list(1);
  EXPECT_EQ(kanji.colour, S::kBlue);
  EXPECT_EQ(kanji.width, 10);
  EXPECT_GT(kanji.point_count, 4);
  EXPECT_EQ(kanji.point_count % 2, 0);
  for (int i = 0; i < kanji.point_count; ++i) EXPECT_NEAR(kanji.points[i].z, 207, 1e-9);
}

TEST_F(PasteFigureLines, AmbientOfTheRecordAndOtherFacesUntouched) {
  XLeaves* item = SceneFixture::AddItem(scene.NewTrunk("t"), "box");
  item->record().colour.ambient = 0.5;
  item->record().sizes[0] = item->record().sizes[1] = item->record().sizes[2] = 100;
  item->record().ParsePasteList("A;1000;sample.mpw;;;0;0;0;;;;;;0|");
  item->ClearFaces();
  bridge.ClearFaceRecords();
  generator_for_kind(item->record().kind)(item);
  ASSERT_EQ(bridge.stroke_lists().count(), 2);
  EXPECT_DOUBLE_EQ(bridge.stroke_lists().list(0).ambient, 0.5);
  // Scale 0 takes the figure's plot scale: S / P = 2, on the bottom face.
  const StrokeList& red = bridge.stroke_lists().list(0);
  EXPECT_NEAR(std::hypot(red.points[1].x - red.points[0].x, red.points[1].y - red.points[0].y),
              std::hypot(2000.0, 1000.0) * 2, 1e-9);
  EXPECT_NEAR(red.points[0].z, 0, 1e-9);
}

TEST_F(PasteFigureLines, WithoutABridgeTheFaceKeepsSegments) {
  scene.host.bridge = nullptr;
  XLeaves* item = Box("A;2000;sample.mpw;;;0;0;0;;;;;;0|");
  int top = -1;
  for (int i = 0; i < item->face_count(); ++i)
    if (item->face(i)->face_number == 2000) top = i;
  ASSERT_GE(top, 0);
  EXPECT_GT(item->face(top)->figure_segment_count(), 1);
  for (int i = 0; i < item->face_count(); ++i) {
    if (i == top) continue;
    EXPECT_EQ(item->face(i)->figure_segment_count(), 0);
  }
  EXPECT_EQ(bridge.stroke_lists().count(), 0);

  // A rebuild gives the new top face the same segments and the others none.
  const std::vector<FigureSegment> before = item->face(top)->figure_segments();
  item->Build(nullptr);
  ASSERT_EQ(item->face(top)->face_number, 2000);
  const std::vector<FigureSegment>& after = item->face(top)->figure_segments();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t k = 0; k < after.size(); ++k) {
    EXPECT_EQ(after[k].start.x, before[k].start.x);
    EXPECT_EQ(after[k].end.y, before[k].end.y);
    EXPECT_EQ(after[k].colour, before[k].colour);
  }
  for (int i = 0; i < item->face_count(); ++i) {
    if (i == top) continue;
    EXPECT_EQ(item->face(i)->figure_segment_count(), 0);
  }
}

TEST_F(PasteFigureLines, NothingForOtherKindsOrFaces) {
  XLeaves* item = Box("A;2000;sample.mpw;;;0;0;0;;;;;;0|");
  bridge.stroke_lists().FreeStrokeLists();
  PasteItem& paste = item->record().paste_items[0];
  EXPECT_EQ(item->AddPasteFigureLines(&paste, -1, 0), 0);
  EXPECT_EQ(item->AddPasteFigureLines(&paste, item->face_count(), 0), 0);
  EXPECT_EQ(item->AddPasteFigureLines(nullptr, 0, 0), 0);
  paste.kind = 2;
  EXPECT_EQ(item->AddPasteFigureLines(&paste, 0, 0), 0);
  EXPECT_EQ(bridge.stroke_lists().count(), 0);
}

}  // namespace
}  // namespace scene_test
