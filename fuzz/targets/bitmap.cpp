// Bitmaps: BMP file images into the 3D library's record, and packed DIBs
// (clipboard pictures) into images and back.
#include "lib3d/core/ofu_bitmap.h"
#include "platform/dc/dib_image.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  _OfuBitmap bitmap;
  if (BmpBytesToOfuBitmap(data, size, bitmap) == 1) {
    COfuArray<std::uint8_t> bytes;
    OfuBitmapToBmpBytes(bitmap, bytes);
  }
  const QImage image = platform::image_from_dib(data, size);
  if (!image.isNull()) platform::dib_from_image(image);
  return 0;
}
