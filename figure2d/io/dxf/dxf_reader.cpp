/*
 * Turns the sections of an ASCII DXF file into elements of the figure store. dxf_read derives work
 * budgets from the file size; dxf_read_budget checks the file, loads the maps and walks the
 * sections. HEADER sets scale and origin, TABLES fills layers and text styles, and ENTITIES makes
 * the elements and ends the walk. An entity's groups are collected in DxfReadState, and most of
 * the building waits for the next 0 group, when end_entity works from the collected values. Layer,
 * colour and style live in the context, so resolve_attributes has to run before an element is
 * built.
 */
#include "figure2d/io/dxf/dxf_reader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "figure2d/core/engine_utils.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/core/mpw_header.h"
#include "figure2d/geometry/extents.h"
#include "figure2d/io/dxf/dxf_blocks.h"
#include "figure2d/io/dxf/dxf_numbers.h"
#include "figure2d/io/dxf/dxf_pairs.h"
#include "figure2d/io/dxf/dxf_read_state.h"
#include "figure2d/io/dxf/dxf_reader.h"
#include "figure2d/io/dxf/dxf_shapes.h"
#include "figure2d/io/dxf/dxf_texts.h"
#include "platform/files.h"
#include "platform/path_map.h"

namespace dxf {
namespace {

// Fallback entry for a table record without a name and for new names that find no free entry.
constexpr int kNoLayer = 200;
// Far beyond any drawing; a larger file is refused rather than read.
constexpr std::uint64_t kDxfFileMax = std::uint64_t{1} << 30;
constexpr int kGroupLimit = 32000;

bool is_(std::string_view a, std::string_view b) { return ascii_iequals(a, b); }

// Names whose attributes end_entity does not settle, the POLYLINE header excepted: a VERTEX keeps
// its header's, while LWPOLYLINE and SPLINE get theirs in lw_vertex_step.
bool is_polyline_part(std::string_view name) {
  return is_(name, "POLYLINE") || is_(name, "VERTEX") || is_(name, "LWPOLYLINE") || is_(name, "SPLINE");
}

// A colour number of the file that the 256-entry colour map holds.
bool in_color_map(int color) { return color >= 0 && color < kReadColors; }

// Converting a double outside the int range is undefined, so the value is clamped first. The
// negated comparison also catches NaN, which gives 0.
int truncated(double value) {
  if (!(value > -2147483648.0)) return value != value ? 0 : INT32_MIN;
  if (value >= 2147483647.0) return INT32_MAX;
  return static_cast<int>(value);
}

// The path is a stored one (Windows separators, CP932), mapped as the
// other figure readers map theirs.
bool read_file(const char* path, std::string& bytes) {
  const auto host = platform::find_path(path);
  std::optional<std::string> read = host ? platform::read_file(*host, kDxfFileMax) : std::nullopt;
  if (!read) return false;
  bytes = std::move(*read);
  return true;
}

// A DXF file begins (after comments) with "0" "SECTION".
bool looks_like_dxf(std::string_view data) {
  PairReader reader(data);
  Pair pair;
  while (reader.next(pair)) {
    if (pair.code == 999) continue;
    return pair.code == 0 && is_(pair.value, "SECTION");
  }
  return false;
}

bool is_section_start(const Pair& p) { return p.code == 0 && is_(p.value, "SECTION"); }
bool is_section_end(const Pair& p) { return p.code == 0 && is_(p.value, "ENDSEC"); }

// The next pair of a section; false at its end, with pending set when the
// pair that ended it begins the next section.
bool next_in_section(PairReader& reader, Pair& pair, bool& pending) {
  if (!reader.next(pair) || is_section_end(pair)) return false;
  pending = is_section_start(pair);
  return !pending;
}

// Reads the limits; true when a section pair is pending in `pair`.
bool read_header(DxfReadState& st, PairReader& reader, Pair& pair) {
  FigureContext* ctx = st.ctx;
  int selected = -1;  // 0 $LIMMIN, 2 $LIMMAX
  bool pending = false;
  while (next_in_section(reader, pair, pending)) {
    if (pair.code == 9) selected = is_(pair.value, "$LIMMIN") ? 0 : is_(pair.value, "$LIMMAX") ? 2 : -1;
    else if (selected >= 0 && pair.code == 10) st.limits[selected] = parse_double(pair.value);
    else if (selected >= 0 && pair.code == 20) st.limits[selected + 1] = parse_double(pair.value);
  }
  double* l = st.limits;
  if (l[0] > l[2]) std::swap(l[0], l[2]);
  if (l[1] > l[3]) std::swap(l[1], l[3]);
  // The longer side has to fit an int in model units. At a scale of 0.001 a side of 3,000,000
  // gives about 0.0014, so the scale grows once, to 0.01. The scale must be above 0 on entry, or
  // multiplying by 10 would never end the loop.
  const double m = std::max(l[2] - l[0], l[3] - l[1]);
  // Limits too far apart for a double leave the scale alone.
  while (std::isfinite(m) && m / 2147483647.0 > ctx->plot_scale) ctx->plot_scale *= 10;
  // Halves first, so that the centre of far-apart limits stays finite.
  ctx->gentenx = -(l[0] * 0.5 + l[2] * 0.5) / ctx->plot_scale;
  // The sign differs from gentenx because y is flipped in the model. Limits 0,0 to 420,297 at
  // scale 0.001 give offsets -210000 and 148500, which put their centre at model 0,0.
  ctx->genteny = (l[1] / 2 + l[3] / 2) / ctx->plot_scale;
  return pending;
}

// One table record while its groups arrive; -1 in style or color means that no usable value was
// given.
struct TableRecord {
  std::string type, name;
  bool has_name = false;
  int style = -1, color = -1, flags = 0;
};

// A layer colour of the table: a negative one marks a layer switched off
// and keeps its colour; numbers the map lacks count as none.
int table_color(const DxfReadState& st, int value) {
  // INT32_MIN has no positive counterpart, so it stays negative and then fails the map test.
  if (value < 0 && value > INT32_MIN) value = -value;
  return in_color_map(value) ? st.maps.color[value] : -1;
}

// Stores the collected record once the next 0 group or the section's end shows it to be complete.
// The reset at the end keeps its values from leaking into the next record.
void end_record(DxfReadState& st, TableRecord& r) {
  if (is_(r.type, "LAYER")) {
    LayerEntry& layer = st.layers[dxf_layer_number(st, r.name, r.has_name)];
    layer.style = r.style >= 0 ? r.style : 1;
    layer.color = r.color >= 0 ? r.color : 1;
  } else if (is_(r.type, "STYLE") && r.has_name && st.styles.size() < kStyleEntries) {
    // Bit 4 of the style flags marks vertical text.
    st.styles.push_back({r.name, (r.flags & 4) != 0 ? 1 : 0});
  }
  r = TableRecord{};
}

bool read_tables(DxfReadState& st, PairReader& reader, Pair& pair) {
  TableRecord record;
  bool pending = false;
  while (next_in_section(reader, pair, pending)) {
    switch (pair.code) {
      case 0: {
        end_record(st, record);
        record.type.assign(pair.value);
        break;
      }
      case 2:
        record.name.assign(pair.value);
        record.has_name = true;
        break;
      case 6: record.style = dxf_line_style_of(st.maps, pair.value); break;
      case 62: record.color = table_color(st, parse_int(pair.value)); break;
      case 70: record.flags = parse_int(pair.value); break;
      default: break;
    }
  }
  end_record(st, record);
  return pending;
}

// Sets the defaults of the entity that is starting. Numbers and strings persist from entity to
// entity, so a group the file leaves out would otherwise keep the value of an earlier one.
void reset_for(DxfReadState& st, std::string_view entity) {
  double* n = st.numbers;
  if (is_(entity, "TEXT") || is_(entity, "ATTRIB")) {
    st.clear_string(7);
    n[72] = n[73] = 0;
    n[40] = n[41] = 1;
    n[50] = n[51] = 0;
  } else if (is_(entity, "MTEXT")) {
    st.clear_string(7);
    n[10] = n[20] = n[30] = 0;
    n[11] = 1;
    n[21] = n[31] = 0;
    n[12] = 0;
    n[22] = 1;
    n[32] = 0;
    n[40] = n[41] = 1;
    n[71] = n[72] = 0;
  } else if (is_(entity, "POLYLINE")) {
    st.poly_state = 1;
    n[70] = 0;
    st.pending_bulge = n[42] = 0;
  } else if (is_(entity, "LWPOLYLINE") || is_(entity, "SPLINE")) {
    // State 1 means that no vertex has begun; the first 10 group moves it on in lw_vertex_step.
    st.lw_state = 1;
    n[70] = 0;
    st.pending_bulge = n[42] = 0;
  } else if (is_(entity, "INSERT")) {
    n[10] = n[20] = 0;
    n[41] = n[42] = 1;
    n[50] = 0;
  } else if (is_(entity, "DIMENSION")) {
    // Clears the points 10 to 14 with their y at 20 to 24 and z at 30 to 34.
    for (int c = 10; c <= 14; ++c) n[c] = n[c + 10] = n[c + 20] = 0;
    n[41] = n[42] = 1;
    n[50] = 0;
  } else if (is_(entity, "3DFACE")) {
    n[70] = 0;
  }
}

void end_entity(DxfReadState& st, std::string_view starting) {
  // Still the name of the entity that just ended: dxf_take_group stores the new name only after
  // this function returns.
  const std::string finished = st.s(0);
  // A POLYLINE header's attributes serve its segments; vertices keep them.
  if (st.string_set[8] && (!is_polyline_part(finished) || is_(finished, "POLYLINE"))) resolve_attributes(st);
  st.clear_string(8);
  // -1 means "not given", which makes resolve_attributes fall back to the layer. The reset comes
  // after the attributes are resolved and before the groups of the next entity arrive.
  st.n(6) = st.n(62) = -1;
  finish_shape(st, finished);
  // Must follow finish_shape, which adds the last vertex and keeps its bulge for the closing
  // segment.
  begin_polyline_end(st, starting);
  if (is_(finished, "INSERT")) finish_insert(st, false);
  else if (is_(finished, "DIMENSION")) finish_insert(st, true);
  else if (is_(finished, "BLOCK") && st.depth >= 1) {
    // While a block is being expanded, the 10/20 point of its BLOCK record is the base point of
    // the current frame.
    st.frames[st.depth].base_x = st.n(10);
    st.frames[st.depth].base_y = st.n(20);
  } else if (is_(finished, "TEXT") || is_(finished, "ATTRIB")) finish_text(st);
  else if (is_(finished, "MTEXT")) finish_mtext(st);
  reset_for(st, starting);
}

}  // namespace

// Finds the entry of a layer name, ignoring case, or claims one for a new name. A name that starts
// with a number from 1 to 200 takes that entry, so "12" gets 12. Others, "0" included, take the
// highest unnamed entry from 200 down to 101.
int dxf_layer_number(DxfReadState& st, std::string_view name, bool has_name) {
  if (!has_name) return kNoLayer;
  for (int i = 0; i < kLayerEntries; ++i) {
    if (st.layers[i].named && is_(st.layers[i].name, name)) return i;
  }
  const int number = parse_int(name);
  int chosen = -1;
  if (number >= 1 && number <= 200) chosen = number;
  for (int i = 200; chosen < 0 && i >= 101; --i) {
    if (!st.layers[i].named) chosen = i;
  }
  if (chosen < 0) return kNoLayer;
  st.layers[chosen].name.assign(name);
  st.layers[chosen].named = true;
  return chosen;
}

void advance_group(DxfReadState& st) {
  FigureContext* ctx = st.ctx;
  if (++ctx->active_group > kGroupLimit) ctx->active_group = 1;
}

// Sets the context's colour and style, and at depth 0 its layer, for the elements built next.
// Values given by the entity win over those of its layer entry.
void resolve_attributes(DxfReadState& st) {
  FigureContext* ctx = st.ctx;
  const int layer = dxf_layer_number(st, st.s(8), true);
  const int style = st.n(6) != -1 ? truncated(st.n(6)) : st.layers[layer].style;
  // Colours outside the map (256 "by layer", negative numbers) take the layer's.
  const int number = truncated(st.n(62));
  const int color = in_color_map(number) ? st.maps.color[number] : st.layers[layer].color;
  // A change of attributes at the top level starts a new group. Inside a block the layer and group
  // stay as they were, so the parts of one reference are not split up.
  if (st.depth == 0 && (layer != ctx->active_layer || color != ctx->active_color || style != ctx->active_style))
    advance_group(st);
  if (st.depth == 0) ctx->active_layer = layer;
  ctx->active_color = color;
  ctx->active_style = style;
}

// Divides by the scale, adds the origin offset and flips y, which grows upward in the drawing and
// downward in the model.
void to_model(const DxfReadState& st, double x, double y, Point& out) {
  out.x = x / st.ctx->plot_scale + st.ctx->gentenx;
  out.y = -y / st.ctx->plot_scale + st.ctx->genteny;
}

// Takes x from number code and y from code + 10, the DXF pairing of coordinates.
Point model_point(DxfReadState& st, int code) {
  Point p;
  to_model(st, st.n(code), st.n(code + 10), p);
  return p;
}

// Handles what a group triggers first and stores its value second. The order matters for 0 and 10:
// both complete something earlier whose name or coordinates the new value overwrites. Codes below
// 10 are kept as text, 10 to 239 as numbers, and the rest are ignored.
void dxf_take_group(DxfReadState& st, const Pair& pair) {
  const int code = pair.code;
  if (code == 0) {
    end_entity(st, pair.value);
  } else if (code == 6) {
    st.n(6) = dxf_line_style_of(st.maps, pair.value);
  } else if (code == 10 && st.lw_state != 0) {
    // A further 10 group shows that the previous vertex is complete, so it is used before its
    // numbers are replaced.
    lw_vertex_step(st);
  }
  if (code >= 0 && code < kStringSlots) st.set_string(code, pair.value);
  else if (code >= 10 && code < kNumberSlots) st.n(code) = parse_double(pair.value);
}

void dxf_read_entities(DxfReadState& st, PairReader& reader) {
  Pair pair;
  while (!st.budget_exceeded && reader.next(pair)) {
    // Only pairs read inside a block count against the block budget; the slot budget holds at any
    // depth.
    if ((st.depth >= 1 && --st.block_budget < 0) || st.ctx->end_index - st.start_slot > st.slot_budget) {
      st.budget_exceeded = true;
      return;
    }
    const bool section_end = is_section_end(pair);
    const bool block_end = st.depth >= 1 && pair.code == 0 && is_(pair.value, "ENDBLK");
    // The closing pair is taken as well, because its 0 group is what finishes the last entity.
    dxf_take_group(st, pair);
    if (section_end || block_end) return;
  }
}

}  // namespace dxf

