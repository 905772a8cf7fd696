// The OpenGL container's shapes, resources and view state (initialised on
// a real EGL window target; no frame is drawn here).
#include "tests/lib3d/gl_test_scene.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using lib3d_test::GlView;

// Copies the first set twice before anything is changed, so the three sets share geometry and
// material and differ only where the middle one is given vertex colours. A test can then tell
// whether a value went to the right set or to its neighbour.
CO3duPrimitive three_sets() {
  CO3duPrimitive p = lib3d_test::cube(1, lib3d_test::flat_material(0.1f, 0.2f, 0.3f));
  p.m_polygonList.Add(p.m_polygonList[0]);
  p.m_polygonList.Add(p.m_polygonList[0]);
  p.m_polygonList[1].m_materialMode = O3DU_VERTEX_COLOR;
  // The alpha differs from 1 on purpose: PartsAreReadAndWrittenByFlag reads this vertex back with
  // alpha 1, which shows the 0.5 was dropped.
  p.m_polygonList[1].m_vertexList[0].color = {0.25f, 0.5f, 0.75f, 0.5f};
  return p;
}

// There is no GlView here, so the model has no context. Getters then answer fixed values or leave
// the caller's struct alone, and adding a shape gives null.
TEST(GlModelarBeforeInitialize, NeutralValuesAndNoShapes) {
  CO3duGLModelar model;
  EXPECT_EQ(model.GetPersMode(), -1);
  EXPECT_EQ(model.SetPersMode(1), -1);
  EXPECT_EQ(model.GetShadowAccuracy(), 1);
  const OfuColorValue shadow = model.GetShadowColor();
  EXPECT_EQ((std::array{shadow.r, shadow.g, shadow.b, shadow.a}), (std::array{0.5f, 0.5f, 0.5f, 1.0f}));
  EXPECT_EQ(model.GetCameraMode(), 0);
  EXPECT_EQ(model.GetCullMode(), 0);
  CO3duPrimitive box = lib3d_test::cube(1, lib3d_test::flat_material(1, 1, 1));
  EXPECT_EQ(model.AddPrimitive(box), nullptr);
  _R3idCamera camera;
  // A marker value: GetCamera must leave the struct untouched before Initialize, so 77 has to
  // survive the call.
  camera.fieldOfView = 77;
  model.GetCamera(camera);
  EXPECT_EQ(camera.fieldOfView, 77);
  OfuLight light;
  light.on = 5;
  model.SetLight(0, light);
  model.GetLight(0, light);
  EXPECT_EQ(light.on, 5);
  // A null device context makes Initialize answer 0, and the model stays usable enough to take the
  // texture below.
  O3duDC none = nullptr;
  EXPECT_EQ(model.Initialize(none), 0);
  // Textures may be added at any time.
  _OfuBitmap image = lib3d_test::bitmap24(4, 8, [](int, int) { return lib3d_test::Rgb{1, 2, 3}; });
  EXPECT_EQ(model.AddTexture(image), 1u);
}

TEST(GlModelar, SceneDefaultsAfterInitialize) {
  GlView view(64, 32);
  ASSERT_TRUE(view.ready());
  CO3duGLModelar& model = view.model();
  _R3idViewport viewport{};
  model.GetViewport(viewport);
  EXPECT_EQ(viewport.width, 64);
  EXPECT_EQ(viewport.height, 32);
  _R3idCamera camera;
  model.GetCamera(camera);
  // The aspect follows the target's size: 64 / 32 = 2.
  EXPECT_DOUBLE_EQ(camera.aspect, 2.0);
  EXPECT_EQ(model.GetPersMode(), 0);
  int on = -1;
  OfuPlane plane{};
  OfuColorValue colour{};
  model.GetCliping(on, plane, colour);
  EXPECT_EQ(on, 0);
  // The default plane passes through the point (1010, 0, 100), whose y of 0 drops the b term, and
  // the next check holds its normal to unit length. Clipping itself starts switched off.
  EXPECT_NEAR(plane.a * 1010 + plane.c * 100 + plane.d, 0.0, 1e-9);
  EXPECT_NEAR(plane.a * plane.a + plane.b * plane.b + plane.c * plane.c, 1.0, 1e-12);
  // Only the headlight is on; every light is black until set.
  OfuLight light;
  // Starts at 1 because light 0 is the headlight, the one that is on.
  for (int i = 1; i < 8; ++i) {
    model.GetLight(i, light);
    EXPECT_EQ(light.on, 0) << i;
  }
  model.GetShadowLight(light);
  EXPECT_EQ(light.on, 0);
  EXPECT_EQ(light.diffuse.r, 0.0f);
}

