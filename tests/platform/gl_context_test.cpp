/*
 * Draws small OpenGL scenes on off-screen surfaces and checks the pixels read back as a 24-bit
 * DIB. A test creates a context and a surface, makes them current, draws, and calls read_dib24
 * while they are still current. GL calls act on whatever is current in the thread, so none may
 * come before that step. The DIB keeps its rows bottom-up and its pixels in blue, green, red
 * order, which the pixel helper and the byte checks rely on.
 */
#include "platform/dib.h"
#include "platform/gl/egl_context.h"
#include "platform/gl/read_back.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <QImage>

namespace {

namespace gl = platform::gl;

// Members are destroyed in reverse order, so the surface goes before the context. A CurrentScope
// declared after the Target ends before either.
struct Target {
  std::unique_ptr<gl::Context> context;
  std::unique_ptr<gl::Surface> surface;
};

Target make_target(int w, int h) {
  Target t{gl::Context::create(), gl::Surface::create(w, h)};
  EXPECT_TRUE(t.context) << gl::last_error();
  EXPECT_TRUE(t.surface) << gl::last_error();
  return t;
}

// Points into the caller's vector, so it is valid only as long as that is. For width 7 the stride
// is 24, and pixel (6, 4) starts at 40 + 24 * 4 + 3 * 6 = 154.
const std::uint8_t* pixel(const std::vector<std::uint8_t>& dib, int width, int x, int y_from_bottom) {
  return dib.data() + sizeof(platform::DibHeader) + platform::dib_stride(width, 24) * y_from_bottom + 3 * x;
}

TEST(GlContext, ConfigurationHasDepthAndStencil) {
  Target t = make_target(4, 4);
  gl::CurrentScope scope(*t.context, *t.surface);
  ASSERT_TRUE(scope.ok()) << gl::last_error();
  GLint depth = 0, stencil = 0, red = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depth);
  glGetIntegerv(GL_STENCIL_BITS, &stencil);
  glGetIntegerv(GL_RED_BITS, &red);
  EXPECT_EQ(depth, 24);
  EXPECT_EQ(stencil, 8);
  EXPECT_EQ(red, 8);
}

TEST(GlContext, ClearReadsBackAsBottomUpDib) {
  Target t = make_target(7, 5);
  gl::CurrentScope scope(*t.context, *t.surface);
  ASSERT_TRUE(scope.ok()) << gl::last_error();
  glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  const auto dib = gl::read_dib24(7, 5);

  platform::DibHeader h;
  ASSERT_TRUE(platform::read_dib_header(dib, h));
  EXPECT_EQ(h.size, 40u);
  EXPECT_EQ(h.width, 7);
  EXPECT_EQ(h.height, 5);
  EXPECT_EQ(h.bit_count, 24);
  // Seven pixels take 21 bytes, and rows are padded to a multiple of four, hence 24.
  EXPECT_EQ(platform::dib_stride(7, 24), 24u);
  ASSERT_EQ(dib.size(), 40u + 24u * 5u);
  for (auto [x, y] : {std::pair{0, 0}, {6, 0}, {0, 4}, {6, 4}}) {
    const std::uint8_t* p = pixel(dib, 7, x, y);
    EXPECT_EQ(p[0], 0x00);
    // Half intensity is 0.5 * 255 = 127.5, which is stored as 128.
    EXPECT_EQ(p[1], 0x80);
    EXPECT_EQ(p[2], 0xFF);
  }
  EXPECT_EQ(dib[40 + 21], 0) << "row padding stays zero";
}

void draw_triangle() {
  glBegin(GL_TRIANGLES);
  glColor3f(1, 0, 0);
  glVertex3f(-1, -1, 0);
  glVertex3f(1, -1, 0);
  glVertex3f(0, 1, 0);
  glEnd();
}

