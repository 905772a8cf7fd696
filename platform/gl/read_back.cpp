/*
 * Reads pixels from the current OpenGL context straight into the pixel area of a newly made DIB,
 * behind its header.
 */
#include "platform/gl/read_back.h"

#include "platform/dib.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace platform::gl {

std::vector<std::uint8_t> read_dib24(int width, int height) {
  std::vector<std::uint8_t> dib = make_dib24(width, height);
  if (width <= 0 || height <= 0) return dib;
  GLint old_alignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &old_alignment);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);  // DIB rows are padded to 4 bytes too
  glReadPixels(0, 0, width, height, GL_BGR, GL_UNSIGNED_BYTE, dib.data() + sizeof(DibHeader));
  // The pack alignment is context state, so the value found on entry is put back.
  glPixelStorei(GL_PACK_ALIGNMENT, old_alignment);
  return dib;
}

}  // namespace platform::gl
