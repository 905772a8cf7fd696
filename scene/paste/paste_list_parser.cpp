// Reading a paste list: "|"-ended entries of ";"-separated parts.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/text/heap_string.h"
#include "common/text/sjis_bytes.h"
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

// An entry the reader does not take is kept only when it reads back as
// itself written as it stands: a double quote, TAB, comma, line break or
// "|" of its own (bytes only quotes let into it) would move the list's
// entries or the line's columns.
bool keepable(std::string_view entry) {
  for (std::size_t i = 0; i < entry.size(); ++i) {
    if (sjis_pair_at(entry.data() + i)) ++i;
    else if (std::string_view("\"\t,\r\n|").find(entry[i]) != std::string_view::npos) return false;
  }
  return true;
}

// How an entry ends: in a two-byte character or in a lead byte alone,
// which would take a "|" written after it as its second byte. Reads the
// byte past the entry, which is its NUL.
enum class EntryEnd { kPair, kLoneLead, kOther };
EntryEnd entry_end(std::string_view entry) {
  bool pair = false;
  std::size_t last = 0;
  for (std::size_t i = 0; i < entry.size(); i += pair ? 2 : 1) {
    last = i;
    pair = sjis_pair_at(entry.data() + i);
  }
  if (pair) return EntryEnd::kPair;
  if (!entry.empty() && sjis_is_lead(static_cast<unsigned char>(entry[last]))) return EntryEnd::kLoneLead;
  return EntryEnd::kOther;
}

// Appends an unread entry with its "|"; one ending in a lead byte alone
// gets a blank before it, which the reader trims off again. The list's
// last entry needs none (see ParsePasteList).
void append_unread(std::string& unread, std::string_view entry) {
  if (!keepable(entry)) return;
  unread.append(entry);
  if (entry_end(entry) == EntryEnd::kLoneLead) unread.push_back(' ');
  unread.push_back('|');
}

}  // namespace

void COBJECTA::ParsePasteList(const char* text) {
  ClearPasteList();
  const std::string_view list_text(text != nullptr ? text : "");
  std::string copy(list_text);
  std::vector<PasteItem> entries;
  std::string unread;
  FieldReader list(copy.data(), entry_separators());
  while (!list.Done()) {
    char* entry = list.Next();
    if (*entry == '\0') continue;
    // The parts are ended in place: the entry as it came, should it be kept.
    std::string raw(entry);
    // The last entry, with no "|" of its own, ending in a two-byte character
    // whose second byte is "|": that "|" is the one written after a lead
    // byte that ended the entry.
    const std::size_t end = static_cast<std::size_t>(entry - copy.data()) + raw.size();
    if (list_text.find_first_not_of(" \t\"\r\n", end) == std::string_view::npos && raw.ends_with('|') &&
        entry_end(raw) == EntryEnd::kPair)
      raw.pop_back();
    const auto keep_unread = [&] { append_unread(unread, raw); };
    FieldReader parts(entry, part_separators());
    const int letter = std::toupper(static_cast<unsigned char>(*parts.Next()));
    if ((letter != 'A' && letter != 'R' && letter != 'C') || parts.Done()) {
      keep_unread();
      continue;
    }
    PasteItem item;
    item.kind_letter = letter;
    char* ranges = parts.Next();
    const char* written = parts.NextText();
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
    if (item.kind < 0) {
      keep_unread();
      continue;
    }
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
  // The list's last entry takes its "|" glued on as the second byte of a
  // character: nothing follows it, and it reads back so.
  if (unread.ends_with(" |") && entry_end(std::string_view(unread).substr(0, unread.size() - 2)) == EntryEnd::kLoneLead)
    unread.erase(unread.size() - 2, 1);
  unread_paste = unread.empty() ? free_null(unread_paste) : str_set(unread_paste, unread.c_str());
  if (entries.empty()) return;
  paste_count = static_cast<int>(entries.size());
  paste_items = new PasteItem[entries.size()];
  std::copy(entries.begin(), entries.end(), paste_items);
}