// From distance 4 a 60 degree view reaches about 2.31 units up and down, so the triangle's half
// height of 1 covers some 10 of the 24 rows on either side of the centre. The modelview matrix is
// left current and set, and the picking code uses it again.
void set_camera(int w, int h) {
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(60.0, static_cast<double>(w) / h, 0.1, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(0, 0, 4, 0, 0, 0, 0, 1, 0);
}

TEST(GlContext, PerspectiveTriangleIsDrawnAndPicked) {
  constexpr int W = 64, H = 48;
  Target t = make_target(W, H);
  gl::CurrentScope scope(*t.context, *t.surface);
  ASSERT_TRUE(scope.ok()) << gl::last_error();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  set_camera(W, H);
  draw_triangle();
  glFinish();
  const auto dib = gl::read_dib24(W, H);
  const std::uint8_t* centre = pixel(dib, W, W / 2, H / 2 - 2);
  EXPECT_EQ(centre[0], 0x00);
  EXPECT_EQ(centre[1], 0x00);
  EXPECT_EQ(centre[2], 0xFF);
  const std::uint8_t* corner = pixel(dib, W, 1, H - 2);
  EXPECT_EQ(corner[2], 0x00) << "outside the triangle stays clear";

  // Selection-mode pick at the centre and at an empty corner.
  for (auto [x, y, hits] : {std::tuple{W / 2, H / 2 + 2, 1}, {2, 2, 0}}) {
    GLuint buffer[64] = {};
    // The buffer must be set before entering selection mode, and the name stack calls are ignored
    // outside that mode, so this order matters.
    glSelectBuffer(64, buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    // glLoadName replaces the top name and is an error on an empty stack, so a placeholder goes in
    // first.
    glPushName(0);
    GLint viewport[4] = {0, 0, W, H};
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The pick matrix has to come before the perspective in the product. GL counts y from the
    // bottom: 26 from the top becomes 48 - 26 = 22, the row of the centre pixel checked above.
    gluPickMatrix(x, H - y, 3, 3, viewport);  // y from the window's top, as mouse positions are
    gluPerspective(60.0, static_cast<double>(W) / H, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadName(42);
    draw_triangle();
    // Leaving selection mode returns the number of hits. A hit record holds the name count, the
    // nearest and farthest depth, then the names, so the first name is at index 3.
    const GLint count = glRenderMode(GL_RENDER);
    ASSERT_EQ(count, hits) << x << "," << y;
    if (hits) {
      EXPECT_EQ(buffer[0], 1u) << "one name on the stack";
      EXPECT_EQ(buffer[3], 42u);
    }
  }
}

TEST(GlContext, SharedContextsAndManySurfaces) {
  auto first = gl::Context::create();
  ASSERT_TRUE(first);
  auto second = gl::Context::create(first.get());
  ASSERT_TRUE(second);
  for (int size : {1, 13, 640}) {
    auto surface = gl::Surface::create(size, size / 2);
    ASSERT_TRUE(surface);
    ASSERT_TRUE(gl::make_current(*second, *surface));
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Size 1 asks for a height of 1 / 2 = 0, so the surface's own dimensions are used.
    const auto dib = gl::read_dib24(surface->width(), surface->height());
    EXPECT_EQ(pixel(dib, surface->width(), 0, 0)[1], 0xFF);
    // Released here because the surface is destroyed at the end of each pass.
    gl::release_current();
  }
  auto zero = gl::Surface::create(0, -5);
  ASSERT_TRUE(zero);
  EXPECT_EQ(zero->width(), 1);
  EXPECT_EQ(zero->height(), 1);
}

}  // namespace

namespace {

// Qt's BMP decoder is an independent reader of the read-back bytes.
TEST(GlReadBack, QtDecodesTheDibAsTheSamePicture) {
  constexpr int W = 5, H = 3;
  Target t = make_target(W, H);
  gl::CurrentScope scope(*t.context, *t.surface);
  ASSERT_TRUE(scope.ok());
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 2, 1);  // bottom-left 2 x 1 pixels
  glClearColor(1, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  const auto dib = gl::read_dib24(W, H);

  QByteArray bmp("BM");
  // A BMP file puts 14 bytes before the DIB: "BM", file size, four reserved bytes and the pixel
  // offset. Rows of 5 pixels take 16 bytes, so the file has 14 + 40 + 16 * 3 = 102.
  const quint32 file_size = 14 + static_cast<quint32>(dib.size()), offset = 14 + 40;
  bmp.append(reinterpret_cast<const char*>(&file_size), 4);
  bmp.append(4, '\0');
  bmp.append(reinterpret_cast<const char*>(&offset), 4);
  bmp.append(reinterpret_cast<const char*>(dib.data()), static_cast<qsizetype>(dib.size()));
  QImage image;
  ASSERT_TRUE(image.loadFromData(bmp, "BMP"));
  ASSERT_EQ(image.size(), QSize(W, H));
  EXPECT_EQ(image.pixelColor(0, H - 1), QColor(255, 255, 0));  // Qt's rows run top-down
  EXPECT_EQ(image.pixelColor(1, H - 1), QColor(255, 255, 0));
  EXPECT_EQ(image.pixelColor(2, H - 1), QColor(0, 0, 255));
  EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 255));
}

}  // namespace
