#define GL_GLEXT_PROTOTYPES 1
#include "lib3d/gl/gl_draw_pacer.h"

namespace {

// A send that takes longer is left to finish alone: the wait bounds memory,
// the picture does not depend on it.
constexpr GLuint64 kWaitNanoseconds = 1'000'000'000;

}  // namespace

CO3duGLDrawPacer::~CO3duGLDrawPacer() {
  if (m_sent != nullptr) glDeleteSync(m_sent);
}

void CO3duGLDrawPacer::Drawn(std::int64_t indices) {
  m_unsent += indices;
  if (m_unsent < kIndicesASend) return;
  m_unsent = 0;
  // Null where the driver has no fences: then sends are only flushed.
  const GLsync send = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  if (m_sent != nullptr) {
    glClientWaitSync(m_sent, 0, kWaitNanoseconds);
    glDeleteSync(m_sent);
  }
  m_sent = send;
}
