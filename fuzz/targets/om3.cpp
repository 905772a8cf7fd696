// OM3 mesh files read into a model container on an offscreen context.
#include <cstdlib>

#include "kobu3d/offscreen_dc.h"
#include "lib3d/gl/gl_modelar.h"
#include "lib3d/io/o3du_read_mesh3.h"
#include "fuzz/fuzz_input.h"

namespace {

// Made on first use and kept for the whole run, so the offscreen context is opened once and the
// inputs share one container.
CO3duGLModelar& model() {
  static CO3duGLModelar* const container = [] {
    O3duDC dc = Kobu3dOpenOffscreenDC(16, 16);
    if (dc == nullptr) std::abort();
    auto* made = new CO3duGLModelar;
    made->Initialize(dc);
    return made;
  }();
  return *container;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CO3duGLModelar& m = model();
  CO3duPosList positions;
  CO3duReadMesh3::ReadData(m, data, size, positions, 0);
  // The container outlives the call, so it is emptied here; otherwise one input's shapes and
  // textures would pile up under the next.
  m.RemoveShapeAll();
  m.RemoveAllTexture();
  return 0;
}
