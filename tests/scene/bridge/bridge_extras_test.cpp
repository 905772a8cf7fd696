// Shapes that are not items: marker boxes and the ground grid are drawn but
// never picked; an OM3 file becomes the one imported part.
#include "tests/scene/bridge/bridge_view.h"

#include "lib3d/io/o3du_write_mesh3.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace scene_test {
namespace {

const Rgb kBackground = {0, 0, 178};

// The first row near y whose pixel at x is not the background.
int drawn_row(const BridgeView& view, int x, int y) {
  for (int row = y - 2; row <= y + 2; ++row) {
    if (!near(view.pixel(x, row), kBackground, 2)) return row;
  }
  return -1;
}

TEST(BridgeExtras, MarkerBoxIsDrawnButNeverPicked) {
  BridgeView view;
  ASSERT_TRUE(view.ready());
  // Axes of length 3 from the origin; the x axis runs right of the centre.
  _OfuPosition* marker = view.bridge().AddMarkerBox(1, 1, 0xffffff, 0, 3, 0x00ffff, 0x00ff00, 0xff0000, 9);
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(int_prop(view.model(), marker, kShapeOpaqueKey), -1);
  EXPECT_EQ(int_prop(view.model(), marker, kShapePickOverrideKey), 1);
  const CO3duPrimitive read = read_primitive(view.model(), marker, O3DU_PART_ALL);
  ASSERT_EQ(read.m_polygonList.GetSize(), 5);
  EXPECT_EQ(read.m_polygonList[0].m_type, O3DU_LINE_STRIP);
  EXPECT_EQ(read.m_polygonList[0].m_vertexList.GetSize(), 5);
  EXPECT_DOUBLE_EQ(read.m_polygonList[0].m_vertexList[0].position.x, -0.5);  // corner 3: (-, +)
  EXPECT_DOUBLE_EQ(read.m_polygonList[0].m_vertexList[0].position.y, 0.5);
  EXPECT_DOUBLE_EQ(read.m_polygonList[1].m_vertexList[2].position.z, 0.5);  // the top at b / 2
  EXPECT_EQ(read.m_polygonList[4].m_type, O3DU_LINE_LIST);
  EXPECT_DOUBLE_EQ(read.m_polygonList[4].m_vertexList[1].position.z, 3.0);
  EXPECT_FLOAT_EQ(read.m_polygonList[2].m_lineWidth, 9.0f);

  view.render();
  const int row = drawn_row(view, 100, 48);
  ASSERT_GE(row, 0);
  EXPECT_EQ(view.bridge().PickPosition(pack_window_point(100, row)), nullptr);
  // The same line made always pickable is found at that pixel.
  view.bridge().SetPositionProps(marker, -1, 0);
  EXPECT_EQ(view.bridge().PickPosition(pack_window_point(100, row)), marker);
}

TEST(BridgeExtras, GroundGridIsDrawnButNeverPicked) {
  BridgeView view;
  ASSERT_TRUE(view.ready());
  _OfuPosition* grid = view.bridge().AddGroundGrid(0xffffff, 128);
  ASSERT_NE(grid, nullptr);
  const CO3duPrimitive read = read_primitive(view.model(), grid, O3DU_PART_ALL);
  ASSERT_EQ(read.m_polygonList.GetSize(), 4);
  const CO3duTrianglePolys& lines = read.m_polygonList[0];
  ASSERT_EQ(lines.m_vertexList.GetSize(), 496);
  EXPECT_DOUBLE_EQ(lines.m_vertexList[0].position.x, 1000);
  EXPECT_DOUBLE_EQ(lines.m_vertexList[0].position.y, -50000);
  EXPECT_DOUBLE_EQ(lines.m_vertexList[400].position.x, 100);  // the fine lines near the origin
  EXPECT_DOUBLE_EQ(lines.m_vertexList[401].position.y, 1000);
  EXPECT_DOUBLE_EQ(lines.m_vertexList[472].position.x, -50000);
  EXPECT_DOUBLE_EQ(lines.m_vertexList[474].position.y, -50000);
  EXPECT_DOUBLE_EQ(lines.m_vertexList[476].position.x, 0);
  for (int k = 1; k < 4; ++k) {
    EXPECT_EQ(read.m_polygonList[k].m_type, O3DU_LINE_LIST);
    EXPECT_EQ(read.m_polygonList[k].m_vertexList.GetSize(), 16);
  }
  // Axis colours: x red v, green v, blue 255; y red 255; z green 255.
  EXPECT_FLOAT_EQ(read.m_polygonList[1].m_material.diffuse.b, 2.0f);
  EXPECT_FLOAT_EQ(read.m_polygonList[1].m_material.diffuse.r, 128 / 255.0f * 2.0f);
  EXPECT_FLOAT_EQ(read.m_polygonList[2].m_material.diffuse.r, 2.0f);
  EXPECT_FLOAT_EQ(read.m_polygonList[3].m_material.diffuse.g, 2.0f);

  view.render();
  // Seen edge on, the grid lies along the centre rows.
  ASSERT_GE(drawn_row(view, 20, 48), 0);
  auto picks_in_band = [&] {
    int hits = 0;
    for (int row = 44; row <= 52; ++row) hits += view.bridge().PickPosition(pack_window_point(20, row)) == grid;
    return hits;
  };
  EXPECT_EQ(picks_in_band(), 0);
  // The same lines made always pickable are found there.
  view.bridge().SetPositionProps(grid, -1, 0);
  EXPECT_GT(picks_in_band(), 0);
}

TEST(BridgeExtras, Om3FileLoadsAsOneShapeAndASecondLoadReplacesIt) {
  BridgeView view;
  ASSERT_TRUE(view.ready());
  test_support::TempDir dir;
  const std::string file = (dir.path() / "part.om3").string();
  {
    // Two shapes of the library's own writing.
    build_box(view.bridge(), box_faces({0, 0, 0}, 1, 0x0000ff), 1, 0);
    build_box(view.bridge(), box_faces({3, 0, 0}, 1, 0x00ff00), 2, 0);
    ASSERT_EQ(CO3duWriteMesh3::WriteModel(view.model(), file.c_str(), 1), 1);
  }
  CO3duPosList shapes;
  view.model().GetPosArray(shapes);
  for (int i = 0; i < shapes.GetSize(); ++i) view.model().RemoveShapeAt(shapes[i]);
  ASSERT_EQ(view.model().m_structure.GetCount(), 0);

  _OfuPosition* first = view.bridge().LoadOm3Part(file.c_str());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(view.bridge().ImportedPart(), first);
  EXPECT_EQ(view.model().m_structure.GetCount(), 1);
  EXPECT_EQ(read_primitive(view.model(), first, O3DU_PART_TYPE).m_polygonList.GetSize(), 12);

  _OfuPosition* second = view.bridge().LoadOm3Part(file.c_str());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(view.model().m_structure.GetCount(), 1);
  EXPECT_EQ(view.bridge().ImportedPart(), second);

  EXPECT_EQ(view.bridge().LoadOm3Part((dir.path() / "missing.om3").c_str()), nullptr);
  EXPECT_EQ(view.bridge().ImportedPart(), nullptr);
  EXPECT_EQ(view.model().m_structure.GetCount(), 0);
}

}  // namespace
}  // namespace scene_test
