// Frames drawn by the OpenGL container in a real EGL context, checked on
// the pixels read back.
#include "tests/lib3d/gl_test_scene.h"

#include <gtest/gtest.h>

#include "platform/dib.h"

#include <QByteArray>
#include <QImage>

namespace {

using lib3d_test::GlView;
using lib3d_test::kLitRed;
using lib3d_test::near;
using lib3d_test::Rgb;

// Red faces lit head-on by the white headlight: diffuse 0.8, 0.2, 0.2.

TEST(GlRender, LitCubeOverBackground) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  // The alpha of 0.3 must have no effect on the result: the corners below are expected to be full
  // blue, not a blue scaled by 0.3.
  view.model().SetBkColor({0.0f, 0.0f, 1.0f, 0.3f});
  CO3duPrimitive box = lib3d_test::cube(1, lib3d_test::flat_material(0.8f, 0.2f, 0.2f));
  ASSERT_NE(view.model().AddPrimitive(box), nullptr);
  view.draw();
  // One draw has to deliver exactly one frame to the target. The pixel checks that follow read
  // that frame, so a missing one stops the test here.
  ASSERT_EQ(view.target().frame_count(), 1u);
  EXPECT_EQ(view.pixel(0, 0), (Rgb{0, 0, 255}));
  EXPECT_EQ(view.pixel(63, 63), (Rgb{0, 0, 255}));
  // The tolerance of 3 per channel leaves room for rounding in the lighting, while the background
  // above has to match exactly.
  EXPECT_TRUE(near(view.pixel(32, 32), kLitRed, 3)) << view.pixel(32, 32)[0] << "," << view.pixel(32, 32)[1];
}

TEST(GlRender, HiddenShapeIsNotDrawnAndLightsStayOff) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  CO3duPrimitive box = lib3d_test::cube(1, lib3d_test::flat_material(0.8f, 0.2f, 0.2f));
  box.m_drawMode = O3DU_DRAW_HIDDEN | O3DU_DRAW_PICKABLE;
  _OfuPosition* shape = view.model().AddPrimitive(box);
  view.draw();
  EXPECT_EQ(view.pixel(32, 32), (Rgb{0, 0, 0}));
  // The new mode replaces the old one as a whole, so leaving out the hidden bit is what makes the
  // cube visible. From here on, a black centre can only be put down to the light.
  view.model().SetDrawMode(shape, O3DU_DRAW_PICKABLE);
  // A headlight that is switched off leaves the cube unlit.
  OfuLight light;
  // The headlight is read first so that only its on flag changes. The same record, with its other
  // values intact, switches it back on further down.
  view.model().GetLight(0, light);
  light.on = 0;
  view.model().SetLight(0, light);
  view.draw();
  EXPECT_EQ(view.pixel(32, 32), (Rgb{0, 0, 0}));
  light.on = 1;
  view.model().SetLight(0, light);
  view.draw();
  EXPECT_TRUE(near(view.pixel(32, 32), kLitRed, 3));
}

TEST(GlRender, HalfTransparentQuadBlendsWithWhatIsBehind) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  CO3duPrimitive box = lib3d_test::cube(1, lib3d_test::flat_material(0.8f, 0.2f, 0.2f));
  // Added first, drawn first: the transparent quad still blends over the
  // cube because it waits for the deferred pass, which blends it once (so
  // the cube keeps half its colour).
  CO3duPrimitive glass = lib3d_test::facing_quad(-3, 3, lib3d_test::flat_material(0.0f, 0.0f, 1.0f, 0.5f));
  view.model().AddPrimitive(glass);
  view.model().AddPrimitive(box);
  view.draw();
  const Rgb centre = view.pixel(32, 32);
  // Half of the cube's (204, 51, 51) plus half of the quad's (0, 0, 255) gives (102, 25.5, 153).
  // Blending the quad twice would leave the cube a quarter of its colour, about (51, 13, 204),
  // which is far outside the tolerance.
  EXPECT_TRUE(near(centre, (Rgb{102, 26, 153}), 3)) << centre[0] << "," << centre[1] << "," << centre[2];
  // Beside the cube the quad lies over the black background.
  const Rgb side = view.pixel(6, 32);
  EXPECT_TRUE(near(side, (Rgb{0, 0, 128}), 3)) << side[0] << "," << side[1] << "," << side[2];
}

