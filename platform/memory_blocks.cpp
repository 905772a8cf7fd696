/*
 * Hands out handles that are numbers, not addresses, and looks each one up in a table guarded by a
 * mutex. A freed slot goes on a free list and is reused under a new generation, so old handles
 * stop matching. The bytes of a block keep their address until it is freed, even when the slot
 * vector grows. Locks are only counted and do not hold back a free.
 */
#include "platform/memory_blocks.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

// A handle is (generation << 24) | (slot + 1): a stale handle carries an
// old generation and no longer matches its recycled slot.
constexpr std::uintptr_t kSlotBits = 24;
constexpr std::uintptr_t kSlotMask = (std::uintptr_t{1} << kSlotBits) - 1;
// Keeps slot + 1 within the low 24 bits. It is at least 1, so find can take 0 there as no handle.
constexpr std::size_t kMaxBlocks = kSlotMask - 1;
constexpr std::size_t kMaxBlockBytes = std::size_t{1} << 34;

struct Block {
  std::unique_ptr<std::byte[]> data;
  std::size_t size = 0;
  int locks = 0;
  std::uintptr_t generation = 1;
  bool live = false;
};

class BlockTable {
 public:
  MemHandle alloc(unsigned flags, std::size_t bytes) {
    if (bytes > kMaxBlockBytes) return nullptr;
    // At least one byte so every live block has a distinct address.
    std::unique_ptr<std::byte[]> data(new (std::nothrow) std::byte[bytes == 0 ? 1 : bytes]);
    if (!data) return nullptr;
    if (flags & kMemZeroInit) std::memset(data.get(), 0, bytes == 0 ? 1 : bytes);
    std::lock_guard lock(mutex_);
    std::size_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      // On a full table the return also releases data, which is still owned here.
      if (blocks_.size() >= kMaxBlocks) return nullptr;
      slot = blocks_.size();
      blocks_.emplace_back();
    }
    Block& b = blocks_[slot];
    b.data = std::move(data);
    b.size = bytes;
    b.locks = 0;
    b.live = true;
    // Leads handle_of from a block's first byte back to its slot; an address further inside the
    // block is not found.
    by_address_[b.data.get()] = slot;
    ++live_;
    return encode(slot, b.generation);
  }

  void* lock(MemHandle h) {
    std::lock_guard lock(mutex_);
    Block* b = find(h);
    if (!b) return nullptr;
    ++b->locks;
    return b->data.get();
  }

  bool unlock(MemHandle h) {
    std::lock_guard lock(mutex_);
    Block* b = find(h);
    if (!b || b->locks == 0) return false;
    // False can mean that the last lock went, that there was none, or that the handle is dead.
    return --b->locks > 0;
  }

  std::size_t size(MemHandle h) {
    std::lock_guard lock(mutex_);
    const Block* b = find(h);
    return b ? b->size : 0;
  }

  int locks(MemHandle h) {
    std::lock_guard lock(mutex_);
    const Block* b = find(h);
    return b ? b->locks : -1;
  }

  MemHandle free(MemHandle h) {
    // Declared outside the inner scope so that the memory is given back after the mutex is
    // released.
    std::unique_ptr<std::byte[]> released;
    {
      std::lock_guard lock(mutex_);
      Block* b = find(h);
      if (!b) return h;
      by_address_.erase(b->data.get());
      released = std::move(b->data);
      b->live = false;
      b->size = 0;
      b->locks = 0;
      // The next block in this slot gets a different handle, and find refuses the old one.
      ++b->generation;
      free_.push_back(slot_of(h));
      --live_;
    }
    return nullptr;
  }

  MemHandle handle_of(const void* p) {
    std::lock_guard lock(mutex_);
    const auto it = by_address_.find(p);
    if (it == by_address_.end()) return nullptr;
    return encode(it->second, blocks_[it->second].generation);
  }

  std::size_t live() {
    std::lock_guard lock(mutex_);
    return live_;
  }

 private:
  static MemHandle encode(std::size_t slot, std::uintptr_t generation) {
    // Slot 0 in generation 1 gives 0x1000001.
    return reinterpret_cast<MemHandle>((generation << kSlotBits) | (slot + 1));
  }
  static std::size_t slot_of(MemHandle h) {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(h) & kSlotMask) - 1);
  }

  // The caller must hold mutex_, and may use the pointer only while it does, as growth of blocks_
  // moves its elements.
  Block* find(MemHandle h) {
    const auto raw = reinterpret_cast<std::uintptr_t>(h);
    if ((raw & kSlotMask) == 0) return nullptr;
    const std::size_t slot = slot_of(h);
    // Has to come before the indexing: a forged handle can name a slot past the end.
    if (slot >= blocks_.size()) return nullptr;
    Block& b = blocks_[slot];
    if (!b.live || b.generation != (raw >> kSlotBits)) return nullptr;
    return &b;
  }

  std::mutex mutex_;
  std::vector<Block> blocks_;
  std::vector<std::size_t> free_;
  std::unordered_map<const void*, std::size_t> by_address_;
  std::size_t live_ = 0;
};

BlockTable& table() {
  static BlockTable t;
  return t;
}

}  // namespace

MemHandle mem_alloc(unsigned flags, std::size_t bytes) { return table().alloc(flags, bytes); }
void* mem_lock(MemHandle handle) { return table().lock(handle); }
bool mem_unlock(MemHandle handle) { return table().unlock(handle); }
std::size_t mem_size(MemHandle handle) { return table().size(handle); }
int mem_lock_count(MemHandle handle) { return table().locks(handle); }
MemHandle mem_free(MemHandle handle) { return table().free(handle); }
MemHandle mem_handle_of(const void* data) { return table().handle_of(data); }
std::size_t mem_live_blocks() { return table().live(); }

}  // namespace platform
