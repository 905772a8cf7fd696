/*
 * Builds and reads the packed bitmap layout by copying the header as raw bytes.
 */
#include "platform/dib.h"

#include <cstring>

namespace platform {

std::vector<std::uint8_t> make_dib24(int width, int height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  DibHeader h;
  h.width = width;
  h.height = height;
  // Rows are padded to 4 bytes: width 3 needs 9 bytes and takes 12.
  h.size_image = static_cast<std::uint32_t>(dib_stride(width, 24) * static_cast<std::size_t>(height));
  std::vector<std::uint8_t> out(sizeof(DibHeader) + h.size_image, 0);
  std::memcpy(out.data(), &h, sizeof h);
  return out;
}

bool read_dib_header(const std::vector<std::uint8_t>& packed, DibHeader& out) {
  if (packed.size() < sizeof(DibHeader)) return false;
  std::memcpy(&out, packed.data(), sizeof out);
  // A larger stated size passes, as longer headers begin with these fields.
  return out.size >= sizeof(DibHeader);
}

}  // namespace platform
