#include "platform/input_state.h"

#include <array>
#include <atomic>

namespace platform {
namespace {

// Written by the UI thread's event filter, read from any thread.
std::array<std::atomic<bool>, 256> keys{};

}  // namespace

bool key_down(int virtual_key) {
  return virtual_key >= 0 && virtual_key < 256 && keys[virtual_key].load(std::memory_order_relaxed);
}

void set_key_down(int virtual_key, bool down) {
  if (virtual_key >= 0 && virtual_key < 256) keys[virtual_key].store(down, std::memory_order_relaxed);
}

void release_all_keys() {
  for (auto& k : keys) k.store(false, std::memory_order_relaxed);
}

}  // namespace platform
