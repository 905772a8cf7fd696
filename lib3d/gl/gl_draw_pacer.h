#pragma once
// Bounds the drawing a driver holds queued within one frame. A software
// rasterizer (Mesa's llvmpipe) bins the triangles it is given before it
// fills any pixel, up to 36 MiB of bins, and keeps that room for the
// frames after. After every so many indices drawn, what was drawn is sent
// off and what was sent before it is waited for: at most two sends are
// queued, one rasterized while the next is binned.

#include "lib3d/export.h"

#include <GL/gl.h>

#include <cstdint>

class KOBU3D_API CO3duGLDrawPacer {
 public:
  // About two full batches' triangles (gl_batches.h): at one, the waits
  // slowed the redraw of a large model by half.
  static constexpr std::int64_t kIndicesASend = 1 << 17;

  CO3duGLDrawPacer() = default;
  CO3duGLDrawPacer(const CO3duGLDrawPacer&) = delete;
  CO3duGLDrawPacer& operator=(const CO3duGLDrawPacer&) = delete;
  // In the context drawn in, still current.
  ~CO3duGLDrawPacer();

  // indices were just drawn.
  void Drawn(std::int64_t indices);

 private:
  std::int64_t m_unsent = 0;
  GLsync m_sent = nullptr;  // the last send, null when none
};