using dxf::Pair;
using dxf::PairReader;
using dxf::DxfReadState;

// Same mapping as dxf::to_model, for callers that have only the context; the two must change
// together.
void dxf_to_model(const FigureContext* ctx, double x, double y, double* mx, double* my) {
  *mx = x / ctx->plot_scale + ctx->gentenx;
  *my = -y / ctx->plot_scale + ctx->genteny;
}

int dxf_read_budget(FigureContext* ctx, const char* path, int start, long long block_budget, long long slot_budget) {
  if (ctx == nullptr || path == nullptr) return 0;
  std::string bytes;
  if (!dxf::read_file(path, bytes)) return 0;
  if (!dxf::looks_like_dxf(bytes)) return 0;
  if (start < 0) start = 0;
  if (!slot_in_store(ctx, start)) return 0;
  auto st = std::make_unique<DxfReadState>();
  st->ctx = ctx;
  // Only a view: bytes has to stay alive and unchanged for the whole read.
  st->data = bytes;
  st->block_budget = block_budget;
  st->start_slot = start;
  st->slot_budget = slot_budget;
  // Noted before elements are added, so that a refused read can return the store to this size.
  const int capacity = ctx->max;
  dxf::set_builtin_read_maps(st->maps);
  const std::string mapping = dxf::mapping_file_path(ctx);
  if (!mapping.empty()) {
    const dxf::MappingFile file(mapping);
    dxf::dxf_load_atodline(file, st->maps);
    dxf::dxf_load_atodcolor(file, st->maps);
  }
  // No entity has given a colour or line type yet.
  st->n(6) = st->n(62) = -1;
  st->position = start;
  if (start == 0) {
    header_set_defaults(ctx);
    header_to_context(ctx);
  }
  ctx->c1[start] = kEndMarker;
  // The scale is a divisor in to_model and has to be positive for the loop in read_header, so this
  // comes before any section is read.
  if (ctx->plot_scale <= 0) ctx->plot_scale = 0.001;
  if (ctx->print_scale <= 0) ctx->print_scale = 100;
  ctx->active_group = 1;

  PairReader reader(st->data);
  Pair pair;
  bool pending = false;
  while (pending || reader.next(pair)) {
    pending = false;
    if (pair.code == 0 && dxf::is_(pair.value, "EOF")) break;
    if (!dxf::is_section_start(pair)) continue;
    if (!reader.next(pair)) break;
    if (pair.code != 2) {
      // The pair after SECTION is not a section name, so it is looked at again: it may itself be
      // EOF or another SECTION.
      pending = true;
      continue;
    }
    if (dxf::is_(pair.value, "HEADER")) {
      pending = dxf::read_header(*st, reader, pair);
    } else if (dxf::is_(pair.value, "TABLES")) {
      pending = dxf::read_tables(*st, reader, pair);
    } else if (dxf::is_(pair.value, "ENTITIES")) {
      st->poly_state = st->lw_state = st->closed = 0;
      st->set_string(0, "");
      st->set_string(2, "");
      dxf::dxf_read_entities(*st, reader);
      // Later sections are not read, so header and tables count only when they come before the
      // entities.
      break;
    }
  }
  // The slot count is tested again because the last pair of the section can add elements after the
  // loop's own test.
  if (st->budget_exceeded || ctx->end_index - start > slot_budget) {
    ctx->c1[start] = kEndMarker;
    ctx->end_index = start;
    resize_store(ctx, capacity);
    return 0;
  }
  // An appended drawing leaves the window and file header as they are; only a read from slot 0
  // fits them to the figure.
  if (start != 0) return 1;
  double box[4];
  figure_extents(ctx, 0, &box[0], &box[1], &box[2], &box[3], 0);
  ctx->dwxmin = box[0];
  ctx->dwymin = box[1];
  ctx->dwxmax = box[2];
  ctx->dwymax = box[3];
  ctx->frame_values[0] = box[0];
  ctx->frame_values[1] = box[1];
  header_from_context(ctx);
  return 1;
}

int dxf_read(FigureContext* ctx, const char* path, int start) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path != nullptr ? path : "", error);
  // The cap of 2^40 bytes keeps the products below well inside long long. If the size cannot be
  // had, the floors alone apply. A file of 1,000,000 bytes gets 9,000,000 block pairs and
  // 65,000,000 slots.
  const long long bytes = error ? 0 : static_cast<long long>(std::min<std::uintmax_t>(size, 1ULL << 40));
  return dxf_read_budget(ctx, path, start, dxf::kBlockBudgetFloor + dxf::kBlockBudgetPerByte * bytes,
                         dxf::kSlotBudgetFloor + dxf::kSlotBudgetPerByte * bytes);
}
