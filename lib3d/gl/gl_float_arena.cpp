#include "lib3d/gl/gl_float_arena.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>

namespace gl_float_arena {

namespace {

// 2 MiB a chunk; a pool of over an eighth of one has a block of its own.
constexpr std::size_t kChunkFloats = std::size_t{1} << 19;
constexpr std::size_t kOwnBlock = kChunkFloats / 8;

struct Chunk {
  std::unique_ptr<float[]> room{new float[kChunkFloats]};
  std::size_t used = 0;
  std::size_t live = 0;
};

struct Arena {
  std::mutex mutex;
  // By the address just past each chunk.
  std::map<const float*, std::unique_ptr<Chunk>> chunks;
  Chunk* current = nullptr;
};

Arena& arena() {
  static Arena* kept = new Arena;  // never destroyed: pools may outlive statics
  return *kept;
}

}  // namespace

float* Take(std::size_t count) {
  if (count > kOwnBlock) return new float[count];
  Arena& a = arena();
  const std::lock_guard<std::mutex> lock(a.mutex);
  if (a.current == nullptr || a.current->used + count > kChunkFloats) {
    auto chunk = std::make_unique<Chunk>();
    a.current = chunk.get();
    a.chunks.emplace(chunk->room.get() + kChunkFloats, std::move(chunk));
  }
  float* floats = a.current->room.get() + a.current->used;
  a.current->used += count;
  a.current->live += count;
  return floats;
}

void Give(float* floats, std::size_t count) {
  if (floats == nullptr) return;
  if (count > kOwnBlock) {
    delete[] floats;
    return;
  }
  Arena& a = arena();
  const std::lock_guard<std::mutex> lock(a.mutex);
  const auto at = a.chunks.upper_bound(floats);
  Chunk& chunk = *at->second;
  chunk.live -= count;
  if (chunk.live != 0) return;
  if (&chunk == a.current) {
    chunk.used = 0;
  } else {
    a.chunks.erase(at);
  }
}

}  // namespace gl_float_arena