TEST(GlModelar, CamerasAndModes) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  CO3duGLModelar& model = view.model();
  _R3idCamera before;
  model.GetCamera(before);
  _R3idCamera same = before;
  // With eye and target in one point there is no viewing direction, so SetCamera has to refuse the
  // whole camera. An accepted one would show as an eye.y of 3.
  same.eye = same.target = OfuVector3(3, 3, 3);
  model.SetCamera(same);  // eye = target: nothing changes
  _R3idCamera after;
  model.GetCamera(after);
  EXPECT_EQ(after.eye.y, before.eye.y);

  _R3idAxoCamera axo;
  model.GetAxoCamera(axo);
  // A view of zero width is refused as well, and the refusal must not switch the mode: it stays 0
  // until the 10 by 5 camera below is accepted.
  axo.width = 0;
  model.SetAxoCamera(axo);
  EXPECT_EQ(model.GetCameraMode(), 0);
  axo.width = 10;
  axo.height = 5;
  model.SetAxoCamera(axo);
  EXPECT_EQ(model.GetCameraMode(), 1);
  model.SetCamera(same);  // refused: the mode stays axonometric
  EXPECT_EQ(model.GetCameraMode(), 1);

  // Setting a viewport does two things: it returns to the perspective mode even though the
  // axonometric camera was active, and it works out the perspective aspect again, 40 / 20 = 2.
  _R3idViewport viewport{0, 0, 40, 20};
  model.SetViewport(viewport);
  EXPECT_EQ(model.GetCameraMode(), 0);
  model.GetCamera(after);
  EXPECT_DOUBLE_EQ(after.aspect, 2.0);

  // The return value matches the mode held before the call: 0 here, and -1 in the test before
  // Initialize.
  EXPECT_EQ(model.SetPersMode(1), 0);
  EXPECT_EQ(model.GetPersMode(), 1);
  model.SetPersWindow({-1, 2, 3, -4});
  EXPECT_EQ(model.GetPersWindow().bottom, -4);
}

TEST(GlModelar, LightsConvertDirectionAndType) {
  GlView view(16, 16);
  ASSERT_TRUE(view.ready());
  CO3duGLModelar& model = view.model();
  OfuLight light;
  light.type = 0;  // point
  // Not of unit length on purpose: the direction is normalised on its way through, so z = -2 reads
  // back as -1, while colours and attenuation come back as given.
  light.direction = OfuVector3(0, 0, -2);
  light.diffuse = {0.1f, 0.2f, 0.3f, 0.4f};
  light.attenuation = 0.5f;
  model.SetLight(3, light);
  OfuLight back;
  // Preloaded with a value that is never stored, so that reading 0 proves GetLight wrote the type.
  back.type = 7;
  model.GetLight(3, back);
  EXPECT_EQ(back.type, 0);
  EXPECT_DOUBLE_EQ(back.direction.z, -1.0);
  EXPECT_EQ(back.diffuse.b, 0.3f);
  EXPECT_EQ(back.attenuation, 0.5f);

  // Numbers outside 0..7 change nothing and read nothing.
  OfuLight untouched;
  untouched.on = 42;
  // 8 is the first number past the last light, -1 lies below the range and 1000 far above it.
  // GetLight must leave the 42 in place for each.
  for (int number : {8, -1, 1000}) {
    model.SetLight(number, light);
    model.GetLight(number, untouched);
    EXPECT_EQ(untouched.on, 42) << number;
  }
  // An unknown type leaves the stored one.
  light.type = 9;
  model.SetLight(3, light);
  model.GetLight(3, back);
  EXPECT_EQ(back.type, 0);

  // The plane and colour are stored even while clipping is switched off. The plane is not
  // normalised either: (1, 2, 3) is no unit normal, yet d reads back as 4.
  model.SetCliping(0, {1, 2, 3, 4}, {0.5f, 0.25f, 0.125f, 1.0f});
  int on = 7;
  OfuPlane plane{};
  OfuColorValue colour{};
  model.GetCliping(on, plane, colour);
  EXPECT_EQ(on, 0);
  EXPECT_EQ(plane.d, 4);
  EXPECT_EQ(colour.b, 0.125f);
}

