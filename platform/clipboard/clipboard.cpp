#include "platform/clipboard/clipboard.h"

#include <cstring>
#include <algorithm>
#include <map>
#include <utility>

namespace platform {
namespace {

class MemoryStore : public ClipboardStore {
 public:
  void clear() override { data_.clear(); }
  bool put(unsigned format, const std::vector<std::uint8_t>& bytes) override {
    data_[format] = bytes;
    return true;
  }
  std::optional<std::vector<std::uint8_t>> take(unsigned format) const override {
    auto it = data_.find(format);
    if (it == data_.end()) return std::nullopt;
    return it->second;
  }
  std::vector<unsigned> formats() const override {
    std::vector<unsigned> out;
    for (const auto& entry : data_) out.push_back(entry.first);
    return out;
  }

 private:
  std::map<unsigned, std::vector<std::uint8_t>> data_;
};

struct State {
  std::unique_ptr<ClipboardStore> store = std::make_unique<MemoryStore>();
  bool open = false;
  // Blocks handed out by clipboard_get_data, freed on close.
  std::vector<MemHandle> handed_out;
};

State& state() {
  static State s;
  return s;
}

void free_handed_out() {
  for (MemHandle h : state().handed_out) mem_free(h);
  state().handed_out.clear();
}

}  // namespace

std::unique_ptr<ClipboardStore> make_memory_clipboard_store() { return std::make_unique<MemoryStore>(); }

std::unique_ptr<ClipboardStore> set_clipboard_store(std::unique_ptr<ClipboardStore> store) {
  free_handed_out();
  return std::exchange(state().store, std::move(store));
}

bool clipboard_open() {
  if (state().open) return false;
  state().open = true;
  return true;
}

bool clipboard_close() {
  if (!state().open) return false;
  state().open = false;
  free_handed_out();
  return true;
}

bool clipboard_empty() {
  if (!state().open) return false;
  free_handed_out();
  state().store->clear();
  return true;
}

bool clipboard_set_data(unsigned format, MemHandle block) {
  if (!state().open) return false;
  const std::size_t size = mem_size(block);
  const auto* bytes = static_cast<const std::uint8_t*>(mem_lock(block));
  if (bytes == nullptr) return false;
  std::vector<std::uint8_t> copy(bytes, bytes + size);
  mem_unlock(block);
  if (!state().store->put(format, copy)) return false;
  mem_free(block);
  return true;
}

MemHandle clipboard_get_data(unsigned format) {
  if (!state().open) return nullptr;
  const auto bytes = state().store->take(format);
  if (!bytes) return nullptr;
  MemHandle block = mem_alloc(kMemMoveable | kMemZeroInit, bytes->empty() ? 1 : bytes->size());
  if (block == nullptr) return nullptr;
  if (!bytes->empty()) {
    std::memcpy(mem_lock(block), bytes->data(), bytes->size());
    mem_unlock(block);
  }
  state().handed_out.push_back(block);
  return block;
}

bool clipboard_has_format(unsigned format) {
  const auto all = state().store->formats();
  return std::find(all.begin(), all.end(), format) != all.end();
}

std::vector<unsigned> clipboard_formats() { return state().store->formats(); }

}  // namespace platform
