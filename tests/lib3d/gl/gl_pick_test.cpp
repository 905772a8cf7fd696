// Picking on a real context: three quads facing the camera one behind the
// other at the window's centre.
#include "lib3d/gl/gl_device.h"
#include "tests/lib3d/gl_test_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using lib3d_test::facing_quad;
using lib3d_test::flat_material;
using lib3d_test::GlView;

struct Stack {
  GlView view{64, 64};
  std::vector<_OfuPosition*> quads;  // nearest first
  Stack() {
    for (double y : {0.0, 1.0, 2.0}) quads.push_back(view.add(facing_quad(y, 1.0, flat_material(0.8f, 0.2f, 0.2f))));
  }
};

TEST(GlPick, CapacityLimitsTheHitsWhichComeNearestFirst) {
  Stack s;
  ASSERT_TRUE(s.view.ready());
  struct Case {
    int capacity;
    int expected;
  };
  for (const Case c : {Case{1, 1}, Case{2, 2}, Case{5, 3}, Case{0, 0}}) {
    SCOPED_TRACE(c.capacity);
    _R3idSelect hits[5];
    ASSERT_EQ(s.view.model().HitTest(s.view.dc(), 32, 32, hits, c.capacity), c.expected);
    for (int i = 0; i < c.expected; ++i) {
      EXPECT_EQ(hits[i].position, s.quads[i]);
      EXPECT_GT(hits[i].depth, 0.0);
      EXPECT_LT(hits[i].depth, 1.0);
      if (i > 0) {
        EXPECT_GT(hits[i].depth, hits[i - 1].depth);
      }
    }
  }
  // Background: nothing, and the caller's record stays.
  _R3idSelect kept;
  kept.depth = 0.25;
  EXPECT_EQ(s.view.model().HitTestS(s.view.dc(), 2, 2, kept), nullptr);
  EXPECT_EQ(kept.depth, 0.25);
}

TEST(GlPick, NearestAndFullPickAgreeOnDepthAndTheLowDepthPathGivesTheSameShapes) {
  Stack s;
  ASSERT_TRUE(s.view.ready());
  _R3idSelect nearest, all[5];
  ASSERT_EQ(s.view.model().HitTest(s.view.dc(), 32, 32, &nearest, 1), 1);
  ASSERT_EQ(s.view.model().HitTest(s.view.dc(), 32, 32, all, 5), 3);
  EXPECT_NEAR(nearest.depth, all[0].depth, 1e-6);
  // Below 24 depth bits the nearest pick goes through the selection buffer.
  s.view.model().m_renderer.m_pfd.depth_bits = 16;
  _R3idSelect low;
  ASSERT_EQ(s.view.model().HitTest(s.view.dc(), 32, 32, &low, 1), 3);
  EXPECT_EQ(low.position, s.quads[0]);
  EXPECT_NEAR(low.depth, nearest.depth, 1e-6);
}

TEST(GlPick, OnlyPickableShapesCountAndHiddenOnesArePickedAllTheSame) {
  Stack s;
  ASSERT_TRUE(s.view.ready());
  CO3duGLModelar& model = s.view.model();
  model.SetDrawMode(s.quads[0], 0);                                      // not pickable: does not hide the rest
  model.SetDrawMode(s.quads[1], O3DU_DRAW_PICKABLE | O3DU_DRAW_HIDDEN);  // hidden, still pickable
  for (int capacity : {1, 5}) {
    _R3idSelect hits[5];
    ASSERT_GE(model.HitTest(s.view.dc(), 32, 32, hits, capacity), 1);
    EXPECT_EQ(hits[0].position, s.quads[1]);
  }
}

TEST(GlPick, MoreCandidatesThanStencilMarksStillFindTheLastOne) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  std::vector<_OfuPosition*> quads;
  // Drawn far to near: the nearest is candidate 299, past the 255 marks
  // of an 8-bit stencil.
  for (int i = 0; i < 300; ++i) quads.push_back(view.add(facing_quad(3.0 - 0.01 * i, 1.0, flat_material(1, 1, 1))));
  _R3idSelect hit;
  ASSERT_NE(view.model().HitTestS(view.dc(), 32, 32, hit), nullptr);
  EXPECT_EQ(hit.position, quads[299]);
  // And a winner of an early batch stands when later batches are behind it.
  CO3duGLModelar& model = view.model();
  for (int i = 0; i < 300; ++i) {
    OfuMatrix4x4 m;
    m.m[13] = i == 10 ? -3.9 : 0.0;  // quad 10 comes to y = -1
    model.SetMatrix(quads[i], m);
  }
  ASSERT_NE(model.HitTestS(view.dc(), 32, 32, hit), nullptr);
  EXPECT_EQ(hit.position, quads[10]);
}