// AddTexture answers a number counting from 1, or 0 for a refusal. 4 x 8 = 32 pixels and 2 x 2 = 4
// pixels pass, while 3 x 5 = 15 pixels and a single pixel do not. The same bitmap added twice gets
// two numbers, and no context is needed for any of this.
TEST(GlModelar, TexturesAreAcceptedByBitCountAndPixelCount) {
  CO3duGLModelar model;
  auto grey = [](int, int) { return lib3d_test::Rgb{9, 9, 9}; };
  _OfuBitmap a = lib3d_test::bitmap24(4, 8, grey);
  EXPECT_EQ(model.AddTexture(a), 1u);
  EXPECT_EQ(model.AddTexture(a), 2u);
  _OfuBitmap odd = lib3d_test::bitmap24(3, 5, grey);
  EXPECT_EQ(model.AddTexture(odd), 0u);
  _OfuBitmap one = lib3d_test::bitmap24(1, 1, grey);
  EXPECT_EQ(model.AddTexture(one), 0u);
  // Built by hand for its 32 bits per pixel; width and height go into the header before the pixels
  // are allocated to match it.
  _OfuBitmap wide;
  SetBmpInfoHeader(wide.infoHeader, 32);
  wide.infoHeader.biWidth = 2;
  wide.infoHeader.biHeight = 2;
  AllocOfuBitmapPixels(wide);
  EXPECT_EQ(model.AddTexture(wide), 3u);
  // A copy of an accepted image with only the bit count changed, so the refusal can come from
  // nothing but the 8 bits.
  _OfuBitmap eight = a;
  eight.infoHeader.biBitCount = 8;
  EXPECT_EQ(model.AddTexture(eight), 0u);
  // Six images were offered and three accepted; a refusal uses up no number, which is why the
  // 32-bit image got 3 after two refusals.
  EXPECT_EQ(model.GetTexCount(), 3);

  _OfuBitmap out;
  // GetTexture counts from 0 but ChangeTexture counts from 1, so GetTexture(0) reads what
  // ChangeTexture(1) wrote. With three textures, the first failing values are 3 for the one and 4
  // for the other, and ChangeTexture also refuses 0.
  EXPECT_EQ(model.GetTexture(0, out), 1);
  EXPECT_EQ(out.infoHeader.biHeight, 8);
  EXPECT_EQ(model.GetTexture(3, out), 0);
  _OfuBitmap square = lib3d_test::bitmap24(8, 8, grey);
  EXPECT_EQ(model.ChangeTexture(1, square), 1);
  EXPECT_EQ(model.ChangeTexture(4, square), 0);
  EXPECT_EQ(model.ChangeTexture(0, square), 0);
  ASSERT_EQ(model.GetTexture(0, out), 1);
  EXPECT_EQ(out.infoHeader.biWidth, 8);
  // A 32-bit image replaces a texture as it is added: really replaced.
  EXPECT_EQ(model.ChangeTexture(1, wide), 1);
  ASSERT_EQ(model.GetTexture(0, out), 1);
  EXPECT_EQ(out.infoHeader.biWidth, 2);
  EXPECT_EQ(out.infoHeader.biBitCount, 32);
  // A replacement has to meet the same bit count rule as an added texture.
  EXPECT_EQ(model.ChangeTexture(2, eight), 0);
  model.RemoveAllTexture();
  EXPECT_EQ(model.GetTexCount(), 0);
}

