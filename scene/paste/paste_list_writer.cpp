// Writing a paste list back to its text form.
#include <string>
#include <utility>

#include "common/text/heap_string.h"
#include "common/text/number_text.h"
#include "scene/host/scene_host.h"
#include "scene/lines/field_writer.h"
#include "scene/lines/line_builder.h"
#include "scene/paste/paste_kind.h"
#include "scene/record/cobjecta.h"

namespace {

void append_snapped(std::string& out, double value) {
  append_number(out, num_snap_zero(value));
  out.push_back(';');
}

void append_ranges(std::string& out, const PasteItem& item) {
  for (int r = 0; r < item.range_count; ++r) {
    if (r > 0) out.push_back('.');
    const int start = item.range_starts[r];
    const int end = item.range_ends[r];
    append_number(out, start);
    // A lone face number 0-5 would read back as the face block it names.
    if (end != start || (start >= 0 && start <= 5)) {
      out.push_back('-');
      if (end != face_block_end(start)) append_number(out, end);
    }
  }
  out.push_back(';');
}

// The file names of figures and images, which the reader made absolute,
// relative to the trunk's folder; every other text as it stands, as the
// reader kept it: a name without an extension written relative would be
// read back against another folder, or as another name.
std::string stored_text(const COBJECTA& record, const PasteItem& item) {
  const char* text = item.text;
  if (text == nullptr) return {};
  const bool file_read_absolute = item.kind == 1 || item.kind == 2;
  if (!file_read_absolute || text[0] == '[' || text[0] == '<' || record.view == nullptr) return text;
  char* relative = record.view->RelativeAttributePath(nullptr, text, record.trunk);
  std::string stored = relative != nullptr ? relative : "";
  free_null(relative);
  return path_kept_whole(std::move(stored));
}

void append_colour(std::string& out, int colour) {
  if (colour < 0) {
    out.append(";;;");
    return;
  }
  for (int shift : {0, 8, 16}) {
    const int component = colour >> shift & 255;
    if (component != 255) append_number(out, component);
    out.push_back(';');
  }
}

}  // namespace

const char* COBJECTA::FormatPasteList() {
  std::string text;
  for (int i = 0; i < paste_count; ++i) {
    const PasteItem& item = paste_items[i];
    text.push_back(static_cast<char>(item.kind_letter));
    text.push_back(';');
    append_ranges(text, item);
    append_text_field(text, stored_text(*this, item), FieldLevel::kListPart);
    text.push_back(';');
    append_snapped(text, item.numbers[0]);
    append_snapped(text, item.numbers[1]);
    append_colour(text, item.colour);
    for (int n = 2; n < 7; ++n) append_snapped(text, item.numbers[n]);
    append_snapped(text, item.mirror);
    text.push_back('|');
  }
  if (unread_paste != nullptr) text.append(unread_paste);
  // Kept as it is when unchanged, as it mostly is at a save.
  if (paste_text == nullptr || text != paste_text) paste_text = str_set(paste_text, text.c_str());
  return paste_text;
}