TEST(GlRender, OverlayLandsOnExactWindowPixels) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  view.add(lib3d_test::cube(1, lib3d_test::flat_material(0.8f, 0.2f, 0.2f)));
  // The right and bottom edges are exclusive: 10 to 40 covers 30 columns and 20 to 36 covers 16
  // rows.
  CO3duPrimitive overlay = lib3d_test::overlay_quad(10, 20, 40, 36, {0.0f, 1.0f, 0.0f, 1.0f});
  view.model().AddPrimitive(overlay);
  view.draw();
  const Rgb green{0, 255, 0};
  // In front of the cube and unlit, covering pixels 10..39 x 20..35.
  for (auto [x, y] : {std::pair{10, 20}, {39, 20}, {10, 35}, {39, 35}, {32, 32}}) {
    EXPECT_EQ(view.pixel(x, y), green) << x << "," << y;
  }
  // Each of these lies one pixel outside a different edge: left, right, top and bottom. An overlay
  // shifted or widened by a single pixel therefore fails here or at the corners above.
  for (auto [x, y] : {std::pair{9, 20}, {40, 25}, {20, 19}, {20, 36}}) {
    EXPECT_NE(view.pixel(x, y), green) << x << "," << y;
  }
}

// Four different colours tell the possible mistakes apart. Exchanging red and blue would turn the
// yellow quadrant into cyan, which is not in the image at all, while a vertical flip would put
// yellow above green.
Rgb quadrants(int x, int y) {
  const bool right = x >= 2;
  const bool bottom = y >= 2;
  if (!bottom) return right ? Rgb{0, 255, 0} : Rgb{255, 0, 0};
  return right ? Rgb{255, 255, 0} : Rgb{0, 0, 255};
}

TEST(GlRender, TexturedQuadShowsTheImageInItsChannelOrder) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  _OfuBitmap image = lib3d_test::bitmap24(4, 4, quadrants);
  // The first texture gets number 1, and the quad below refers to it by that same number in
  // m_textureNo.
  ASSERT_EQ(view.model().AddTexture(image), 1u);
  // Textures reach the context with the next initialisation.
  ASSERT_EQ(view.model().Initialize(view.dc()), 1);
  CO3duPrimitive quad = lib3d_test::overlay_quad(0, 0, 64, 64, {1.0f, 1.0f, 1.0f, 1.0f});
  quad.m_polygonList[0].m_materialMode = O3DU_TEXTURE;
  quad.m_polygonList[0].m_textureNo = 1;
  view.model().AddPrimitive(quad);
  view.draw();
  // Each texel of the 4 x 4 image covers 16 window pixels, so pixel 16 falls in texel 1 and pixel
  // 48 in texel 3. The nearest texel on either side has the same colour, so even smooth filtering
  // leaves these samples pure.
  EXPECT_EQ(view.pixel(16, 16), (Rgb{255, 0, 0}));
  EXPECT_EQ(view.pixel(48, 16), (Rgb{0, 255, 0}));
  EXPECT_EQ(view.pixel(16, 48), (Rgb{0, 0, 255}));
  EXPECT_EQ(view.pixel(48, 48), (Rgb{255, 255, 0}));

  // A texture number beyond the list draws the material alone.
  quad.m_polygonList[0].m_textureNo = 2;
  view.model().RemoveShapeAll();
  view.model().AddPrimitive(quad);
  view.draw();
  EXPECT_EQ(view.pixel(16, 16), (Rgb{255, 255, 255}));
}

// One row of the clip test: clip switches the plane on, drawMode goes to the cube, and centre is
// the colour expected at the middle of the window.
struct SectionCase {
  const char* name;
  int clip;
  int drawMode;
  Rgb centre;
};

TEST(GlRender, ClipPlaneShowsTheSectionColourWhereItCutsTheCube) {
  const SectionCase cases[] = {
      {"no clip plane: the lit front face", 0, O3DU_DRAW_PICKABLE, kLitRed},
      {"cut: the inner faces in the section colour", 1, O3DU_DRAW_PICKABLE, {0, 255, 0}},
      {"cut without section faces: the background", 1, O3DU_DRAW_PICKABLE | O3DU_DRAW_NO_SECTION, {0, 0, 0}},
  };
  for (const SectionCase& c : cases) {
    // Every case gets its own view, so neither the cube nor the clip plane of one case reaches the
    // next.
    GlView view(64, 64);
    ASSERT_TRUE(view.ready());
    CO3duPrimitive box = lib3d_test::cube(1, lib3d_test::flat_material(0.8f, 0.2f, 0.2f));
    box.m_drawMode = c.drawMode;
    view.model().AddPrimitive(box);
    // Keeps y >= 0: the half of the cube facing the camera is cut away.
    view.model().SetCliping(c.clip, {0, 1, 0, 0}, {0.0f, 1.0f, 0.0f, 1.0f});
    view.draw();
    EXPECT_TRUE(near(view.pixel(32, 32), c.centre, 3)) << c.name;
    EXPECT_EQ(view.pixel(1, 1), (Rgb{0, 0, 0})) << c.name;
  }
}