// The part flags choose what GetPrimitive and ChangePrimitive copy. The steps build on one
// another: each change below is made to the shape as the previous step left it.
TEST(GlModelar, PartsAreReadAndWrittenByFlag) {
  GlView view(16, 16);
  ASSERT_TRUE(view.ready());
  CO3duGLModelar& model = view.model();
  CO3duPrimitive source = three_sets();
  source.m_layer = 5;
  source.m_polygonMode = 1;
  source.m_matrix.m[12] = 4;
  _OfuPosition* shape = model.AddPrimitive(source);
  ASSERT_NE(shape, nullptr);

  CO3duPrimitive read;
  // Preloaded so that the 0 below proves the layer was written and not merely skipped.
  read.m_layer = 99;
  model.GetPrimitive(shape, read, O3DU_PART_LAYER | O3DU_PART_POLYGON_MODE | O3DU_PART_MATRIX);
  EXPECT_EQ(read.m_layer, 0);  // the layer of an added primitive is not taken
  EXPECT_EQ(read.m_polygonMode, 1);
  EXPECT_EQ(read.m_matrix.m[12], 4);
  // The list is sized to the shape's three sets even though none of the flags asks for anything
  // stored in a set.
  EXPECT_EQ(read.m_polygonList.GetSize(), 3);
  // Unlike AddPrimitive, an explicit change with the layer flag does take the layer from the
  // primitive.
  model.ChangePrimitive(shape, source, O3DU_PART_LAYER);
  EXPECT_EQ(model.GetLayer(shape), 5u);

  model.GetPrimitive(shape, read, O3DU_PART_ALL);
  ASSERT_EQ(read.m_polygonList.GetSize(), 3);
  const CO3duTrianglePolys& set = read.m_polygonList[1];
  EXPECT_EQ(set.m_type, O3DU_TRIANGLE_LIST);
  EXPECT_EQ(set.m_materialMode, O3DU_VERTEX_COLOR);
  EXPECT_EQ(set.m_vertexList.GetSize(), 36);
  EXPECT_EQ(set.m_vertexList[0].color.g, 0.5f);
  EXPECT_EQ(set.m_vertexList[0].color.a, 1.0f);  // vertex alphas are not kept
  EXPECT_EQ(set.m_material.diffuse.b, 0.3f);
  EXPECT_EQ(set.m_vertexList[5].position.z, source.m_polygonList[1].m_vertexList[5].position.z);

  // Materials of two sets change the first two only.
  CO3duPrimitive two = three_sets();
  // Drops one set at index 2, leaving two sets against the shape's three. The third set must then
  // keep its blue of 0.3.
  two.m_polygonList.RemoveAt(2, 1);
  two.m_polygonList[0].m_material.diffuse = {1, 0, 0, 1};
  two.m_polygonList[1].m_material.diffuse = {0, 1, 0, 1};
  model.ChangePrimitive(shape, two, O3DU_PART_MATERIAL);
  model.GetPrimitive(shape, read, O3DU_PART_MATERIAL);
  EXPECT_EQ(read.m_polygonList[0].m_material.diffuse.r, 1.0f);
  EXPECT_EQ(read.m_polygonList[1].m_material.diffuse.g, 1.0f);
  EXPECT_EQ(read.m_polygonList[2].m_material.diffuse.b, 0.3f);

  // More sets than the shape has, without geometry: no write past the end.
  CO3duPrimitive four = three_sets();
  four.m_polygonList.Add(four.m_polygonList[0]);
  four.m_polygonList[3].m_lineWidth = 9;
  // Without the geometry flag the number of sets is fixed, so the fourth set and its line width of
  // 9 are ignored and the shape still has three.
  model.ChangePrimitive(shape, four, O3DU_PART_TYPE | O3DU_PART_TEXTURE);
  model.GetPrimitive(shape, read, O3DU_PART_TYPE);
  EXPECT_EQ(read.m_polygonList.GetSize(), 3);

  // Geometry with another set count rebuilds every set.
  model.ChangePrimitive(shape, four, O3DU_PART_GEOMETRY);
  model.GetPrimitive(shape, read, O3DU_PART_TYPE);
  ASSERT_EQ(read.m_polygonList.GetSize(), 4);
  // The line width arrives although only the geometry flag was given, because a rebuilt set takes
  // its other values from the primitive too.
  EXPECT_EQ(read.m_polygonList[3].m_lineWidth, 9.0f);
}

TEST(GlModelar, TypesMapToGlModesAndBack) {
  GlView view(16, 16);
  ASSERT_TRUE(view.ready());
  CO3duPrimitive p;
  // Each set is added at the index equal to its type number, so the read-back can be compared by
  // position. The types from 6 up also get two index entries, and the last check makes sure that
  // those of type 7 survive.
  for (int type = 0; type < 9; ++type) {
    CO3duTrianglePolys set;
    set.m_type = type;
    set.m_vertexList.SetSize(6, -1);
    set.m_indexList.SetSize(type >= 6 ? 2 : 0, -1);
    p.m_polygonList.Add(set);
  }
  _OfuPosition* shape = view.model().AddPrimitive(p);
  CO3duPrimitive read;
  view.model().GetPrimitive(shape, read, O3DU_PART_TYPE);
  // Type 8 is unknown: the new set keeps its triangle strip.
  const int expected[9] = {0, 1, 2, 3, 4, 5, 6, 7, 4};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(read.m_polygonList[i].m_type, expected[i]) << i;
  EXPECT_EQ(read.m_polygonList[7].m_indexList.GetSize(), 2);
}

