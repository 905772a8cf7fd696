/*
 * Keeps one process-wide clipboard over a replaceable store of bytes per format. Setting data
 * copies the caller's block into the store and then frees the block; getting data builds a new
 * block from the stored bytes and notes it, so that closing, emptying or swapping the store can
 * free it. Pictures take a detour, since their block only names a metafile: the records go into
 * the store behind the block and come out as a newly registered metafile. Setting, getting and
 * emptying need the clipboard open; the format queries do not.
 */
#include "platform/clipboard/clipboard.h"

#include "platform/dc/metafile.h"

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
  // Blocks and pictures handed out by clipboard_get_data, freed on close.
  std::vector<MemHandle> handed_out;
  std::vector<MetafileHandle> pictures;
};

State& state() {
  static State s;
  return s;
}

// Blocks and metafile handles a caller still holds from clipboard_get_data are dead after this.
// Clearing both lists keeps a second call, such as empty followed by close, from freeing them
// twice.
void free_handed_out() {
  for (MemHandle h : state().handed_out) mem_free(h);
  state().handed_out.clear();
  for (MetafileHandle h : state().pictures) metafile_delete(h);
  state().pictures.clear();
}

// A picture block names its metafile by handle; the clipboard keeps the
// picture's records inline instead, after the picture block.
bool inline_picture(std::vector<std::uint8_t>* bytes) {
  MetafilePicture picture;
  if (bytes->size() < sizeof picture) return false;
  std::memcpy(&picture, bytes->data(), sizeof picture);
  const auto handle = reinterpret_cast<MetafileHandle>(static_cast<std::uintptr_t>(picture.metafile));
  const std::shared_ptr<const Metafile> metafile = metafile_get(handle);
  if (!metafile) return false;
  // The handle is not stored because clipboard_set_data deletes the metafile once the store has
  // the bytes.
  picture.metafile = 0;
  bytes->assign(reinterpret_cast<const std::uint8_t*>(&picture), reinterpret_cast<const std::uint8_t*>(&picture) + sizeof picture);
  bytes->insert(bytes->end(), metafile->bytes().begin(), metafile->bytes().end());
  return true;
}

// The stored picture as a block naming a new metafile.
std::vector<std::uint8_t> handed_out_picture(const std::vector<std::uint8_t>& stored) {
  MetafilePicture picture;
  if (stored.size() < sizeof picture) return {};
  std::memcpy(&picture, stored.data(), sizeof picture);
  // The records are what inline_picture put behind the head. Each call registers another metafile,
  // listed in pictures so that free_handed_out deletes it.
  auto metafile = std::make_shared<Metafile>(std::vector<std::uint8_t>(stored.begin() + sizeof picture, stored.end()));
  const MetafileHandle handle = metafile_register(std::move(metafile));
  state().pictures.push_back(handle);
  picture.metafile = reinterpret_cast<std::uintptr_t>(handle);
  const auto* p = reinterpret_cast<const std::uint8_t*>(&picture);
  return std::vector<std::uint8_t>(p, p + sizeof picture);
}

}  // namespace

std::unique_ptr<ClipboardStore> make_memory_clipboard_store() { return std::make_unique<MemoryStore>(); }

std::unique_ptr<ClipboardStore> set_clipboard_store(std::unique_ptr<ClipboardStore> store) {
  // Blocks made from the old store go now; the open flag stays as it was.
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
  MetafileHandle picture = nullptr;
  if (format == kClipMetafilePicture) {
    MetafilePicture head;
    if (copy.size() < sizeof head) return false;
    std::memcpy(&head, copy.data(), sizeof head);
    // Read before inline_picture zeroes the handle in the copy, since the metafile is deleted only
    // after the store has accepted the bytes.
    picture = reinterpret_cast<MetafileHandle>(static_cast<std::uintptr_t>(head.metafile));
    if (!inline_picture(&copy)) return false;
  }
  // Nothing of the caller's has been freed up to here, so a failure leaves it both the block and
  // the metafile.
  if (!state().store->put(format, copy)) return false;
  // The clipboard owns the block, and a picture's metafile, from now on.
  mem_free(block);
  if (picture != nullptr) metafile_delete(picture);
  return true;
}

MemHandle clipboard_get_data(unsigned format) {
  if (!state().open) return nullptr;
  auto bytes = state().store->take(format);
  if (!bytes) return nullptr;
  if (format == kClipMetafilePicture) {
    *bytes = handed_out_picture(*bytes);
    if (bytes->empty()) return nullptr;
  }
  // An empty format still gets a block, of one zero byte, since null means there is nothing to
  // hand out.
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
