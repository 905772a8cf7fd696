#pragma once
// The rest of an "atr", "pose2", "pose3", "stage2" or "stage3" line holds
// its rows one after another, each ended by one of four markers. A line may
// hold hundreds of thousands of rows, so the markers are looked for in one
// pass over the line, never once per marker and row. A quoted literal that
// opens a field (xview/document/row_fields.h) is passed over whole; a quote
// inside a field pairs with the next quote as the field reader pairs them,
// and hides no marker.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

using EntryMarkers = std::array<std::string_view, 4>;

struct MarkerHit {
  std::size_t at = std::string_view::npos;  // npos: no marker
  std::size_t length = 0;
};

// The first place outside literals where any of the markers begins.
MarkerHit find_first_marker(std::string_view text, const EntryMarkers& markers);

// Whether a literal opens a field of the text and does not close in it: a
// quote written after the text on its line would close it, and the markers
// between would end no row.
bool leaves_literal_open(std::string_view text);

// Visits each piece of the text cut at the markers, as a terminated copy,
// skipping empty ones.
template <typename Visit>
void for_each_marked_entry(std::string_view text, const EntryMarkers& markers, Visit visit) {
  std::string copy;
  while (!text.empty()) {
    const MarkerHit hit = find_first_marker(text, markers);
    // A writer puts its separator after each marker: the piece starts past it.
    std::string_view piece = text.substr(0, hit.at);
    while (!piece.empty() && (piece.front() == '\t' || piece.front() == ',')) piece.remove_prefix(1);
    if (!piece.empty()) {
      copy.assign(piece);
      visit(copy.c_str());
    }
    if (hit.at == std::string_view::npos) break;
    text.remove_prefix(hit.at + hit.length);
  }
}