// A handle stands for a shape's place in the depth order as well as for the shape. New shapes go
// to the tail, so a, b, c becomes c, a, b once c is moved to the head.
TEST(GlModelar, HandlesDepthOrderAndRecycling) {
  GlView view(16, 16);
  ASSERT_TRUE(view.ready());
  CO3duGLModelar& model = view.model();
  CO3duPrimitive box = lib3d_test::cube(1, lib3d_test::flat_material(1, 1, 1));
  _OfuPosition* a = model.AddPrimitive(box);
  _OfuPosition* b = model.AddPrimitive(box);
  _OfuPosition* c = model.AddPrimitive(box);
  // Tags the shape so that it can be recognised by its property after the move, whatever its
  // handle then is.
  model.SetProp1(c, 3, 33);
  // The move takes the handle by a variable of its own and the test goes on with that variable, so
  // it does not rely on c still being the right handle.
  _OfuPosition* moved = c;
  model.MoveDepthToHead(moved);
  CO3duPosList order;
  model.GetPosArray(order);
  ASSERT_EQ(order.GetSize(), 3);
  EXPECT_EQ(order[0], moved);
  EXPECT_EQ(order[1], a);
  EXPECT_EQ(order[2], b);
  int value = 0;
  EXPECT_EQ(model.GetProp1(moved, 3, value), 1);  // the same shape
  EXPECT_EQ(value, 33);
  model.MoveDepthToTail(moved);
  model.GetPosArray(order);
  EXPECT_EQ(order[2], moved);

  // RemoveShapeAt sets the caller's variable to null. Passing a copy keeps the old address in a,
  // which the comparison with d needs.
  _OfuPosition* removed = a;
  model.RemoveShapeAt(removed);
  EXPECT_EQ(removed, nullptr);
  _OfuPosition* d = model.AddPrimitive(box);
  EXPECT_EQ(d, a);  // the dead handle comes back for the new shape
  // The handle is recycled but the properties are not: the new shape has no number 3, and the 33
  // still in value is overwritten with 0.
  EXPECT_EQ(model.GetProp1(d, 3, value), 0);
  EXPECT_EQ(value, 0);
  model.RemoveShapeAll();
  model.GetPosArray(order);
  EXPECT_EQ(order.GetSize(), 0);
}

TEST(GlModelar, PropertiesAndMatricesOfAShape) {
  GlView view(16, 16);
  ASSERT_TRUE(view.ready());
  CO3duGLModelar& model = view.model();
  CO3duPrimitive box = lib3d_test::cube(1, lib3d_test::flat_material(1, 1, 1));
  _OfuPosition* shape = model.AddPrimitive(box);
  // Wider than 32 bits, so a value cut short on the way in or out would not compare equal.
  model.SetProp3(shape, 1, 0x123456789ABCull);
  std::uint64_t big = 0;
  EXPECT_EQ(model.GetProp3(shape, 1, big), 1);
  EXPECT_EQ(big, 0x123456789ABCull);
  // Asking for a number that was never set answers 0 and also clears the output, so the big value
  // from the call before does not linger.
  EXPECT_EQ(model.GetProp3(shape, 2, big), 0);
  EXPECT_EQ(big, 0u);
  // Key and value are passed with their lengths and no terminator is counted: GetProp2 answers 3
  // for "box", and the string below is built from that length.
  EXPECT_EQ(model.SetProp2(shape, "name", 4, "box", 3), 1);
  char out[8] = {};
  EXPECT_EQ(model.GetProp2(shape, "name", 4, out, sizeof out), 3u);
  EXPECT_EQ(std::string(out, 3), "box");
  EXPECT_EQ(model.RemoveAtProp(shape, "name", 4), 1);
  EXPECT_EQ(model.GetProp2(shape, "name", 4, out, sizeof out), 0u);

  OfuMatrix4x4 m;
  m.m[13] = 6;
  model.SetTexMatrix(shape, m);
  OfuMatrix4x4 read;
  model.GetTexMatrix(shape, read);
  EXPECT_EQ(read.m[13], 6);
  // The texture matrix and the shape's own matrix are separate: the 6 written to the one must not
  // appear in the other.
  model.GetMatrix(shape, read);
  EXPECT_EQ(read.m[13], 0);

  // A node without a shape record answers the neutral values.
  _OfuPosition empty{nullptr, nullptr, nullptr};
  _OfuPosition* none = &empty;
  int value = 5;
  EXPECT_EQ(model.GetProp1(none, 1, value), 0);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(model.GetDrawMode(none), -1);
  EXPECT_EQ(model.GetLayer(none), 0u);
  EXPECT_EQ(model.ChangePrimitive(none, box, O3DU_PART_ALL), none);
}

