#pragma once
// CO3duGLRenderer: the container's link to the window system. It chooses
// the pixel format of a device context, owns the rendering context, keeps
// the background colour, and brackets every frame, pick, read-back and
// unprojection with making the context current, clearing and presenting.

#include "lib3d/core/ofu_array.h"
#include "lib3d/core/ofu_records.h"
#include "lib3d/export.h"
#include "lib3d/model/o3du_modelar.h"
#include "platform/gl/device_context.h"

#include <cstdint>
#include <memory>

class CO3duGLScene;

class KOBU3D_API CO3duGLRenderer {
 public:
  CO3duGLRenderer();
  CO3duGLRenderer(const CO3duGLRenderer&) = delete;
  CO3duGLRenderer& operator=(const CO3duGLRenderer&) = delete;
  virtual ~CO3duGLRenderer();

  // 1 when a context was made on dc and is current, else 0 (no context).
  int CreateContext(O3duDC& dc);
  int CreateBitmapContext(O3duDC dc);
  // Releases the context; its objects (buffers, textures) stay for the
  // next context, which shares them.
  void ReleaseContext();
  // Releases the context and every object of its share group.
  void ReleaseShareGroup();
  // The share group of the present context: objects made in another group
  // are gone. 0 before the first context.
  std::uint64_t ShareGroup() const { return m_shareGroup; }

  void DrawFrame(CO3duGLScene* scene, O3duDC& dc);
  // One frame read back into bottom-up 24-bit rows of the rectangle's
  // size; a buffer shorter than that is left untouched and nothing drawn.
  void DrawToDIB(CO3duGLScene* scene, O3duDC& dc, std::uint8_t* buffer, int length, const _OFURECT& rect);
  int HitTestNearest(CO3duGLScene* scene, O3duDC dc, int x, int y, _R3idSelect* hit);
  int HitTestAll(CO3duGLScene* scene, O3duDC dc, int x, int y, COfuArray<_R3idSelect>& hits);
  // Leaves the context current.
  void UnProject(CO3duGLScene* scene, O3duDC dc, int x, int y, const double* depth, OfuVector3* out);

  bool HasContext() const { return m_context != nullptr; }

  OfuColorValue m_bkColor{0.0f, 0.0f, 0.0f, 1.0f};
  std::unique_ptr<platform::gl::RenderingContext> m_context;
  O3duDC m_hdc = nullptr;
  platform::gl::PixelFormat m_pfd;

 private:
  int Create(O3duDC dc, std::uint32_t flags);
  // The first context of the group, kept (never current again) once it
  // was released, so that the group's objects outlive re-initialisation
  // and off-screen captures.
  std::unique_ptr<platform::gl::RenderingContext> m_shareRoot;
  std::uint64_t m_shareGroup = 0;
  bool MakeCurrent(O3duDC dc);
  // Makes the context current and clears colour, depth and stencil.
  bool BeginFrame(O3duDC dc, const OfuColorValue& clear);
};
