// How the drawing passes treat shapes: the draw hooks of a subclass,
// transparency by texture depth, vertex colours and unsafe indices.
#include "tests/lib3d/gl_test_scene.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using lib3d_test::GlView;
using lib3d_test::kLitRed;
using lib3d_test::near;
using lib3d_test::Rgb;

// Draws every shape twice, moved left and then right, and records what the
// hooks were given.
class TwiceModelar : public CO3duGLModelar {
 public:
  // Answering 0 leaves the shape out. The cursor is recorded before that choice, so skipped shapes
  // are listed too.
  int DrawStart(_OfuPosition*& cursor) override {
    starts.push_back(cursor);
    return skip ? 0 : 1;
  }
  // A nonzero answer asks for one more pass after this one. Pass 0 answers 1 and pass 1 answers 0,
  // so each shape is drawn twice, with its x shift replaced each time.
  int PreDraw(_OfuPosition*&, OfuMatrix4x4& matrix, int pass) override {
    matrix.m[12] = pass == 0 ? -1.2 : 1.2;
    return pass == 0 ? 1 : 0;
  }
  int DrawEnd(_OfuPosition*& position, int passes) override {
    ends.push_back({position, passes});
    return 1;
  }
  bool skip = false;
  std::vector<_OfuPosition*> starts;
  std::vector<std::pair<_OfuPosition*, int>> ends;
};

TEST(GlPasses, PreDrawDrawsAShapeOncePerPassAndTheMatrixComesBack) {
  GlView view(64, 64, std::make_unique<TwiceModelar>());
  ASSERT_TRUE(view.ready());
  auto& model = static_cast<TwiceModelar&>(view.model());
  CO3duPrimitive small = lib3d_test::cube(0.3f, lib3d_test::flat_material(0.8f, 0.2f, 0.2f));
  _OfuPosition* first = view.add(small);
  _OfuPosition* second = view.add(small);
  auto* entity = static_cast<CO3duGLEntity*>(first->data);
  // Cleared by hand so that the 1 found after drawing must have been set by the draw.
  entity->m_shadowDirty = 0;
  view.draw();
  // The shifts of -1.2 and 1.2 land 19 pixels to either side of the centre column 32, which stays
  // empty because the shape is not drawn at its own place.
  EXPECT_TRUE(near(view.pixel(13, 32), kLitRed, 3));
  EXPECT_TRUE(near(view.pixel(51, 32), kLitRed, 3));
  EXPECT_EQ(view.pixel(32, 32), (Rgb{0, 0, 0}));
  // The opaque pass hands DrawStart the following node; PreDraw and
  // DrawEnd get the shape's own, with the number of passes.
  ASSERT_EQ(model.starts.size(), 2u);
  EXPECT_EQ(model.starts[0], second);
  EXPECT_EQ(model.starts[1], nullptr);
  ASSERT_EQ(model.ends.size(), 2u);
  EXPECT_EQ(model.ends[0], std::make_pair(first, 2));
  OfuMatrix4x4 matrix;
  model.GetMatrix(first, matrix);
  // The hook wrote 1.2 last, so a 0 here shows that the stored matrix was not left changed.
  EXPECT_EQ(matrix.m[12], 0.0);
  EXPECT_EQ(entity->m_shadowDirty, 1);

  model.skip = true;
  view.draw();
  EXPECT_EQ(view.pixel(13, 32), (Rgb{0, 0, 0}));
}

// Fills a 4 x 4 image with red. Each pixel is stored as blue, green, red and, with 32 bits, alpha,
// so red is at offset 2 and alpha at 3. Rows of four 3-byte pixels take 12 bytes and need no
// padding, so one running index stays in step across rows.
_OfuBitmap red_texture(int bits) {
  _OfuBitmap b;
  SetBmpFileHeader(b, bits);
  SetBmpInfoHeader(b.infoHeader, bits);
  b.infoHeader.biWidth = 4;
  b.infoHeader.biHeight = 4;
  AllocOfuBitmapPixels(b);
  const int step = bits / 8;
  for (int i = 0; i + step <= b.pixels.GetSize(); i += step) {
    b.pixels[i + 2] = 255;  // red, blue and green 0
    if (step == 4) b.pixels[i + 3] = 128;
  }
  return b;
}