TEST(GlRender, TwoFacesOfOnePlaneDrawOnlyTheFrontUnlessCullingIsOff) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  CO3duPrimitive back = lib3d_test::facing_quad(0, 1, lib3d_test::flat_material(0.8f, 0.2f, 0.2f));
  // Turned round: the camera now sees the quad's back.
  CO3duVertexList& v = back.m_polygonList[0].m_vertexList;
  // Exchanging the second and fourth corners turns the order 0, 1, 2, 3 into 0, 3, 2, 1, which
  // reverses the winding that culling goes by. The normals are turned to match, so they point away
  // from the camera.
  std::swap(v[1], v[3]);
  for (int i = 0; i < 4; ++i) v[i].normal = OfuVector3(0, 1, 0);
  view.model().AddPrimitive(back);
  view.draw();
  EXPECT_EQ(view.pixel(32, 32), (Rgb{0, 0, 0}));
  // Both sides drawn, the back lit as a front.
  view.model().SetCullMode(1);
  view.draw();
  EXPECT_TRUE(near(view.pixel(32, 32), kLitRed, 3));
}

// Encodes the bitmap as a BMP file in memory and lets Qt decode it, so the format is checked by a
// reader independent of the library. A failed encoding gives a null image, which the caller
// notices by its size.
QImage decode_bmp(const _OfuBitmap& bitmap) {
  COfuArray<std::uint8_t> bytes;
  if (OfuBitmapToBmpBytes(bitmap, bytes) == 0) return {};
  return QImage::fromData(QByteArray(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize()), "BMP");
}

TEST(GlCapture, PixelBufferAndBitmapMatchTheFrame) {
  GlView view(96, 96);
  ASSERT_TRUE(view.ready());
  view.model().SetBkColor({0.0f, 0.5f, 0.0f, 1.0f});
  view.add(lib3d_test::cube(1, lib3d_test::flat_material(0.8f, 0.2f, 0.2f)));
  view.draw();
  const std::vector<std::uint8_t> frame = view.frame();
  const std::size_t header = sizeof(platform::DibHeader);
  // A row of 96 pixels takes 288 bytes, already a multiple of 4, so no padding comes between the
  // rows and the captures can be compared with the frame byte for byte.
  ASSERT_EQ(frame.size(), header + 96 * 288);

  // The filler 0xAB makes untouched bytes recognisable; the short buffer below relies on it to
  // show that nothing was written.
  std::vector<std::uint8_t> pixels(96 * 288, 0xAB);
  _OFURECT rect{0, 0, 96, 96};
  view.model().DrawTo24DIBPixel(view.dc(), pixels.data(), static_cast<int>(pixels.size()), rect);
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), frame.begin() + header));

  // One byte short: nothing is drawn or written.
  std::vector<std::uint8_t> short_buffer(96 * 288 - 1, 0xAB);
  view.model().DrawTo24DIBPixel(view.dc(), short_buffer.data(), static_cast<int>(short_buffer.size()), rect);
  EXPECT_TRUE(std::all_of(short_buffer.begin(), short_buffer.end(), [](std::uint8_t b) { return b == 0xAB; }));

  _OfuBitmap bitmap;
  ModelarToOfuBitmap(view.model(), bitmap, rect, view.dc());
  ASSERT_EQ(bitmap.pixels.GetSize(), 96 * 288);
  EXPECT_TRUE(std::equal(bitmap.pixels.GetData(), bitmap.pixels.GetData() + 96 * 288, frame.begin() + header));
  const QImage decoded = decode_bmp(bitmap);
  ASSERT_EQ(decoded.size(), QSize(96, 96));
  for (auto [x, y] : {std::pair{0, 0}, {48, 48}, {95, 95}, {30, 60}}) {
    const Rgb ours = view.pixel(x, y);
    const QRgb theirs = decoded.pixel(x, y);
    EXPECT_EQ(ours, (Rgb{qRed(theirs), qGreen(theirs), qBlue(theirs)})) << x << "," << y;
  }
  EXPECT_EQ(view.pixel(0, 0), (Rgb{0, 128, 0}));

  // The container is back on its window: the next frame is the same.
  view.draw();
  // Compares the header as well as the pixels, so a size left over from the captures would show
  // too.
  EXPECT_EQ(view.frame(), frame);
}

