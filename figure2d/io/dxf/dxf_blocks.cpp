/*
 * Expands block references by reading the block's entities again for each reference. finish_insert
 * opens a nesting level, dxf_expand_block fills that level's frame from the current group values
 * and reads from the offset that index_blocks stored for the name, and dxf_block_transform carries
 * values out through the open frames. The index is built once, on first need, with names in upper
 * case so that lookups ignore ASCII case.
 */
#include "figure2d/io/dxf/dxf_blocks.h"

#include <cmath>

#include "figure2d/core/engine_utils.h"
#include "figure2d/io/dxf/dxf_pairs.h"
#include "figure2d/io/dxf/dxf_read_state.h"
#include "figure2d/io/dxf/dxf_reader.h"

namespace dxf {
namespace {

constexpr double kPi = 3.141592653589793;

bool is_(std::string_view a, std::string_view b) { return ascii_iequals(a, b); }

std::string upper(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

// Where each block's entities begin (just after its name), in the first
// BLOCKS section; the first definition of a name wins.
void index_blocks(DxfReadState& st) {
  st.blocks_indexed = true;
  PairReader reader(st.data);
  Pair pair;
  bool in_blocks = false;
  while (reader.next(pair)) {
    if (pair.code == 0 && is_(pair.value, "EOF")) return;
    if (!in_blocks) {
      if (pair.code == 0 && is_(pair.value, "SECTION") && reader.next(pair) && pair.code == 2 &&
          is_(pair.value, "BLOCKS"))
        in_blocks = true;
      continue;
    }
    if (pair.code == 0 && is_(pair.value, "ENDSEC")) return;
    if (pair.code != 0 || !is_(pair.value, "BLOCK")) continue;
    while (reader.next(pair)) {
      if (pair.code == 0 && is_(pair.value, "ENDBLK")) break;
      if (pair.code == 2) {
        st.blocks.try_emplace(upper(pair.value), reader.offset());
        break;
      }
    }
  }
}

}  // namespace

// Frames are applied from the innermost block outwards, each result feeding the next. For a point
// the base is taken off, then scale, rotation and offset follow: (1, 0) with base 0, scale 2,
// angle 90 and insert point (10, 0) becomes (10, 2).
void dxf_block_transform(DxfReadState& st, int code, Transform kind) {
  for (int d = st.depth; d >= 1; --d) {
    const BlockFrame& f = st.frames[d];
    switch (kind) {
      case Transform::kPoint: {
        double& x = st.n(code);
        double& y = st.n(code + 10);
        const double dx = (x - f.base_x) * f.sx;
        const double dy = (y - f.base_y) * f.sy;
        x = dx * f.cos - dy * f.sin + f.x;
        y = dx * f.sin + dy * f.cos + f.y;
        break;
      }
      case Transform::kLength: st.n(code) *= std::fabs(f.sx); break;
      case Transform::kAngle: st.n(code) = wrapped_degrees(st.n(code) + f.angle); break;
    }
  }
}

// A dimension has its block placed at groups 12 and 22 without rotation. The depth goes up before
// the expansion because frames are indexed by it, and level 0 has no frame to apply.
void finish_insert(DxfReadState& st, bool dimension) {
  if (dimension) {
    st.n(10) = st.n(12);
    st.n(20) = st.n(22);
    st.n(50) = 0;
  }
  if (st.depth == 0 && st.poly_state == 0 && st.lw_state == 0) advance_group(st);
  if (st.depth >= kBlockDepthLimit || st.budget_exceeded) return;
  ++st.depth;
  dxf_expand_block(st);
  --st.depth;
}

int dxf_expand_block(DxfReadState& st) {
  // Each expansion costs one unit even when the block is unknown, so references alone can use up
  // the budget.
  if (--st.block_budget < 0) {
    st.budget_exceeded = true;
    return 1;
  }
  BlockFrame& f = st.frames[st.depth];
  f.x = st.n(10);
  f.y = st.n(20);
  f.sx = st.n(41);
  f.sy = st.n(42);
  f.angle = wrapped_degrees(st.n(50));
  f.sin = std::sin(f.angle / 180 * kPi);
  f.cos = std::cos(f.angle / 180 * kPi);
  f.base_x = f.base_y = 0;
  if (!st.blocks_indexed) index_blocks(st);
  const auto found = st.blocks.find(upper(st.s(2)));
  if (found == st.blocks.end()) return 1;
  // The stored offset lies after the BLOCK pair, so its value is put back by hand.
  st.set_string(0, "BLOCK");
  PairReader reader(st.data, found->second);
  dxf_read_entities(st, reader);
  return 1;
}

}  // namespace dxf