TEST(GlModelar, PerVertexValuesReadBackWhetherVerticesShareThemOrNot) {
  GlView view(16, 16);
  ASSERT_TRUE(view.ready());
  CO3duGLModelar& model = view.model();
  // Every vertex alike, then the last one different, then alike again: each
  // change must reach what is read back, vertex by vertex.
  CO3duPrimitive p = lib3d_test::facing_quad(0, 1, lib3d_test::flat_material(1, 1, 1));
  CO3duTrianglePolys& set = p.m_polygonList[0];
  set.m_materialMode = O3DU_VERTEX_COLOR;
  for (int i = 0; i < 4; ++i) {
    set.m_vertexList[i].color = {0.25f, 0.5f, 0.75f, 1.0f};
    set.m_vertexList[i].texture = OfuVector2(0.5, 0.5);
  }
  _OfuPosition* shape = view.add(p);
  // Normals belong to the geometry part, colours to the material part and coordinates to the
  // texture part, so all three flags are needed to carry the changes below.
  const long parts = O3DU_PART_GEOMETRY | O3DU_PART_MATERIAL | O3DU_PART_TEXTURE;
  // The shape was added with all vertices alike, so this order goes to different, back to alike
  // and to different again, crossing the change in both directions.
  for (const bool differs : {true, false, true}) {
    // Only the last vertex changes: if the first vertex's value were used for all, -1 would come
    // back where -0.5 is wanted. The shortened normal must also return as given, not normalised.
    // The numbers are exact in binary, so plain equality works after storage as float.
    set.m_vertexList[3].normal = OfuVector3(0, differs ? -0.5 : -1, 0);
    set.m_vertexList[3].color.r = differs ? 0.125f : 0.25f;
    set.m_vertexList[3].texture = OfuVector2(differs ? 0.125 : 0.5, 0.5);
    model.ChangePrimitive(shape, p, parts);
    CO3duPrimitive read;
    model.GetPrimitive(shape, read, parts);
    for (int i = 0; i < 4; ++i) {
      const _R3idVertex& want = set.m_vertexList[i];
      const _R3idVertex& got = read.m_polygonList[0].m_vertexList[i];
      EXPECT_EQ(got.normal.y, want.normal.y) << differs << " vertex " << i;
      EXPECT_EQ(got.color.r, want.color.r) << differs << " vertex " << i;
      EXPECT_EQ(got.texture.x, want.texture.x) << differs << " vertex " << i;
    }
  }
}

TEST(GlModelar, MoveShapeTransformsTheStoredVertices) {
  GlView view(16, 16);
  ASSERT_TRUE(view.ready());
  CO3duGLModelar& model = view.model();
  _OfuPosition* shape = view.add(lib3d_test::facing_quad(-1, 1, lib3d_test::flat_material(1, 1, 1)));
  OfuMatrix4x4 m;
  // A quarter turn takes (x, y) to (-y, x), so (-1, -1, -1) becomes (1, -1, -1). The shift makes x
  // 11, and m[3] adds half of the old x to w, giving 0.5. After the divide the vertex is at (22,
  // -2, -2).
  m.SetRotationZ(std::numbers::pi / 2);
  m.m[12] = 10;
  m.m[3] = 0.5;  // a perspective column: positions are divided by w
  model.MoveShape(shape, m);
  CO3duPrimitive read;
  model.GetPrimitive(shape, read, O3DU_PART_GEOMETRY | O3DU_PART_MATRIX);
  const _R3idVertex& v = read.m_polygonList[0].m_vertexList[0];  // was (-1, -1, -1)
  const double w = -1 * 0.5 + 1;
  EXPECT_NEAR(v.position.x, (1 + 10) / w, 1e-5);
  EXPECT_NEAR(v.position.y, -1 / w, 1e-5);
  EXPECT_NEAR(v.position.z, -1 / w, 1e-5);
  // Normals turn without the divide and stay unit: (0, -1, 0) -> (1, 0, 0).
  EXPECT_NEAR(v.normal.x, 1, 1e-6);
  EXPECT_NEAR(v.normal.y, 0, 1e-6);
  EXPECT_EQ(read.m_matrix.m[12], 0);  // the shape's matrix stays
}

