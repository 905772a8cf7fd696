#include "lib3d/gl/gl_float_arena.h"

#include "platform/large_pages.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>

namespace gl_float_arena {

namespace {

// 2 MiB a chunk; a pool of over an eighth of one has a block of its own.
constexpr std::size_t kChunkFloats = std::size_t{1} << 19;
constexpr std::size_t kOwnBlock = kChunkFloats / 8;

// A chunk is one large page of its own: threads filling chunks at once
// each fault in whole pages of their own, and a chunk freed goes back to
// the system at once.
static_assert(kChunkFloats * sizeof(float) == platform::kLargePageBytes);

struct FreeRoom {
  void operator()(float* room) const { platform::unmap_large_pages(room, platform::kLargePageBytes); }
};

float* new_room() {
  void* room = platform::map_large_pages(platform::kLargePageBytes);
  if (room == nullptr) throw std::bad_alloc();
  return static_cast<float*>(room);
}

struct Chunk {
  std::unique_ptr<float[], FreeRoom> room{new_room()};
  std::size_t used = 0;
  std::size_t live = 0;
  bool filling = true;  // a thread takes from it
};

struct Arena {
  std::mutex mutex;
  // By the address just past each chunk.
  std::map<const float*, std::unique_ptr<Chunk>> chunks;

  Chunk* Add() {
    auto chunk = std::make_unique<Chunk>();
    Chunk* added = chunk.get();
    chunks.emplace(added->room.get() + kChunkFloats, std::move(chunk));
    return added;
  }
  // The chunk no thread takes from any more; freed when its floats all went.
  void LetGo(Chunk& chunk) {
    chunk.filling = false;
    if (chunk.live == 0) chunks.erase(chunk.room.get() + kChunkFloats);
  }
};

Arena& arena() {
  static Arena* kept = new Arena;  // never destroyed: pools may outlive statics
  return *kept;
}

// Each thread takes from a chunk of its own: threads building shapes at
// once then write and fault in pages of their own, not each other's.
class Filling {
 public:
  Filling() = default;
  Filling(const Filling&) = delete;
  Filling& operator=(const Filling&) = delete;
  ~Filling() {
    if (chunk == nullptr) return;
    Arena& a = arena();
    const std::lock_guard<std::mutex> lock(a.mutex);
    a.LetGo(*chunk);
  }

  Chunk* chunk = nullptr;
};

Filling& filling() {
  thread_local Filling mine;
  return mine;
}

}  // namespace

float* Take(std::size_t count) {
  if (count > kOwnBlock) return new float[count];
  Arena& a = arena();
  Filling& mine = filling();
  const std::lock_guard<std::mutex> lock(a.mutex);
  if (mine.chunk == nullptr || mine.chunk->used + count > kChunkFloats) {
    if (mine.chunk != nullptr) a.LetGo(*mine.chunk);
    mine.chunk = a.Add();
  }
  Chunk& chunk = *mine.chunk;
  float* floats = chunk.room.get() + chunk.used;
  chunk.used += count;
  chunk.live += count;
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
  if (chunk.filling) {
    chunk.used = 0;
  } else {
    a.chunks.erase(at);
  }
}

}  // namespace gl_float_arena
