// Image files through the texture loader: scrambled or plain bytes,
// decoded in memory and stretched to texture sides.
#include "fuzz/fuzz_input.h"
#include "lib3d/core/ofu_bitmap.h"
#include "scene/bridge/cbusmdl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::write_scratch("image", data, size);
  _OfuBitmap bitmap;
  CBusMDL::LoadImageTexture(path.c_str(), bitmap);
  return 0;
}
