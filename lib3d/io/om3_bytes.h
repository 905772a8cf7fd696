#pragma once
// Chunk kinds and sizes of the OM3 mesh file and the little-endian byte
// helpers its writer and reader share. A chunk is an int kind, an int
// length counting the whole chunk, then its fields.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

static_assert(std::endian::native == std::endian::little, "OM3 fields are stored in host order");

namespace om3 {

enum Kind : int {
  kImageBmp = 1,
  kVertex = 2,
  kIndex = 3,
  kPolygons = 4,
  kTexture = 5,
  kPrimitive = 6,
  kCamera = 7,
  kLight = 8,
  kEnv = 9,
  kAxoCamera = 10,
  kShadowLight = 11,
};

inline constexpr char kMagic[4] = {'O', 'M', '3', '\0'};
inline constexpr int kHeaderSize = 12;
inline constexpr int kVersion = 1001;
inline constexpr int kHeadSize = 8;

inline constexpr int kVertexSize = 88;
inline constexpr int kIndexSize = 20;
inline constexpr int kPolygonsSize = 80;
inline constexpr int kPrimitiveSize = 280;
inline constexpr int kCameraSize = 88;
inline constexpr int kLightSize = 120;
inline constexpr int kEnvSize = 84;
inline constexpr int kShadowLightSize = 116;
// Older files end the Primitive chunk after the matrix, the 2D flag or the
// layer; the Env chunk may end after the cull mode.
inline constexpr int kPrimitiveMinSize = 140;
inline constexpr int kEnvMinSize = 24;

// Appends fields to a chunk whose length is patched when it is finished.
class ChunkWriter {
 public:
  ChunkWriter(std::string& out, int kind) : out_(out), start_(out.size()) {
    put<std::int32_t>(kind);
    put<std::int32_t>(0);
  }
  ~ChunkWriter() {
    const auto length = static_cast<std::int32_t>(out_.size() - start_);
    std::memcpy(out_.data() + start_ + 4, &length, sizeof length);
  }
  ChunkWriter(const ChunkWriter&) = delete;
  ChunkWriter& operator=(const ChunkWriter&) = delete;

  template <class T>
  void put(T value) {
    out_.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  void bytes(const void* data, std::size_t size) { out_.append(static_cast<const char*>(data), size); }

 private:
  std::string& out_;
  std::size_t start_;
};

// Reads a field of a chunk; the caller has checked that it lies inside.
template <class T>
T get(const std::uint8_t* chunk, std::size_t offset) {
  T value;
  std::memcpy(&value, chunk + offset, sizeof value);
  return value;
}

}  // namespace om3
