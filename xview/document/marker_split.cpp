#include "xview/document/marker_split.h"

#include "common/text/quoted_literal.h"

namespace {

struct WalkEnd {
  std::size_t at = std::string_view::npos;  // where stop() held; npos: nowhere
  bool literal_open = false;                // a literal opens a field and does not close
};

// Walks the text as the row readers cut it (row_fields.h), handing each
// byte of `stops` that no literal holds to stop() until it says so. A
// quote that opens a field (only blanks before it) begins a literal,
// passed over whole when it closes; any other quote opens or closes a
// quoted stretch as the tokenizer's quotes do, and a TAB or comma inside
// one starts no field. So the quote after the TAB of `x"<TAB>"y` closes
// the pair and opens no literal: the field reader reads the two as one
// field, and a mark after them ends the row.
template <typename Stop>
WalkEnd walk_row(std::string_view text, std::string_view stops, Stop stop) {
  std::string looked_for = "\"\t,";
  looked_for.append(stops);
  WalkEnd end;
  bool quoted = false;
  bool field_fresh = true;  // no quote met since the field began
  std::size_t field = 0;
  for (std::size_t at = text.find_first_of(looked_for); at != std::string_view::npos;
       at = text.find_first_of(looked_for, at + 1)) {
    const char c = text[at];
    if (c == '"') {
      if (!quoted && field_fresh && text.find_first_not_of(' ', field) == at) {
        const std::size_t length = row_literal_length(text.substr(at));
        field_fresh = false;
        if (length > 0) {
          at += length - 1;
          continue;
        }
        end.literal_open = true;
      }
      field_fresh = false;
      quoted = !quoted;
      continue;
    }
    if (stops.find(c) != std::string_view::npos && stop(at)) {
      end.at = at;
      return end;
    }
    if (!quoted && (c == '\t' || c == ',')) {
      field = at + 1;
      field_fresh = true;
    }
  }
  return end;
}

}  // namespace

MarkerHit find_first_marker(std::string_view text, const EntryMarkers& markers) {
  std::string firsts;
  for (std::string_view marker : markers)
    if (!marker.empty() && firsts.find(marker.front()) == std::string::npos) firsts += marker.front();
  std::size_t length = 0;
  const WalkEnd end = walk_row(text, firsts, [&](std::size_t at) {
    for (std::string_view marker : markers)
      if (!marker.empty() && text.compare(at, marker.size(), marker) == 0) {
        length = marker.size();
        return true;
      }
    return false;
  });
  if (end.at == std::string_view::npos) return {};
  return {end.at, length};
}

bool leaves_literal_open(std::string_view text) {
  return walk_row(text, {}, [](std::size_t) { return false; }).literal_open;
}