TEST(GlModelar, DrawModeThroughTheBaseOrTheShapeRecord) {
  GlView view(16, 16);
  ASSERT_TRUE(view.ready());
  CO3duGLModelar& model = view.model();
  _OfuPosition* shape = view.add(lib3d_test::cube(1, lib3d_test::flat_material(1, 1, 1)));
  // The node's data pointer leads to the shape record. Clearing the flag by hand lets the checks
  // below tell which of the two calls sets it.
  auto* entity = static_cast<CO3duGLEntity*>(shape->data);
  entity->m_shadowDirty = 0;
  model.SetDrawMode(shape, 0x6);
  EXPECT_EQ(model.GetDrawMode(shape), 0x6);
  EXPECT_EQ(entity->m_shadowDirty, 0);
  // The same object through a reference to its base: the type of the reference decides which
  // SetDrawMode runs. Both change the mode, but only the call through the base marks the shadow as
  // dirty.
  CO3duModelar& base = model;
  base.SetDrawMode(shape, 0x3);
  EXPECT_EQ(base.GetDrawMode(shape), 0x3);
  EXPECT_EQ(entity->m_shadowDirty, 1);

  // Alpha and material go to every set; vertex colours and geometry stay.
  _OfuPosition* three = view.add(three_sets());
  // Only the alpha of each set's diffuse colour changes; the blue of 0.3 must stay.
  base.ChangeAlpha(three, 0.5f);
  CO3duPrimitive read;
  model.GetPrimitive(three, read, O3DU_PART_ALL);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(read.m_polygonList[i].m_material.diffuse.a, 0.5f);
    EXPECT_EQ(read.m_polygonList[i].m_material.diffuse.b, 0.3f);
  }
  EXPECT_EQ(read.m_polygonList[1].m_vertexList[0].color.b, 0.75f);
  EXPECT_EQ(read.m_polygonList[1].m_materialMode, O3DU_VERTEX_COLOR);
  _OfuMaterial gold = lib3d_test::flat_material(1.0f, 0.8f, 0.0f);
  // The material is replaced in every set, but the material mode is not part of it, so the middle
  // set still uses its vertex colours.
  base.ChangeMaterial(three, gold);
  model.GetPrimitive(three, read, O3DU_PART_MATERIAL);
  EXPECT_EQ(read.m_polygonList[2].m_material.diffuse.g, 0.8f);
  EXPECT_EQ(read.m_polygonList[1].m_materialMode, O3DU_VERTEX_COLOR);
}

}  // namespace

namespace {

TEST(GlModelar, CameraMovesFollowTheCameraMode) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  CO3duGLModelar& model = view.model();
  _R3idAxoCamera axo;
  model.GetAxoCamera(axo);
  axo.eye = OfuVector3(0, -10, 0);
  axo.width = axo.height = 20;
  model.SetAxoCamera(axo);
  ASSERT_EQ(model.GetCameraMode(), 1);
  _R3idCamera camera;
  model.GetCamera(camera);
  // Dolly always moves the perspective camera (and so makes it active) ...
  model.Dolly(1, 0, 0, 0);
  _R3idCamera dollied;
  model.GetCamera(dollied);
  EXPECT_NE(dollied.eye.y, camera.eye.y);
  EXPECT_EQ(model.GetCameraMode(), 0);
  // ... Fly moves the camera of the active mode.
  model.SetAxoCamera(axo);
  model.Fly(2, 0, 0, 0);
  _R3idAxoCamera flown;
  model.GetAxoCamera(flown);
  // Moving along the view direction does not change sizes in a parallel projection, so flying
  // shows up as another width.
  EXPECT_NE(flown.width, axo.width);
  _R3idCamera after;
  model.GetCamera(after);
  EXPECT_EQ(after.eye.y, dollied.eye.y);
}

TEST(GlModelar, AnimationsOfZeroLengthOrTheOtherModeDrawNothing) {
  GlView view(16, 16);
  ASSERT_TRUE(view.ready());
  CO3duGLModelar& model = view.model();
  _R3idCamera from;
  model.GetCamera(from);
  _R3idCamera to = from;
  to.eye = OfuVector3(5, -20, 5);
  // The mode matches here, so it is the length of 0 that stops any frame. The camera also stays at
  // its start and does not jump to the end position.
  model.AnimationCamera(from, to, 0, view.dc());
  _R3idAxoCamera axo;
  model.GetAxoCamera(axo);
  // The length is not zero, so only the mode can be the reason that nothing is drawn.
  model.AnimationAxoCamera(axo, axo, 1000, view.dc());  // perspective mode: nothing
  EXPECT_EQ(view.target().frame_count(), 0u);
  _R3idCamera now;
  model.GetCamera(now);
  EXPECT_EQ(now.eye.x, from.eye.x);
}

}  // namespace

