#pragma once
// An image in the form of a BMP file, with the functions that size it and
// turn it into the bytes of a BMP file and back. Supported bit counts are
// 1, 24 and 32 (reading: 24 and 32); rows run bottom-up, each padded to a
// multiple of 4 bytes, 24-bit pixels blue, green, red.

#include "lib3d/core/ofu_array.h"
#include "lib3d/export.h"

#include <cstddef>
#include <cstdint>

struct OfuBmpFileHeader {
  char bfType[2];
  std::uint32_t bfSize;
  std::uint16_t bfReserved1;
  std::uint16_t bfReserved2;
  std::uint32_t bfOffBits;
};

struct OfuBmpInfoHeader {
  std::uint32_t biSize;
  std::int32_t biWidth;
  std::int32_t biHeight;
  std::uint16_t biPlanes;
  std::uint16_t biBitCount;
  std::uint32_t biCompression;
  std::uint32_t biSizeImage;
  std::int32_t biXPelsPerMeter;
  std::int32_t biYPelsPerMeter;
  std::uint32_t biClrUsed;
  std::uint32_t biClrImportant;
};

struct KOBU3D_API _OfuBitmap {
  _OfuBitmap();
  _OfuBitmap(const _OfuBitmap& other) = default;
  _OfuBitmap& operator=(const _OfuBitmap& other) = default;
  ~_OfuBitmap();

  OfuBmpFileHeader fileHeader;
  OfuBmpInfoHeader infoHeader;
  COfuArray<std::uint32_t> palette;  // 1-bit images only
  COfuArray<std::uint8_t> pixels;
};

constexpr int kOfuBmpHeaderBytes = 54;

// Prepare the headers for a bit count (width and height become 0); 1, or 0
// for a bit count other than 1, 24 or 32 (headers untouched).
KOBU3D_API int SetBmpFileHeader(_OfuBitmap& bitmap, int bitCount);
KOBU3D_API int SetBmpInfoHeader(OfuBmpInfoHeader& info, int bitCount);

// The number of pixel bytes, with the padded row bytes and the palette
// bytes; 0 for an unsupported bit count, a width or height that is not
// positive, or an image too large to hold.
KOBU3D_API std::uint32_t BmpImageSize(const OfuBmpInfoHeader& info, int* rowBytes, int* paletteBytes);

// Sizes the pixel and palette arrays for the headers and sets the file size.
KOBU3D_API int AllocOfuBitmapPixels(_OfuBitmap& bitmap);

// The image as a complete BMP file; 0 (bytes untouched) when it has no
// pixels or an unsupported bit count.
KOBU3D_API int OfuBitmapToBmpBytes(const _OfuBitmap& bitmap, COfuArray<std::uint8_t>& bytes);

// Reads a 24- or 32-bit BMP file image of length bytes. Returns 0 when the
// bytes are too short for the headers (bitmap untouched), for another bit
// count or a size that is not positive (headers copied, pixels untouched),
// or when the pixel bytes the headers promise lie beyond the bytes given.
KOBU3D_API int BmpBytesToOfuBitmap(const std::uint8_t* bytes, std::size_t length, _OfuBitmap& bitmap);
KOBU3D_API int BmpBytesToOfuBitmap(const COfuArray<std::uint8_t>& bytes, _OfuBitmap& bitmap);
