#include "xview/document/marker_split.h"

MarkerHit find_first_marker(std::string_view text, const EntryMarkers& markers) {
  std::string firsts;
  for (std::string_view marker : markers)
    if (!marker.empty() && firsts.find(marker.front()) == std::string::npos) firsts += marker.front();
  for (std::size_t at = text.find_first_of(firsts); at != std::string_view::npos;
       at = text.find_first_of(firsts, at + 1)) {
    for (std::string_view marker : markers)
      if (!marker.empty() && text.compare(at, marker.size(), marker) == 0) return {at, marker.size()};
  }
  return {};
}
