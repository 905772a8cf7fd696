/*
 * Groups the elements of a run of slots into dimensions in two passes over one DimSearch.
 * find_linked pairs a line and a text that carry the same non-zero link number and drops the
 * halves left over. find_unlinked then offers unlinked lines, and arcs, on the layers of those
 * pairs to the candidates, which take them as extension lines or end marks. The second pass must
 * follow the first, because it compares against the line ends and layers found there.
 */
#include "figure2d/io/dim/dim_candidates.h"

#include <array>
#include <cmath>

#include "figure2d/core/figure_store.h"

namespace {

// A link is the upper 16 bits of c3, at most 65,535, so it indexes a table of this size without a
// range check.
constexpr int kLinkNumbers = 70000;
constexpr double kPerpendicular = 0.1;  // |cos| above this is not an extension line
// Allows about 26 degrees between the directions of the two extension lines.
constexpr double kSameWay = 0.9;
constexpr double kClose = 2.0;  // model units, strictly less

DimPoint operator-(DimPoint a, DimPoint b) { return {a.x - b.x, a.y - b.y}; }

// Tests each axis by itself: offsets of 1.9 and 1.9 count as close although the distance is about
// 2.7.
bool close(DimPoint a, DimPoint b) { return std::fabs(a.x - b.x) < kClose && std::fabs(a.y - b.y) < kClose; }

// The unsigned cast comes before the shift so that a negative c3 still gives a usable index:
// -65536 gives 65535.
unsigned link_of(const FigureContext* ctx, int slot) { return static_cast<std::uint32_t>(ctx->c3[slot]) >> 16; }

DimPoint line_start(const FigureContext* ctx, int slot) { return {double(ctx->c4[slot]), double(ctx->c5[slot])}; }
DimPoint line_end(const FigureContext* ctx, int slot) { return {double(ctx->c6[slot]), double(ctx->c7[slot])}; }

// First pass: dimension lines and their texts by link number.
void find_linked(const FigureContext* ctx, int start, int end, DimSearch& search,
                 std::array<bool, 256>& dimension_layers) {
  std::vector<int> by_link(kLinkNumbers, -1);
  std::vector<DimCandidate>& all = search.candidates;
  for (int slot = start; slot < end; ++slot) {
    const int code = slot_code(ctx, slot);
    const int kind = code_kind(code);
    const unsigned link = link_of(ctx, slot);
    if (link == 0 || (kind != kKindLine && kind != kKindAnk)) continue;
    // An index is stored rather than a pointer because emplace_back may move the candidates.
    int& index = by_link[link];
    if (index < 0) {
      index = static_cast<int>(all.size());
      all.emplace_back();
    }
    DimCandidate& candidate = all[static_cast<std::size_t>(index)];
    // A later element of the same link replaces the earlier one, which then
    // stays in the figure file rather than being lost.
    int& held = kind == kKindLine ? candidate.line : candidate.text;
    if (held >= 0) search.marks[static_cast<std::size_t>(held)] = 0;
    held = slot;
    search.marks[static_cast<std::size_t>(slot)] = 1;
    if (kind == kKindLine) {
      // A far end equal to its line end means "no extension line yet"; take_extension relies on
      // this.
      candidate.start = candidate.far1 = line_start(ctx, slot);
      candidate.end = candidate.far2 = line_end(ctx, slot);
      candidate.layer = code_layer(code);
    }
  }
  // A line without its text (or the reverse) is no dimension: it stays.
  std::erase_if(all, [&search](const DimCandidate& c) {
    if (c.complete()) return false;
    // Just one of the two slots is set here, as the element that created the candidate filled it.
    search.marks[static_cast<std::size_t>(c.line >= 0 ? c.line : c.text)] = 0;
    return true;
  });
  for (const DimCandidate& c : all) dimension_layers[static_cast<std::size_t>(c.layer)] = true;
}

bool take_extension(DimCandidate& c, DimPoint p1, DimPoint p2) {
  // A segment without length has cosine 1.0 and is turned away here too.
  if (std::fabs(segment_direction_cosine(c.start - c.end, p1 - p2)) > kPerpendicular) return false;
  const bool first_free = c.far1 == c.start;
  const bool second_free = c.far2 == c.end;
  // Both extension lines must leave on the same side. For a line from (0,0) to (100,0), the
  // segment (0,0)-(0,50) sets far1; (100,0)-(100,-50) then gives cosine -1 and is refused.
  if (close(p1, c.start) && first_free && segment_direction_cosine(c.start - p2, c.end - c.far2) > kSameWay) {
    c.far1 = p2;
  } else if (close(p1, c.end) && second_free && segment_direction_cosine(c.end - p2, c.start - c.far1) > kSameWay) {
    c.far2 = p2;
  } else if (close(p2, c.start) && first_free && segment_direction_cosine(c.start - p1, c.end - c.far2) > kSameWay) {
    c.far1 = p1;
  } else if (close(p2, c.end) && second_free && segment_direction_cosine(c.end - p1, c.start - c.far1) > kSameWay) {
    c.far2 = p1;
  } else {
    return false;
  }
  return true;
}

bool take_mark(DimCandidate& c, DimPoint centre, double diameter) {
  if (close(centre, c.start)) c.mark1 = diameter;
  else if (close(centre, c.end)) c.mark2 = diameter;
  else return false;
  return true;
}

// Second pass: extension lines and end marks on the dimension layers.
void find_unlinked(const FigureContext* ctx, int start, int end, DimSearch& search,
                   const std::array<bool, 256>& dimension_layers) {
  for (int slot = start; slot < end; ++slot) {
    const int code = slot_code(ctx, slot);
    const int kind = code_kind(code);
    if (kind == 0 || !dimension_layers[static_cast<std::size_t>(code_layer(code))]) continue;
    const bool extension = kind == kKindLine && link_of(ctx, slot) == 0;
    if (!extension && kind != kKindArc) continue;
    const DimPoint p1 = line_start(ctx, slot);  // for an arc: the low parts of its centre
    const double diameter = 2.0 * static_cast<std::uint32_t>(ctx->c6[slot]);
    // The first candidate that accepts the element keeps it, so candidate order decides between
    // dimensions that share an end point.
    for (DimCandidate& c : search.candidates) {
      const bool taken = extension ? take_extension(c, p1, line_end(ctx, slot)) : take_mark(c, p1, diameter);
      if (taken) {
        search.marks[static_cast<std::size_t>(slot)] = 1;
        break;
      }
    }
  }
}

}  // namespace

double segment_direction_cosine(DimPoint u, DimPoint v) {
  const double lu = std::hypot(u.x, u.y);
  const double lv = std::hypot(v.x, v.y);
  // This 1.0 also lets the same-side test pass while the opposite end has no extension line.
  if (lu < 1e-9 || lv < 1e-9) return 1.0;
  return (u.x * v.x + u.y * v.y) / (lu * lv);
}

DimSearch find_dimensions(const FigureContext* ctx, int start, int end) {
  DimSearch search;
  // Indexed by absolute slot, not relative to start, with room for the end marker's slot.
  search.marks.assign(static_cast<std::size_t>(end) + 1, 0);
  std::array<bool, 256> dimension_layers{};
  find_linked(ctx, start, end, search, dimension_layers);
  find_unlinked(ctx, start, end, search, dimension_layers);
  return search;
}
