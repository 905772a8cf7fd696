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

// A chunk of a fixed length, its fields set in order in a buffer of that
// length and appended in one piece: a model's vertex and index chunks
// number in the hundreds of thousands.
template <int Length>
class Chunk {
 public:
  explicit Chunk(int kind) {
    put<std::int32_t>(kind);
    put<std::int32_t>(Length);
  }
  template <class T>
  void put(T value) {
    std::memcpy(bytes_ + at_, &value, sizeof value);
    at_ += sizeof value;
  }
  void append_to(std::string& out) const { out.append(bytes_, Length); }

 private:
  char bytes_[Length] = {};
  std::size_t at_ = 0;
};

// Reads a field of a chunk; the caller has checked that it lies inside.
template <class T>
T get(const std::uint8_t* chunk, std::size_t offset) {
  T value;
  std::memcpy(&value, chunk + offset, sizeof value);
  return value;
}

// Offset of the chunk after the one at `at`. Nearly every chunk has its
// kind's usual length; branching on that lets the processor run ahead to
// the next chunk instead of waiting for each length to load.
template <int Usual>
std::size_t next_chunk(const std::uint8_t* data, std::size_t at) {
  const auto length = get<std::int32_t>(data + at, 4);
  if (length == Usual) [[likely]]
    return at + Usual;
  return at + static_cast<std::size_t>(length);
}

}  // namespace om3