TEST(GlPasses, ThirtyTwoBitTexturesAreTransparentAndTwentyFourBitOnesOpaque) {
  struct Case {
    int bits;
    Rgb expected;
  };
  // Alpha 0.5, blended once by the deferred pass, leaves half of the blue
  // background.
  for (const Case& c : {Case{24, {255, 0, 0}}, Case{32, {128, 0, 127}}}) {
    // A new view for each case, so the texture gets number 1 both times.
    GlView view(64, 64);
    ASSERT_TRUE(view.ready());
    view.model().SetBkColor({0.0f, 0.0f, 1.0f, 1.0f});
    _OfuBitmap texture = red_texture(c.bits);
    ASSERT_EQ(view.model().AddTexture(texture), 1u);
    ASSERT_EQ(view.model().Initialize(view.dc()), 1);
    CO3duPrimitive quad = lib3d_test::overlay_quad(0, 0, 64, 64, {1, 1, 1, 1});
    quad.m_polygonList[0].m_materialMode = O3DU_TEXTURE;
    quad.m_polygonList[0].m_textureNo = 1;
    view.add(quad);
    view.draw();
    EXPECT_TRUE(near(view.pixel(32, 32), c.expected, 2)) << c.bits << ": " << view.pixel(32, 32)[2];
  }
}

TEST(GlPasses, VertexColoursDriveTheDiffuseColourAndStayOpaque) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  // The material is red and the vertices are green, so the pixel tells which of the two was used.
  // Full green, and not about half over the black background, shows that the vertex alpha of 0.5
  // is ignored.
  CO3duPrimitive quad = lib3d_test::facing_quad(-1, 1, lib3d_test::flat_material(1.0f, 0.0f, 0.0f));
  CO3duTrianglePolys& set = quad.m_polygonList[0];
  set.m_materialMode = O3DU_VERTEX_COLOR;
  for (int i = 0; i < set.m_vertexList.GetSize(); ++i) set.m_vertexList[i].color = {0.0f, 1.0f, 0.0f, 0.5f};
  view.add(quad);
  view.draw();
  EXPECT_EQ(view.pixel(32, 32), (Rgb{0, 255, 0}));
}

TEST(GlPasses, SetsWithIndicesBeyondTheirVerticesAreNotDrawn) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  CO3duPrimitive quad = lib3d_test::facing_quad(-1, 1, lib3d_test::flat_material(0.8f, 0.2f, 0.2f));
  CO3duTrianglePolys& set = quad.m_polygonList[0];
  set.m_type = O3DU_INDEXED_TRIANGLES;
  set.m_indexList.Add({{0, 1, 2}});
  // The quad has four vertices, so this index is far out of range. The first triangle is valid,
  // yet the whole set is left out.
  set.m_indexList.Add({{0, 2, 1000000}});
  _OfuPosition* shape = view.add(quad);
  view.draw();
  EXPECT_EQ(view.pixel(32, 32), (Rgb{0, 0, 0}));
  // Mended indices draw again.
  set.m_indexList[1] = {{0, 2, 3}};
  // The type part carries the index list as well, so this is enough to make the set drawable again
  // without sending the vertices.
  view.model().ChangePrimitive(shape, quad, O3DU_PART_TYPE);
  view.draw();
  EXPECT_TRUE(near(view.pixel(32, 32), kLitRed, 3));
}

TEST(GlPasses, LinesProduceNoSectionFaces) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  CO3duPrimitive box = lib3d_test::cube(1, lib3d_test::flat_material(0.8f, 0.2f, 0.2f));
  box.m_polygonList[0].m_type = O3DU_LINE_LIST;
  view.add(box);
  // The plane y = 0 cuts through the middle of the box, and its pure green appears nowhere else in
  // the scene. A single green pixel would therefore mean that a section face was made from lines,
  // which enclose no volume.
  view.model().SetCliping(1, {0, 1, 0, 0}, {0.0f, 1.0f, 0.0f, 1.0f});
  view.draw();
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) ASSERT_NE(view.pixel(x, y), (Rgb{0, 255, 0})) << x << "," << y;
  }
}

}  // namespace
