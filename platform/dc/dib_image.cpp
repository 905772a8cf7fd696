#include "platform/dc/dib_image.h"

#include <cstdlib>
#include <cstring>

#include "platform/dib.h"

namespace platform {

// The pixels are copied byte by byte into an image that owns them: the
// caller's bytes may be freed as soon as this returns, and rows that follow
// a header of odd size are not aligned for 32-bit reads.
QImage image_from_dib(const std::uint8_t* packed, std::size_t size) {
  if (packed == nullptr || size < sizeof(DibHeader)) return {};
  DibHeader h;
  std::memcpy(&h, packed, sizeof h);
  if (h.size < sizeof(DibHeader) || h.size > size || h.compression != 0) return {};
  if (h.bit_count != 24 && h.bit_count != 32) return {};
  const long long height = std::llabs(static_cast<long long>(h.height));
  if (h.width <= 0 || height == 0 || h.width > 65535 || height > 65535) return {};
  const std::size_t stride = dib_stride(h.width, h.bit_count);
  const std::size_t offset = h.size + static_cast<std::size_t>(h.colors_used) * 4;
  if (offset > size || (size - offset) / stride < static_cast<std::size_t>(height)) return {};
  QImage image(h.width, static_cast<int>(height), QImage::Format_RGB32);
  if (image.isNull()) return {};
  const std::size_t step = h.bit_count / 8;
  for (int y = 0; y < image.height(); ++y) {
    const std::size_t row = h.height > 0 ? static_cast<std::size_t>(height - 1 - y) : static_cast<std::size_t>(y);
    const std::uint8_t* src = packed + offset + row * stride;
    auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < h.width; ++x, src += step) dst[x] = qRgb(src[2], src[1], src[0]);
  }
  return image;
}

std::vector<std::uint8_t> dib_from_image(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  std::vector<std::uint8_t> dib = make_dib24(rgb.width(), rgb.height());
  const std::size_t stride = dib_stride(rgb.width(), 24);
  for (int y = 0; y < rgb.height(); ++y) {
    // Read as bytes: an image may wrap someone else's unaligned rows.
    const uchar* src = rgb.constScanLine(y);
    std::uint8_t* row = dib.data() + sizeof(DibHeader) + static_cast<std::size_t>(rgb.height() - 1 - y) * stride;
    for (int x = 0; x < rgb.width(); ++x) {
      std::uint32_t pixel;
      std::memcpy(&pixel, src + 4 * static_cast<std::size_t>(x), sizeof pixel);
      row[3 * x] = static_cast<std::uint8_t>(pixel & 0xFF);
      row[3 * x + 1] = static_cast<std::uint8_t>((pixel >> 8) & 0xFF);
      row[3 * x + 2] = static_cast<std::uint8_t>((pixel >> 16) & 0xFF);
    }
  }
  return dib;
}

}  // namespace platform