TEST(GlPick, TheFullPickDropsShapesThatMissThePixelAndTheClipPlaneHidesTheCutPart) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  // A quad ending a fraction of a pixel left of pixel 32 touches the pick
  // region around it but not the pixel.
  _OfuPosition* beside = view.add(facing_quad(0, 0.5, flat_material(1, 1, 1)));
  OfuMatrix4x4 m;
  m.m[12] = -0.505;
  view.model().SetMatrix(beside, m);
  _R3idSelect hits[5];
  EXPECT_EQ(view.model().HitTest(view.dc(), 32, 32, hits, 5), 0);
  EXPECT_EQ(view.model().HitTest(view.dc(), 28, 32, hits, 5), 1);

  _OfuPosition* front = view.add(facing_quad(-1, 1.0, flat_material(1, 1, 1)));
  _OfuPosition* back = view.add(facing_quad(1, 1.0, flat_material(1, 1, 1)));
  ASSERT_EQ(view.model().HitTestS(view.dc(), 40, 32, hits[0]), front);
  // Keep y >= 0: the front quad is cut away and cannot be picked.
  view.model().SetCliping(1, OfuPlane{0, 1, 0, 0}, {0, 0, 0, 1});
  for (int capacity : {1, 5}) {
    ASSERT_GE(view.model().HitTest(view.dc(), 40, 32, hits, capacity), 1);
    EXPECT_EQ(hits[0].position, back);
  }
}

// Shapes whose outline alone misses the pixel or cannot be projected: a
// wide line beside it and a floor reaching behind the eye.
TEST(GlPick, WideLinesBesideThePixelAndShapesBehindTheEyeAreFound) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  const double unit = 32 / (8 * std::tan(15 * 3.14159265358979 / 180));  // pixels per unit at y = 0
  CO3duPrimitive line;
  line.m_polygonList.SetSize(1, -1);
  CO3duTrianglePolys& set = line.m_polygonList[0];
  set.m_type = O3DU_LINE_LIST;
  set.m_material = flat_material(1, 1, 1);
  for (double z : {-1.0, 1.0}) {
    _R3idVertex v;
    v.position = OfuVector3(3.5 / unit, 0, z);  // column 35: 3 pixels right of the pick
    set.m_vertexList.Add(v);
  }
  for (float width : {1.0f, 9.0f}) {
    SCOPED_TRACE(width);
    set.m_lineWidth = width;
    _OfuPosition* shape = view.add(line);
    _R3idSelect hits[5];
    const int expected = width > 6 ? 1 : 0;
    EXPECT_EQ(view.model().HitTest(view.dc(), 32, 32, hits, 1), expected);
    view.model().RemoveShapeAt(shape);
  }

  CO3duPrimitive floor = facing_quad(0, 20, flat_material(1, 1, 1));
  for (int i = 0; i < 4; ++i) {
    OfuVector3& p = floor.m_polygonList[0].m_vertexList[i].position;
    p = OfuVector3(p.x, p.z, -1);  // z = -1 from y = -20 (behind the eye) to 20
    floor.m_polygonList[0].m_vertexList[i].normal = OfuVector3(0, 0, 1);
  }
  _OfuPosition* ground = view.add(floor);
  _R3idSelect hit;
  EXPECT_EQ(view.model().HitTestS(view.dc(), 32, 60, hit), ground);
  EXPECT_EQ(view.model().HitTestS(view.dc(), 32, 4, hit), nullptr);
}

// Picks keep what they know of the shapes between picks; every change made
// after a pick must show in the next one.
TEST(GlPick, APickAfterAChangeSeesTheChange) {
  Stack s;
  ASSERT_TRUE(s.view.ready());
  CO3duGLModelar& model = s.view.model();
  const auto picked = [&](int x) {
    _R3idSelect hit;
    return model.HitTestS(s.view.dc(), x, 32, hit);
  };
  const auto picked_all = [&](int x) {
    _R3idSelect hits[5];
    return model.HitTest(s.view.dc(), x, 32, hits, 5) > 0 ? hits[0].position : nullptr;
  };
  // Column 54 lies seven pixels right of the front quad, out of every
  // other quad's reach; moved two units right, the front quad covers it
  // and leaves column 32.
  ASSERT_EQ(picked(32), s.quads[0]);
  ASSERT_EQ(picked(54), nullptr);
  OfuMatrix4x4 right;
  right.m[12] = 2;
  model.SetMatrix(s.quads[0], right);
  EXPECT_EQ(picked(54), s.quads[0]);
  EXPECT_EQ(picked_all(54), s.quads[0]);
  EXPECT_EQ(picked(32), s.quads[1]);
  OfuMatrix4x4 back;
  model.SetMatrix(s.quads[0], back);
  EXPECT_EQ(picked(54), nullptr);
  model.MoveShape(s.quads[0], right);  // moves the vertices themselves
  EXPECT_EQ(picked(54), s.quads[0]);

  CO3duPrimitive wide = facing_quad(0, 3, flat_material(1, 1, 1));
  _OfuPosition* front = s.quads[0];
  model.ChangePrimitive(front, wide, O3DU_PART_GEOMETRY);
  EXPECT_EQ(picked(12), front);
  model.SetDrawMode(front, O3DU_DRAW_HIDDEN);  // no longer pickable
  EXPECT_EQ(picked(32), s.quads[1]);
  EXPECT_EQ(picked_all(32), s.quads[1]);
  model.SetDrawMode(front, O3DU_DRAW_PICKABLE);
  EXPECT_EQ(picked(32), front);
  model.RemoveShapeAt(front);
  EXPECT_EQ(picked(32), s.quads[1]);
  EXPECT_EQ(picked_all(32), s.quads[1]);

  // Of two shapes at the same depth the first in depth order is picked.
  _OfuPosition* first = s.view.add(facing_quad(-1, 1, flat_material(1, 1, 1)));
  _OfuPosition* second = s.view.add(facing_quad(-1, 1, flat_material(1, 1, 1)));
  EXPECT_EQ(picked(32), first);
  model.MoveDepthToTail(first);
  EXPECT_EQ(picked(32), second);
  model.MoveDepthToHead(first);
  EXPECT_EQ(picked(32), first);
  model.RemoveShapeAll();
  EXPECT_EQ(picked(32), nullptr);
}