namespace {

TEST(GlModelar, GeometryOfAnotherVertexCountReuploadsTheWholeSet) {
  GlView view(16, 16);
  ASSERT_TRUE(view.ready());
  CO3duPrimitive lines;
  lines.m_polygonList.SetSize(1, -1);
  CO3duTrianglePolys& set = lines.m_polygonList[0];
  set.m_type = O3DU_LINE_LIST;
  // An odd count on purpose: 5 / 2 leaves two whole lines and one vertex over.
  set.m_vertexList.SetSize(5, -1);
  _OfuPosition* shape = view.add(lines);
  auto* entity = static_cast<CO3duGLEntity*>(shape->data);
  EXPECT_EQ(entity->PrimitiveCount(entity->m_sets[0]), 2);  // the fifth vertex starts no line

  CO3duPrimitive fan;
  fan.m_polygonList.SetSize(1, -1);
  CO3duTrianglePolys& f = fan.m_polygonList[0];
  f.m_type = O3DU_TRIANGLE_FAN;
  f.m_materialMode = O3DU_TEXTURE;
  f.m_textureNo = 3;
  f.m_vertexList.SetSize(6, -1);
  f.m_vertexList[5].texture = OfuVector2(0.25, 0.75);
  f.m_vertexList[5].color = {0.5f, 0.5f, 0.5f, 1.0f};
  // Only geometry is asked for, but going from 5 to 6 vertices replaces the whole set, so type,
  // texture number, material mode, colours and coordinates must all arrive as well.
  view.model().ChangePrimitive(shape, fan, O3DU_PART_GEOMETRY);
  CO3duPrimitive read;
  view.model().GetPrimitive(shape, read, O3DU_PART_TYPE | O3DU_PART_TEXTURE | O3DU_PART_MATERIAL);
  const CO3duTrianglePolys& r = read.m_polygonList[0];
  EXPECT_EQ(r.m_type, O3DU_TRIANGLE_FAN);
  EXPECT_EQ(r.m_textureNo, 3);
  EXPECT_EQ(r.m_materialMode, O3DU_TEXTURE);
  EXPECT_EQ(r.m_vertexList[5].texture.y, 0.75);
  EXPECT_EQ(r.m_vertexList[5].color.r, 0.5f);
  // A fan of n vertices has n - 2 triangles: 6 - 2 = 4.
  EXPECT_EQ(entity->PrimitiveCount(entity->m_sets[0]), 4);

  // A GL mode outside the table reads back as indexed triangles.
  entity->m_sets[0].m_glMode = GL_QUADS;
  view.model().GetPrimitive(shape, read, O3DU_PART_TYPE);
  EXPECT_EQ(read.m_polygonList[0].m_type, O3DU_INDEXED_TRIANGLES);
}

}  // namespace

namespace {

TEST(GlModelar, PerVertexPartsNeedAVertexForEachOfTheShapes) {
  GlView view(16, 16);
  ASSERT_TRUE(view.ready());
  _OfuPosition* shape = view.add(lib3d_test::cube(1, lib3d_test::flat_material(0.1f, 0.2f, 0.3f)));
  CO3duPrimitive few = lib3d_test::facing_quad(0, 1, lib3d_test::flat_material(0.9f, 0.9f, 0.9f));
  few.m_polygonList[0].m_textureNo = 4;
  // Four vertices for a set of 36: colours and texture coordinates are not
  // read (nothing past the primitive's list), the type still changes.
  view.model().ChangePrimitive(shape, few, O3DU_PART_MATERIAL | O3DU_PART_TEXTURE | O3DU_PART_TYPE);
  CO3duPrimitive read;
  view.model().GetPrimitive(shape, read, O3DU_PART_ALL);
  // The material part is dropped as a whole: even the set's single diffuse colour, which needs no
  // vertex, keeps its old 0.1. The texture number likewise stays 0 and not 4.
  EXPECT_EQ(read.m_polygonList[0].m_material.diffuse.r, 0.1f);
  EXPECT_EQ(read.m_polygonList[0].m_textureNo, 0);
  EXPECT_EQ(read.m_polygonList[0].m_type, O3DU_TRIANGLE_FAN);
  EXPECT_EQ(read.m_polygonList[0].m_vertexList.GetSize(), 36);
}

}  // namespace
