#include "platform/dc/dib_image.h"

#include <cstdlib>
#include <cstring>

#include "platform/dib.h"

namespace platform {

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
  const QImage rows(packed + offset, h.width, static_cast<int>(height), static_cast<qsizetype>(stride),
                    h.bit_count == 24 ? QImage::Format_BGR888 : QImage::Format_RGB32);
  QImage image = rows.convertToFormat(QImage::Format_RGB32);
  return h.height > 0 ? image.mirrored(false, true) : image;
}

std::vector<std::uint8_t> dib_from_image(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  std::vector<std::uint8_t> dib = make_dib24(rgb.width(), rgb.height());
  const std::size_t stride = dib_stride(rgb.width(), 24);
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* src = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
    std::uint8_t* row = dib.data() + sizeof(DibHeader) + static_cast<std::size_t>(rgb.height() - 1 - y) * stride;
    for (int x = 0; x < rgb.width(); ++x) {
      row[3 * x] = static_cast<std::uint8_t>(src[x] & 0xFF);
      row[3 * x + 1] = static_cast<std::uint8_t>((src[x] >> 8) & 0xFF);
      row[3 * x + 2] = static_cast<std::uint8_t>((src[x] >> 16) & 0xFF);
    }
  }
  return dib;
}

}  // namespace platform