// A subclass whose hooks draw each shape twice, moved left and right: the
// picks find the copies, not the shape where it is stored.
class TwiceModelar : public CO3duGLModelar {
 public:
  int PreDraw(_OfuPosition*&, OfuMatrix4x4& matrix, int pass) override {
    matrix.m[12] = pass == 0 ? -1.2 : 1.2;
    return pass == 0 ? 1 : 0;
  }
};

TEST(GlPick, ShapesAreFoundWhereTheDrawHooksPutThem) {
  GlView view(64, 64, std::make_unique<TwiceModelar>());
  ASSERT_TRUE(view.ready());
  _OfuPosition* shape = view.add(lib3d_test::cube(0.3f, flat_material(1, 1, 1)));
  for (int capacity : {1, 5}) {
    SCOPED_TRACE(capacity);
    _R3idSelect hits[5];
    EXPECT_EQ(view.model().HitTest(view.dc(), 32, 32, hits, capacity), 0);
    ASSERT_GE(view.model().HitTest(view.dc(), 13, 32, hits, capacity), 1);
    EXPECT_EQ(hits[0].position, shape);
    EXPECT_EQ(hits[0].pass, 0);
    ASSERT_GE(view.model().HitTest(view.dc(), 51, 32, hits, capacity), 1);
    EXPECT_EQ(hits[0].position, shape);
    EXPECT_EQ(hits[0].pass, 1);
  }
}

TEST(GlPick, UnprojectedPointsLieOnTheSurface) {
  Stack s;
  ASSERT_TRUE(s.view.ready());
  CO3duGLModelar& model = s.view.model();
  for (int x : {20, 32, 44}) {
    SCOPED_TRACE(x);
    _R3idSelect hit;
    ASSERT_NE(model.HitTestS(s.view.dc(), x, 30, hit), nullptr);
    OfuVector3 point;
    model.GetDepthToPoint3(s.view.dc(), x, 30, hit.depth, point);
    EXPECT_NEAR(point.y, 0.0, 1e-3);
    OfuVector3 fine(7, 7, 7);
    model.GetDepthToPoint3_Hi(s.view.dc(), hit, x, 30, fine);
    EXPECT_NEAR(fine.y, 0.0, 1e-3);
    EXPECT_NEAR(fine.x, point.x, 1e-3);
  }
  // A background pixel leaves the point as it was.
  _R3idSelect none;
  OfuVector3 untouched(7, 7, 7);
  model.GetDepthToPoint3_Hi(s.view.dc(), none, 1, 1, untouched);
  EXPECT_EQ(untouched.x, 7.0);
}

TEST(GlPick, AFrameAfterAPickLooksLikeTheOneBefore) {
  Stack s;
  ASSERT_TRUE(s.view.ready());
  s.view.draw();
  const std::vector<std::uint8_t> before = s.view.frame();
  _R3idSelect hits[5];
  s.view.model().HitTest(s.view.dc(), 32, 32, hits, 1);
  s.view.draw();
  EXPECT_EQ(s.view.frame(), before);
  s.view.model().HitTest(s.view.dc(), 32, 32, hits, 5);
  s.view.draw();
  EXPECT_EQ(s.view.frame(), before);
}

TEST(GlPick, SortHitsOrdersByDepth) {
  COfuArray<_R3idSelect> hits;
  const double depths[] = {0.9, 0.1, 0.5, 0.5, 0.3, 0.8, 0.2, 0.7, 0.6, 0.4, 0.05, 1.0, 0.0};
  for (double d : depths) {
    _R3idSelect h;
    h.depth = d;
    hits.Add(h);
  }
  CO3duGLDevice::SortHits(hits);
  for (int i = 1; i < hits.GetSize(); ++i) EXPECT_LE(hits[i - 1].depth, hits[i].depth);
  COfuArray<_R3idSelect> empty;
  CO3duGLDevice::SortHits(empty);
  EXPECT_EQ(empty.GetSize(), 0);
}

}  // namespace
