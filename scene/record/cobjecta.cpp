#include "scene/record/cobjecta.h"

#include <cstdlib>

#include "common/text/heap_string.h"
#include "scene/host/scene_host.h"

COBJECTA::COBJECTA(const COBJECTA* source, scene::SceneHost* owner_view, XTrunk* owner_trunk)
    : view(owner_view), trunk(owner_trunk) {
  if (source != nullptr) CopyFrom(source);
}

// The name frees itself, without a word to a host that may be gone.
COBJECTA::~COBJECTA() {
  FreeTexts();
  ClearPasteList();
}

void COBJECTA::NameChanged() {
  if (view != nullptr && trunk != nullptr) view->TrunkRenamed(trunk);
}

namespace {

// Every text the record owns but its name.
constexpr char* COBJECTA::*kTexts[] = {
    &COBJECTA::elder_name, &COBJECTA::poldat, &COBJECTA::limit,  &COBJECTA::action,
    &COBJECTA::comment,    &COBJECTA::paste_text, &COBJECTA::type, &COBJECTA::party,
    &COBJECTA::frefer,     &COBJECTA::frmode, &COBJECTA::layer,  &COBJECTA::group,
    &COBJECTA::unread_paste};

}  // namespace

void COBJECTA::FreeTexts() {
  // Most texts of a record are null: no call to free for them (every line
  // read clears its record first).
  for (char* COBJECTA::*text : kTexts)
    if (this->*text != nullptr) this->*text = free_null(this->*text);
}

void COBJECTA::FreeStrings() {
  FreeTexts();
  name.Free();
  ClearPasteList();
  static_cast<ObjectNumbers&>(*this) = ObjectNumbers{};
}

int COBJECTA::CopyFrom(const COBJECTA* source) {
  if (source == nullptr) return 0;
  if (source == this) return 1;
  FreeStrings();
  static_cast<ObjectNumbers&>(*this) = static_cast<const ObjectNumbers&>(*source);
  // The block copy shares the source's entries; give this record its own.
  paste_items = nullptr;
  paste_count = 0;
  if (source->paste_count > 0 && source->paste_items != nullptr) {
    paste_items = new PasteItem[static_cast<std::size_t>(source->paste_count)];
    paste_count = source->paste_count;
    for (int i = 0; i < paste_count; ++i) {
      const PasteItem& from = source->paste_items[i];
      PasteItem& to = paste_items[i];
      to = from;
      to.text = from.text != nullptr ? str_set(nullptr, from.text) : nullptr;
      to.range_starts = nullptr;
      to.range_ends = nullptr;
      if (from.range_count > 0) {
        const auto n = static_cast<std::size_t>(from.range_count);
        to.range_starts = static_cast<int*>(std::calloc(n, sizeof(int)));
        to.range_ends = static_cast<int*>(std::calloc(n, sizeof(int)));
        for (int r = 0; r < from.range_count; ++r) {
          to.range_starts[r] = from.range_starts[r];
          to.range_ends[r] = from.range_ends[r];
        }
      }
    }
  }
  for (char* COBJECTA::*text : kTexts) this->*text = str_set(nullptr, source->*text);
  name.Set(source->name);
  return 1;
}
