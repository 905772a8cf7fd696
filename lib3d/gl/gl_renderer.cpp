/*
 * Makes and releases rendering contexts and wraps each frame, read-back, pick and unprojection in
 * making the context current. Create must succeed before the others do anything. Drawing and
 * picking go through BeginFrame, call the scene and then leave no context current, while UnProject
 * skips the clearing and keeps the context bound. The first context of a share group is kept as
 * its root after release, so later contexts can share its objects.
 */
#include "lib3d/gl/gl_renderer.h"

#include "lib3d/gl/gl_scene.h"

#include <GL/gl.h>

#include <atomic>
#include <cstdlib>

namespace gl = platform::gl;

CO3duGLRenderer::CO3duGLRenderer() = default;

CO3duGLRenderer::~CO3duGLRenderer() { ReleaseShareGroup(); }

void CO3duGLRenderer::ReleaseContext() {
  if (m_context == nullptr) return;
  // A context is unbound before it is parked or destroyed, so the thread is not left with a dead
  // one.
  if (gl::current_context() == m_context.get()) gl::make_current(nullptr, nullptr);
  // With contexts A, B and C made in turn, A becomes the root when released, B shares with A and
  // is destroyed on its own release, and C shares with A again.
  if (m_shareRoot == nullptr) {
    m_shareRoot = std::move(m_context);
  } else {
    m_context.reset();
  }
}

void CO3duGLRenderer::ReleaseShareGroup() {
  // This has to come first, since it may move the present context into m_shareRoot, which the next
  // line then destroys.
  ReleaseContext();
  m_shareRoot.reset();
  m_shareGroup = 0;
}

int CO3duGLRenderer::Create(O3duDC dc, std::uint32_t flags) {
  // The old context goes even when the steps below fail, so a result of 0 always leaves the
  // renderer without one.
  ReleaseContext();
  if (dc == nullptr) return 0;
  gl::PixelFormat request;
  request.flags = flags | gl::pf_support_opengl;
  request.color_bits = 24;
  request.depth_bits = 32;
  request.stencil_bits = 1;
  const int format = dc->choose_pixel_format(request);
  if (format == 0) return 0;
  gl::PixelFormat described;
  if (!dc->set_pixel_format(format) || !dc->describe_pixel_format(format, described)) return 0;
  // A context that cannot be made or made current is a failure too.
  std::unique_ptr<gl::RenderingContext> context = gl::RenderingContext::create(*dc, m_shareRoot.get());
  if (context == nullptr) return 0;
  // No root means this context starts a new group. The counter is shared by all renderers, so two
  // groups never get the same number, and it is atomic so that renderers on different threads may
  // count at once.
  if (m_shareRoot == nullptr) {
    static std::atomic<std::uint64_t> groups{0};
    m_shareGroup = ++groups;
  }
  gl::make_current(nullptr, nullptr);
  // On failure the local pointer destroys the new context, and m_context stays null.
  if (!gl::make_current(dc, context.get())) return 0;
  glPixelStorei(GL_PACK_ALIGNMENT, 4);  // rows read back start on 4 bytes, as DIB rows
  m_context = std::move(context);
  m_hdc = dc;
  // The format described by the device is kept, not the one requested, because HitTestNearest
  // decides by the depth bits really granted.
  m_pfd = described;
  return 1;
}

int CO3duGLRenderer::CreateContext(O3duDC& dc) { return Create(dc, gl::pf_draw_to_window | gl::pf_double_buffer); }

int CO3duGLRenderer::CreateBitmapContext(O3duDC dc) { return Create(dc, gl::pf_draw_to_bitmap); }

bool CO3duGLRenderer::MakeCurrent(O3duDC dc) {
  if (m_context == nullptr || dc == nullptr) return false;
  gl::make_current(nullptr, nullptr);
  if (!gl::make_current(dc, m_context.get())) return false;
  glPolygonMode(GL_FRONT, GL_FILL);
  return true;
}

// The background's alpha is ignored and 1 is used. On false nothing was cleared and the caller
// must not draw.
bool CO3duGLRenderer::BeginFrame(O3duDC dc, const OfuColorValue& clear) {
  if (!MakeCurrent(dc)) return false;
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  return true;
}

void CO3duGLRenderer::DrawFrame(CO3duGLScene* scene, O3duDC& dc) {
  if (scene == nullptr || !BeginFrame(dc, m_bkColor)) return;
  scene->Draw();
  glFlush();
  gl::swap_buffers(*dc);
  gl::make_current(nullptr, nullptr);
}

void CO3duGLRenderer::DrawToDIB(CO3duGLScene* scene, O3duDC& dc, std::uint8_t* buffer, int length,
                                const _OFURECT& rect) {
  if (scene == nullptr || buffer == nullptr) return;
  // The edges are widened before subtracting, so distant ones cannot overflow an int.
  const long long width = std::llabs(static_cast<long long>(rect.right) - rect.left);
  const long long height = std::llabs(static_cast<long long>(rect.bottom) - rect.top);
  // Rows are padded to 4 bytes: a width of 5 needs 15 bytes and gets 16, so 2 rows need a buffer
  // of 32. The pack alignment of 4 below makes GL write the same stride.
  const long long stride = (3 * width + 3) / 4 * 4;
  if (length < stride * height) return;
  if (!BeginFrame(dc, m_bkColor)) return;
  scene->Draw();
  glFlush();
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(rect.left, rect.top, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGR,
               GL_UNSIGNED_BYTE, buffer);
  gl::make_current(nullptr, nullptr);
}

int CO3duGLRenderer::HitTestNearest(CO3duGLScene* scene, O3duDC dc, int x, int y, _R3idSelect* hit) {
  if (scene == nullptr) return 0;
  // With a shallower depth buffer every hit is gathered instead and the first is taken as the
  // nearest; hit is left alone when there is none.
  if (m_pfd.depth_bits >= 24) {
    if (!BeginFrame(dc, {1.0f, 1.0f, 1.0f, 1.0f})) return 0;
    const int result = scene->HitTestNearest(x, y, hit);
    glFlush();
    gl::make_current(nullptr, nullptr);
    return result;
  }
  COfuArray<_R3idSelect> hits;
  const int result = HitTestAll(scene, dc, x, y, hits);
  if (result != 0 && hits.GetSize() > 0) *hit = hits[0];
  return result;
}

int CO3duGLRenderer::HitTestAll(CO3duGLScene* scene, O3duDC dc, int x, int y, COfuArray<_R3idSelect>& hits) {
  if (scene == nullptr || !BeginFrame(dc, {0.0f, 0.0f, 0.0f, 1.0f})) return 0;
  const int result = scene->HitTestAll(x, y, hits);
  glFlush();
  gl::make_current(nullptr, nullptr);
  return result;
}

void CO3duGLRenderer::UnProject(CO3duGLScene* scene, O3duDC dc, int x, int y, const double* depth,
                                OfuVector3* out) {
  // No clearing here, so the picture and the matrices left in the context survive.
  if (scene == nullptr || !MakeCurrent(dc)) return;
  scene->UnProject(x, y, depth, out);
}
