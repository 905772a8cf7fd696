/*
 * Checks the layout of OM3 mesh bytes. header_accepted looks at the start of a file, while
 * chunks_sound walks the chunks from offset 0 and so needs data that begins at a chunk. Each
 * chunk's length is tested before its fields are read, and the texture and Env helpers count on
 * that. One bad chunk rejects the whole input.
 */
#include "lib3d/io/om3_check.h"

#include "lib3d/core/ofu_bitmap.h"
#include "lib3d/io/om3_bytes.h"

#include <cstring>

namespace om3 {
namespace {

// Smallest length a chunk of this kind is read from; 0 for kinds skipped.
int min_length(int kind) {
  switch (kind) {
    case kVertex: return kVertexSize;
    case kIndex: return kIndexSize;
    case kPolygons: return kPolygonsSize;
    case kPrimitive: return kPrimitiveMinSize;
    case kCamera:
    case kAxoCamera: return kCameraSize;
    case kLight: return kLightSize;
    case kShadowLight: return kShadowLightSize;
    case kEnv: return kEnvMinSize;
    case kTexture: return kHeadSize;
    default: return kHeadSize;
  }
}

bool texture_sound(const std::uint8_t* chunk, int length) {
  // chunks_sound has already refused lengths under 8, so this cannot go negative and become a huge
  // size.
  const std::size_t bytes = static_cast<std::size_t>(length - kHeadSize);
  if (bytes == 0) return true;  // an image the writer could not store
  _OfuBitmap bitmap;
  if (BmpBytesToOfuBitmap(chunk + kHeadSize, bytes, bitmap) != 0) return true;
  // Other bit counts reach the model as headers without pixels; a 24- or
  // 32-bit image that failed lacks its pixels.
  const int bits = bitmap.infoHeader.biBitCount;
  return bytes >= static_cast<std::size_t>(kOfuBmpHeaderBytes) && bits != 24 && bits != 32;
}

// Lengths of 24, 84 and above pass; 50 would end partway through the later fields.
bool env_length_sound(int length) { return length == kEnvMinSize || length >= kEnvSize; }

}  // namespace

bool header_accepted(const std::uint8_t* data, std::size_t length) {
  return length >= static_cast<std::size_t>(kHeaderSize) && std::memcmp(data, kMagic, sizeof kMagic) == 0 &&
         get<std::int32_t>(data, 8) <= kVersion;
}

bool chunks_sound(const std::uint8_t* data, std::size_t length) {
  std::size_t at = 0;
  std::int64_t vertices = 0;  // of the polygon set the next indices belong to
  while (at < length) {
    if (length - at < static_cast<std::size_t>(kHeadSize)) return false;
    const std::uint8_t* chunk = data + at;
    const int kind = get<std::int32_t>(chunk, 0);
    const int size = get<std::int32_t>(chunk, 4);
    // Negative sizes must fail before the cast, and a size of 0 would hold the walk at one offset
    // forever.
    if (size < kHeadSize || static_cast<std::size_t>(size) > length - at) return false;
    if (size < min_length(kind)) return false;
    switch (kind) {
      case kVertex: ++vertices; break;
      case kPolygons:
      case kPrimitive: vertices = 0; break;
      case kIndex:
        for (int k = 0; k < 3; ++k) {
          // After three vertices only 0 to 2 pass. A stored -1 becomes 4294967295 and fails the
          // same test.
          const auto index = static_cast<std::uint32_t>(get<std::int32_t>(chunk, 8 + 4 * k));
          if (index >= vertices) return false;
        }
        break;
      case kTexture:
        if (!texture_sound(chunk, size)) return false;
        break;
      case kEnv:
        if (!env_length_sound(size)) return false;
        break;
      default: break;
    }
    // Both forms reach the same offset; next_chunk is only the faster route for the two most
    // frequent kinds.
    at = kind == kVertex ? next_chunk<kVertexSize>(data, at) : kind == kIndex ? next_chunk<kIndexSize>(data, at)
                                                                              : at + static_cast<std::size_t>(size);
  }
  return true;
}

}  // namespace om3
