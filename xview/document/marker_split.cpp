#include "xview/document/marker_split.h"

#include "common/text/quoted_literal.h"

namespace {

// Whether a quote at this place opens a field: only blanks stand between
// it and the text's start or a separator.
bool OpensField(std::string_view text, std::size_t at) {
  while (at > 0 && text[at - 1] == ' ') --at;
  return at == 0 || text[at - 1] == '\t' || text[at - 1] == ',';
}

}  // namespace

MarkerHit find_first_marker(std::string_view text, const EntryMarkers& markers) {
  std::string firsts = "\"";
  for (std::string_view marker : markers)
    if (!marker.empty() && firsts.find(marker.front()) == std::string::npos) firsts += marker.front();
  for (std::size_t at = text.find_first_of(firsts); at != std::string_view::npos;
       at = text.find_first_of(firsts, at + 1)) {
    if (text[at] == '"') {
      // A literal that opens a field is a text whole, marks and all.
      const std::size_t length = OpensField(text, at) ? row_literal_length(text.substr(at)) : 0;
      if (length > 0) at += length - 1;
      continue;
    }
    for (std::string_view marker : markers)
      if (!marker.empty() && text.compare(at, marker.size(), marker) == 0) return {at, marker.size()};
  }
  return {};
}

bool leaves_literal_open(std::string_view text) {
  for (std::size_t at = text.find('"'); at != std::string_view::npos; at = text.find('"', at + 1)) {
    if (!OpensField(text, at)) continue;
    const std::size_t length = row_literal_length(text.substr(at));
    if (length == 0) return true;
    at += length - 1;
  }
  return false;
}
