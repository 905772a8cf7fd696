// Reading a paste list: "|"-ended entries of ";"-separated parts.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/text/heap_string.h"
#include "scene/host/scene_host.h"
#include "scene/record/field_reader.h"
#include "scene/paste/paste_kind.h"
#include "scene/record/cobjecta.h"

namespace {

constexpr int kMaxRanges = 32;

const TokSeps& entry_separators() {
  static const TokSeps seps("|");
  return seps;
}

const TokSeps& part_separators() {
  static const TokSeps seps(";");
  return seps;
}

const TokSeps& range_separators() {
  static const TokSeps seps(".");
  return seps;
}

void read_ranges(char* text, PasteItem& item) {
  std::vector<int> starts;
  std::vector<int> ends;
  FieldReader ranges(text, range_separators());
  while (!ranges.Done() && static_cast<int>(starts.size()) < kMaxRanges) {
    char* range = ranges.Next();
    if (*range == '\0') continue;
    char* dash = std::strchr(range, '-');
    int start = 0;
    int end = 0;
    if (dash == nullptr) {
      start = end = field_int(range);
      if (start >= 0 && start <= 5) start = end = face_block_of_digit(start);
    } else {
      *dash = '\0';
      start = field_int(range);
      end = field_int(dash + 1);
      if (end < 1) end = face_block_end(start);
    }
    starts.push_back(start);
    ends.push_back(end);
  }
  item.range_count = static_cast<int>(starts.size());
  if (item.range_count == 0) return;
  item.range_starts = static_cast<int*>(std::calloc(starts.size(), sizeof(int)));
  item.range_ends = static_cast<int*>(std::calloc(ends.size(), sizeof(int)));
  std::memcpy(item.range_starts, starts.data(), starts.size() * sizeof(int));
  std::memcpy(item.range_ends, ends.data(), ends.size() * sizeof(int));
}

}  // namespace

void COBJECTA::ParsePasteList(const char* text) {
  ClearPasteList();
  std::string copy(text != nullptr ? text : "");
  std::vector<PasteItem> entries;
  FieldReader list(copy.data(), entry_separators());
  while (!list.Done()) {
    char* entry = list.Next();
    if (*entry == '\0') continue;
    FieldReader parts(entry, part_separators());
    const int letter = std::toupper(static_cast<unsigned char>(*parts.Next()));
    if ((letter != 'A' && letter != 'R' && letter != 'C') || parts.Done()) continue;
    PasteItem item;
    item.kind_letter = letter;
    char* ranges = parts.Next();
    const char* written = parts.Next();
    item.numbers[0] = parts.NextDouble();
    item.numbers[1] = parts.NextDouble();
    const int red = parts.NextInt(255);
    const int green = parts.NextInt(255);
    const int blue = parts.NextInt(255);
    item.colour = letter == 'C' ? (red & 255) | (green & 255) << 8 | (blue & 255) << 16 : -1;
    for (int i = 2; i < 7; ++i) item.numbers[i] = parts.NextDouble();
    item.mirror = parts.NextInt();
    item.kind = *written == '\0' || kind == kObjectRefer || kind == kObjectPutref
                    ? 0
                    : paste_kind_of(written);
    if (item.kind < 0) continue;
    read_ranges(ranges, item);
    if ((item.kind == 1 || item.kind == 2) && view != nullptr)
      item.text = view->AbsoluteAttributePath(nullptr, written, trunk);
    else
      item.text = str_set(nullptr, written);
    item.string_index = view != nullptr ? view->InternString(written) : -1;
    item.kept[0] = item.numbers[0];
    item.kept[1] = item.numbers[1];
    entries.push_back(item);
  }
  if (entries.empty()) return;
  paste_count = static_cast<int>(entries.size());
  paste_items = new PasteItem[entries.size()];
  std::copy(entries.begin(), entries.end(), paste_items);
}