TEST(GlCapture, BitmapCaptureWithoutDeviceContextReturnsToTheWindow) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  view.add(lib3d_test::cube(1, lib3d_test::flat_material(0.8f, 0.2f, 0.2f)));
  _OfuBitmap preview;
  ModelarToOfuBitmap(view.model(), preview, {0, 0, 32, 16}, nullptr);
  ASSERT_EQ(preview.infoHeader.biWidth, 32);
  ASSERT_EQ(preview.infoHeader.biHeight, 16);
  // The 32 x 16 picture: the cube fills the middle rows.
  const std::uint8_t* middle = preview.pixels.GetData() + 8 * 96 + 16 * 3;
  EXPECT_TRUE(near((Rgb{middle[2], middle[1], middle[0]}), kLitRed, 3));
  view.draw();
  EXPECT_TRUE(near(view.pixel(32, 32), kLitRed, 3));
  _R3idViewport viewport{};
  view.model().GetViewport(viewport);
  // The window's own size is expected, not the 32 x 16 of the picture captured before the draw.
  EXPECT_EQ(viewport.width, 64);
  EXPECT_EQ(viewport.height, 64);
}

}  // namespace

namespace {

TEST(GlRender, LookingStraightDownPutsPlusYAtTheTop) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  CO3duPrimitive box = lib3d_test::cube(0.5f, lib3d_test::flat_material(0.8f, 0.2f, 0.2f));
  box.m_matrix.m[13] = 1.5;  // moved along +y
  view.add(box);
  _R3idCamera camera;
  view.model().GetCamera(camera);
  camera.eye = OfuVector3(0, 0, 8);
  view.model().SetCamera(camera);
  view.draw();
  // Rows 12 and 52 lie equally far from the middle of the window. If the view came out upside
  // down, the cube would appear at the second and leave the first black.
  EXPECT_TRUE(near(view.pixel(32, 12), kLitRed, 3));
  EXPECT_EQ(view.pixel(32, 52), (Rgb{0, 0, 0}));
}

}  // namespace

namespace {

TEST(GlRender, OverlaysIgnoreTheClipPlane) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  view.add(lib3d_test::cube(1, lib3d_test::flat_material(0.8f, 0.2f, 0.2f)));
  view.add(lib3d_test::overlay_quad(0, 0, 8, 8, {1.0f, 1.0f, 1.0f, 1.0f}));
  // Nothing of the model lies on the kept side of this plane.
  view.model().SetCliping(1, {0, 0, 0, -1}, {0.0f, 1.0f, 0.0f, 1.0f});
  view.draw();
  EXPECT_EQ(view.pixel(4, 4), (Rgb{255, 255, 255}));
  EXPECT_EQ(view.pixel(32, 32), (Rgb{0, 0, 0}));
}

TEST(GlCapture, RowsArePaddedAndRectanglesTakenByTheirSize) {
  GlView view(16, 16);
  ASSERT_TRUE(view.ready());
  view.model().SetBkColor({1.0f, 0.0f, 0.0f, 1.0f});
  // The length is the buffer size announced to the capture, and drawn tells whether that is
  // enough. A 4 x 2 picture needs 2 rows of 12 bytes, so 24 is accepted and 23 refused. The
  // rectangle with its corners exchanged counts as one pixel like the ordered one.
  struct Case {
    _OFURECT rect;
    int length;
    bool drawn;
  };
  // One pixel needs a 4-byte row; width 4 exactly 12 bytes a row.
  const Case cases[] = {
      {{0, 0, 1, 1}, 3, false}, {{0, 0, 1, 1}, 4, true}, {{1, 1, 0, 0}, 4, true},
      {{0, 0, 4, 2}, 23, false}, {{0, 0, 4, 2}, 24, true},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> buffer(32, 7);
    _OFURECT rect = c.rect;
    view.model().DrawTo24DIBPixel(view.dc(), buffer.data(), c.length, rect);
    // Byte 2 is the red byte of the first pixel, so it becomes 255 from the red background when
    // something is drawn and otherwise keeps the filler 7.
    EXPECT_EQ(buffer[2], c.drawn ? 255 : 7) << c.length;
    EXPECT_EQ(buffer[c.length], 7) << c.length;  // nothing past the rows
  }
}

TEST(GlCapture, BitmapCopyNeverReadsPastThePicture) {
  GlView view(16, 16);
  ASSERT_TRUE(view.ready());
  view.model().SetBkColor({0.0f, 1.0f, 0.0f, 1.0f});
  // The picture takes only 4 rows of 12 bytes, 48 in all, while the buffer holds 292. The copy
  // must go by the picture's size and not by the length it is given.
  std::vector<std::uint8_t> buffer(4 * 12 * 4 + 100, 7);
  _OFURECT rect{0, 0, 4, 4};
  view.model().MemDCToBitmap(buffer.data(), static_cast<int>(buffer.size()), rect, view.dc());
  EXPECT_EQ(buffer[1], 255);
  // Byte 46 is the green byte of the last pixel, which occupies bytes 45 to 47, so the picture is
  // complete. Byte 48 is the first one after it and must keep its filler.
  EXPECT_EQ(buffer[4 * 12 - 2], 255);
  EXPECT_EQ(buffer[4 * 12], 7);
}

}  // namespace
