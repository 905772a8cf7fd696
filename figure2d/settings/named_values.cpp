/*
 * Lets callers read, write, fill and search settings and store columns as doubles under a text
 * key. An entry point first has resolve_named_value look the key up in kKeys, which leaves the
 * address, view, element count and write permission in the context. Once the index or range has
 * been checked or trimmed against that count, read_element and write_element convert single
 * elements through the view. The resolved fields are shared state that the next lookup overwrites,
 * so the range functions act on whichever name was resolved last and need a successful resolve
 * before them.
 */
#include "figure2d/settings/named_values.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "figure2d/core/engine_utils.h"
#include "figure2d/core/figure_store.h"

namespace {

// Where a key leads: a store column (0..6), a setting at an offset in the
// context, or the dash pattern named by the number after the key.
constexpr int kSetting = 7;
// Targets below kSetting are used directly as an index into kColumns, so both special values have
// to stay above the last column number, 6.
constexpr int kLineStyleData = 8;

// Two keys may lead to the same field: pen_width_mili and pen_width_mili_black share one array,
// line_style_print_switch and real_draw share one switch, so a write under one key shows under the
// other.
struct NamedKey {
  const char* name;
  // Holds a NamedView number, which must agree with the type of the target: 4 reads 32-bit
  // integers and 6 reads doubles, so a wrong number would misread the memory.
  int view;
  // Columns carry 0 here because their length is taken from mat at each lookup.
  int count;
  int target;
  // Bytes from the start of FigureContext, used by kSetting rows alone; the others carry 0.
  std::size_t offset;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// In the order the keys are tried.
constexpr NamedKey kKeys[] = {
    {"c1", 4, 0, 0, 0},
    {"c2", 4, 0, 1, 0},
    {"c3", 4, 0, 2, 0},
    {"c4", 4, 0, 3, 0},
    {"c5", 4, 0, 4, 0},
    {"c6", 4, 0, 5, 0},
    {"c7", 4, 0, 6, 0},
    {"c1l", 7, 0, 0, 0},
    {"c2l", 7, 0, 1, 0},
    {"c3l", 7, 0, 2, 0},
    {"c4l", 7, 0, 3, 0},
    {"c5l", 7, 0, 4, 0},
    {"c6l", 7, 0, 5, 0},
    {"c7l", 7, 0, 6, 0},
    {"c1h", 8, 0, 0, 0},
    {"c2h", 8, 0, 1, 0},
    {"c3h", 8, 0, 2, 0},
    {"c4h", 8, 0, 3, 0},
    {"c5h", 8, 0, 4, 0},
    {"c6h", 8, 0, 5, 0},
    {"c7h", 8, 0, 6, 0},
    {"c1c", 9, 0, 0, 0},
    {"c2c", 9, 0, 1, 0},
    {"c3c", 9, 0, 2, 0},
    {"c4c", 9, 0, 3, 0},
    {"c5c", 9, 0, 4, 0},
    {"c6c", 9, 0, 5, 0},
    {"c7c", 9, 0, 6, 0},
    {"print_pen_color", 4, 16, kSetting, offsetof(FigureContext, print_pen_color)},
    {"pen_color", 4, 16, kSetting, offsetof(FigureContext, pen_color)},
    {"pen_width", 4, 16, kSetting, offsetof(FigureContext, pen_width)},
    {"pen_width_dot_white", 4, 16, kSetting, offsetof(FigureContext, pen_width_dot_white)},
    {"text_back", 4, 16, kSetting, offsetof(FigureContext, kanji.back)},
    {"back_color", 4, 1, kSetting, offsetof(FigureContext, back_color)},
    {"pen_width_mili", 6, 16, kSetting, offsetof(FigureContext, pen_width_mili)},
    {"pen_width_mili_black", 6, 16, kSetting, offsetof(FigureContext, pen_width_mili)},
    {"pen_width_mili_white", 6, 16, kSetting, offsetof(FigureContext, pen_width_mili_white)},
    {"pen_bold", 4, 16, kSetting, offsetof(FigureContext, pen_bold)},
    {"pen_width_sw", 4, 1, kSetting, offsetof(FigureContext, pen_width_sw)},
    {"pen_white_width_sw", 4, 1, kSetting, offsetof(FigureContext, pen_white_width_sw)},
    {"lock_layer_color", 4, 1, kSetting, offsetof(FigureContext, lock_layer_color)},
    {"disp_layer", 4, 256, kSetting, offsetof(FigureContext, disp_layer)},
    {"lock_layer", 4, 256, kSetting, offsetof(FigureContext, lock_layer)},
    {"layer_exist", 4, 256, kSetting, offsetof(FigureContext, layer_exist)},
    {"active_layer", 4, 1, kSetting, offsetof(FigureContext, active_layer)},
    {"active_group", 4, 1, kSetting, offsetof(FigureContext, active_group)},
    {"active_color", 4, 1, kSetting, offsetof(FigureContext, active_color)},
    {"active_style", 4, 1, kSetting, offsetof(FigureContext, active_style)},
    {"disp_mode", 4, 1, kSetting, offsetof(FigureContext, disp_mode)},
    {"disp_pen_width", 4, 1, kSetting, offsetof(FigureContext, disp_pen_width)},
    {"disp_line_color", 4, 1, kSetting, offsetof(FigureContext, disp_line_color)},
    {"disp_layer_number", 4, 1, kSetting, offsetof(FigureContext, disp_layer_number)},
    {"disp_text_color", 4, 1, kSetting, offsetof(FigureContext, disp_text_color)},
    {"disp_paint_color", 4, 1, kSetting, offsetof(FigureContext, disp_paint_color)},
    {"text_res", 4, 16, kSetting, offsetof(FigureContext, kanji.res)},
    {"ank_res", 4, 16, kSetting, offsetof(FigureContext, ank.res)},
    {"by_command", 4, 1, kSetting, offsetof(FigureContext, by_command)},
    {"by_layer", 4, 1, kSetting, offsetof(FigureContext, by_layer)},
    {"by_group", 4, 1, kSetting, offsetof(FigureContext, by_group)},
    {"by_color", 4, 1, kSetting, offsetof(FigureContext, by_color)},
    {"by_style", 4, 1, kSetting, offsetof(FigureContext, by_style)},
    {"by_ura_layer", 4, 1, kSetting, offsetof(FigureContext, by_ura_layer)},
    {"by_lock_layer", 4, 1, kSetting, offsetof(FigureContext, by_lock_layer)},
    {"dwxmin", 6, 1, kSetting, offsetof(FigureContext, dwxmin)},
    {"dwymin", 6, 1, kSetting, offsetof(FigureContext, dwymin)},
    {"dwxmax", 6, 1, kSetting, offsetof(FigureContext, dwxmax)},
    {"dwymax", 6, 1, kSetting, offsetof(FigureContext, dwymax)},
    {"disp_bscale", 6, 1, kSetting, offsetof(FigureContext, disp_bscale)},
    {"dvxmin", 6, 1, kSetting, offsetof(FigureContext, dvxmin)},
    {"dvymin", 6, 1, kSetting, offsetof(FigureContext, dvymin)},
    {"dvxmax", 6, 1, kSetting, offsetof(FigureContext, dvxmax)},
    {"dvymax", 6, 1, kSetting, offsetof(FigureContext, dvymax)},
    {"paint_layer_color", 4, 256, kSetting, offsetof(FigureContext, paint_layer_color)},
    {"default_color", 4, 16, kSetting, offsetof(FigureContext, default_color)},
    {"default_width", 4, 16, kSetting, offsetof(FigureContext, default_width)},
    {"max", 4, 1, kSetting, offsetof(FigureContext, max)},
    {"mau", 4, 1, kSetting, offsetof(FigureContext, mau)},
    {"mat", 4, 1, kSetting, offsetof(FigureContext, mat)},
    {"mem", 6, 513, kSetting, offsetof(FigureContext, mem)},
    {"version", 6, 1, kSetting, offsetof(FigureContext, version)},
    {"plot_scale", 6, 1, kSetting, offsetof(FigureContext, plot_scale)},
    {"gentenx", 6, 1, kSetting, offsetof(FigureContext, gentenx)},
    {"genteny", 6, 1, kSetting, offsetof(FigureContext, genteny)},
    {"print_scale", 6, 1, kSetting, offsetof(FigureContext, print_scale)},
    {"draw_limit", 4, 1, kSetting, offsetof(FigureContext, draw_limit)},
    {"draw_kanji_mode", 4, 1, kSetting, offsetof(FigureContext, draw_kanji_mode)},
    {"draw_ank_mode", 4, 1, kSetting, offsetof(FigureContext, draw_ank_mode)},
    {"marker_paint", 4, 1, kSetting, offsetof(FigureContext, marker_paint)},
    {"line_style_print_switch", 4, 1, kSetting, offsetof(FigureContext, real_draw)},
    {"real_draw", 4, 1, kSetting, offsetof(FigureContext, real_draw)},
    {"line_style_data", 6, 16, kLineStyleData, 0},
    {"control_text_write", 4, 1, kSetting, offsetof(FigureContext, control_text_write)},
    {"control_text_read", 4, 1, kSetting, offsetof(FigureContext, control_text_read)},
    {"paint_mode", 4, 1, kSetting, offsetof(FigureContext, paint_mode)},
    {"paste_tab", 4, 1, kSetting, offsetof(FigureContext, paste_tab)},
    {"edit_flag", 4, 1, kSetting, offsetof(FigureContext, edit_flag)},
    {"meta_dpi", 6, 1, kSetting, offsetof(FigureContext, meta_dpi)},
    {"fill_circle_layer", 4, 256, kSetting, offsetof(FigureContext, fill_circle_layer)},
    {"layer_paint_jun", 4, 1, kSetting, offsetof(FigureContext, layer_paint_jun)},
    {"group_paint_jun", 4, 1, kSetting, offsetof(FigureContext, group_paint_jun)},
    {"disp_font_box_limit", 6, 1, kSetting, offsetof(FigureContext, disp_font_box_limit)},
    {"print_device", 4, 1, kSetting, offsetof(FigureContext, print_device)},
    {"crt_dpi", 6, 1, kSetting, offsetof(FigureContext, crt_dpi)},
    {"text_orgin_disp_sw", 4, 1, kSetting, offsetof(FigureContext, text_orgin_disp_sw)},
    {"text_orgin_disp_size", 6, 1, kSetting, offsetof(FigureContext, text_orgin_disp_size)},
    {"gmxmn_center_sw", 4, 1, kSetting, offsetof(FigureContext, gmxmn_center_sw)},
    {"print_real_draw", 4, 1, kSetting, offsetof(FigureContext, print_real_draw)},
    {"box_kanji", 4, 1, kSetting, offsetof(FigureContext, box_kanji)},
    {"disp_moji_max_size", 4, 1, kSetting, offsetof(FigureContext, disp_moji_max_size)},
    {"lf_height_type", 4, 1, kSetting, offsetof(FigureContext, lf_height_type)},
    {"disp_text_angle_sw", 4, 1, kSetting, offsetof(FigureContext, disp_text_angle_sw)},
    {"ext_pen_sw", 4, 1, kSetting, offsetof(FigureContext, ext_pen_sw)},
    {"ext_pen_endcap", 4, 1, kSetting, offsetof(FigureContext, ext_pen_endcap)},
    {"ext_pen_join", 4, 1, kSetting, offsetof(FigureContext, ext_pen_join)},
    {"link_line_disp_sw", 4, 1, kSetting, offsetof(FigureContext, link_line_disp_sw)},
    {"arc_snap_angle_deg", 6, 1, kSetting, offsetof(FigureContext, arc_snap_angle_deg)},
    {"baketu_mode", 4, 1, kSetting, offsetof(FigureContext, baketu_mode)},
    {"layer_color", 4, 256, kSetting, offsetof(FigureContext, layer_color)},
    {"layer_style", 4, 256, kSetting, offsetof(FigureContext, layer_style)},
    {"meta_type", 4, 1, kSetting, offsetof(FigureContext, meta_type)},
    {"lock_paint_same_color_sw", 4, 1, kSetting, offsetof(FigureContext, lock_paint_same_color_sw)},
    {"image_enable", 4, 1, kSetting, offsetof(FigureContext, image_enable)},
};
#pragma GCC diagnostic pop

// All four fields are replaced together, so a bounds check can't combine the count of one name
// with the address of another.
void set_resolved(FigureContext* ctx, void* place, int view, int count, bool writable) {
  ctx->resolved_place = place;
  ctx->resolved_view = view;
  ctx->resolved_count = count;
  ctx->resolved_writable = writable ? 1 : 0;
}

// strtol's reading of the text after the key: blanks, a sign, digits.
long number_after(const char* text) { return std::strtol(text, nullptr, 10); }

// Casting a NaN or a double outside the int range is undefined in C++, so these cases are settled
// first: NaN gives 0 and large values stop at the int limits. The cast itself cuts toward zero, so
// -2.7 becomes -2.
std::int32_t trunc_to_int(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

// Replaces the bits of mask (shifted by shift) of a word with value.
void put_bits(std::int32_t& word, double value, std::uint32_t mask, int shift) {
  // The value is masked before it is shifted so that it can't spill into neighbouring bits.
  // Writing 5 to the second byte of 0x1234 clears 0xFF00 and gives 0x0534; 300 written to a byte
  // keeps 300 & 0xFF = 44, and -1 becomes 0xFF.
  const std::uint32_t bits = (static_cast<std::uint32_t>(trunc_to_int(value)) & mask) << shift;
  word = static_cast<std::int32_t>((static_cast<std::uint32_t>(word) & ~(mask << shift)) | bits);
}

// Doesn't check i, so callers compare it with resolved_count beforehand. The integer views lose
// nothing on the way out, because a double holds any 32-bit integer exactly.
double read_element(const FigureContext* ctx, int i, bool signed_second_byte) {
  const void* place = ctx->resolved_place;
  switch (ctx->resolved_view) {
    case kViewDouble: return static_cast<const double*>(place)[i];
    case kViewInt: return static_cast<const std::int32_t*>(place)[i];
    case kViewLowByte: return static_cast<const std::int32_t*>(place)[i] & 0xFF;
    case kViewSecondByte: {
      const int byte = (static_cast<const std::int32_t*>(place)[i] >> 8) & 0xFF;
      // The same stored byte has two readings: 0xFF comes out as -1 for xtob_search_array, which
      // sets the flag, and as 255 for the get functions.
      return signed_second_byte ? static_cast<std::int8_t>(byte) : byte;
    }
    // The low 16 bits are taken as a signed number, so a stored 0xFFFF yields -1; the upper half
    // is ignored.
    case kViewLowHalf: return static_cast<std::int16_t>(static_cast<const std::int32_t*>(place)[i] & 0xFFFF);
    default: return 0.0;
  }
}

// The packed views change only their own bits of the word. The low half spans the low byte and the
// second byte, so a write through c1c also changes what c1l and c1h read.
void write_element(FigureContext* ctx, int i, double value) {
  void* place = ctx->resolved_place;
  switch (ctx->resolved_view) {
    case kViewDouble: static_cast<double*>(place)[i] = value; break;
    case kViewInt: static_cast<std::int32_t*>(place)[i] = trunc_to_int(value); break;
    case kViewLowByte: put_bits(static_cast<std::int32_t*>(place)[i], value, 0xFF, 0); break;
    case kViewSecondByte: put_bits(static_cast<std::int32_t*>(place)[i], value, 0xFF, 8); break;
    case kViewLowHalf: put_bits(static_cast<std::int32_t*>(place)[i], value, 0xFFFF, 0); break;
    default: break;
  }
}

// An empty range, last below first, passes whatever its bounds are, since the loops then touch
// nothing. Otherwise both ends must lie within 0..resolved_count - 1.
bool range_inside(const FigureContext* ctx, int first, int last) {
  return last < first || (first >= 0 && last < ctx->resolved_count);
}

}  // namespace

// Tries the rows of kKeys in turn, ignoring case, and stops at the first match. The whole name
// must match, except for line_style_data, where a number follows the key.
int resolve_named_value(FigureContext* ctx, const char* name) {
  // Clearing first means that a failed lookup leaves no address and a count of 0 instead of the
  // previous name's.
  set_resolved(ctx, nullptr, kViewNone, 0, false);
  if (name == nullptr) return 0;
  const std::string_view text(name);
  for (const NamedKey& key : kKeys) {
    if (key.target == kLineStyleData) {
      if (!ascii_istarts_with(text, key.name)) continue;
      // "line_style_data3" selects pattern 3, whose 16 doubles are then indexed 0..15. With no
      // digits after the key strtol yields 0, so the bare key means pattern 0.
      const long style = number_after(name + std::strlen(key.name));
      // The number becomes an array subscript just below, so one outside 0..kPenStyles - 1 has to
      // be refused here.
      if (style < 0 || style >= kPenStyles) return 0;
      set_resolved(ctx, ctx->line_style_data[style], key.view, key.count, true);
      return 1;
    }
    if (!ascii_iequals(text, key.name)) continue;
    if (key.target < kSetting) {
      // Column elements run from 0 to mat, hence the extra one: with mat at 100 the count is 101.
      // The count is a snapshot, so a name has to be resolved again after mat changes.
      set_resolved(ctx, ctx->*kColumns[key.target], key.view, ctx->mat + 1, true);
    } else {
      // These three can be read but not written by name. The length accepted for the columns comes
      // from mat, so overwriting it here could let later calls index past their storage.
      const bool capacity = ascii_iequals(text, "max") || ascii_iequals(text, "mau") || ascii_iequals(text, "mat");
      set_resolved(ctx, reinterpret_cast<char*>(ctx) + key.offset, key.view, key.count, !capacity);
    }
    return 1;
  }
  return 0;
}

// Element first lands in out[0], so out needs room for last - first + 1 doubles: 5..7 fills out[0]
// to out[2]. The bounds are the caller's duty.
void read_view_range(FigureContext* ctx, int first, int last, double* out) {
  for (int i = first; i <= last; ++i) out[i - first] = read_element(ctx, i, false);
}

void write_view_range(FigureContext* ctx, int first, int last, const double* in) {
  for (int i = first; i <= last; ++i) write_element(ctx, i, in[i - first]);
}

void fill_view_range(FigureContext* ctx, int first, int last, double value) {
  for (int i = first; i <= last; ++i) write_element(ctx, i, value);
}

// A stored zero also gives 0.0, so that result alone doesn't tell whether the name or index was
// refused.
double xtob_get_val(FigureContext* ctx, const char* name, int index) {
  if (!resolve_named_value(ctx, name) || index < 0 || index >= ctx->resolved_count) return 0.0;
  return read_element(ctx, index, false);
}

// The view narrows the value on its way in, so reading it back may give another number: 2.9 stored
// in pen_color reads as 2.
int xtob_set_val(FigureContext* ctx, const char* name, int index, double value) {
  if (!resolve_named_value(ctx, name) || !ctx->resolved_writable) return 0;
  if (index < 0 || index >= ctx->resolved_count) return 0;
  write_element(ctx, index, value);
  return 1;
}

int xtob_get_array(FigureContext* ctx, const char* name, double* out, int first, int last) {
  if (!resolve_named_value(ctx, name) || !range_inside(ctx, first, last)) return 0;
  // A null buffer passes only with an empty range, where it isn't used.
  if (last >= first && out == nullptr) return 0;
  read_view_range(ctx, first, last, out);
  return 1;
}

int xtob_set_array(FigureContext* ctx, const char* name, const double* in, int first, int last) {
  if (!resolve_named_value(ctx, name) || !ctx->resolved_writable || !range_inside(ctx, first, last)) return 0;
  if (last >= first && in == nullptr) return 0;
  write_view_range(ctx, first, last, in);
  return 1;
}

int xtob_init_array(FigureContext* ctx, const char* name, double value, int first, int last) {
  if (!resolve_named_value(ctx, name) || !ctx->resolved_writable || !range_inside(ctx, first, last)) return 0;
  fill_view_range(ctx, first, last, value);
  return 1;
}

// Trims a range that leaves the setting, where the array functions refuse it.
int xtob_search_array(FigureContext* ctx, const char* name, double value, int first, int last) {
  set_guards(ctx);
  if (!resolve_named_value(ctx, name)) return -1;
  if (first < 0) first = 0;
  // A negative first is already 0 here. With 10 elements, 4..2 and 4..50 both search 4..9, and
  // -5..-1 searches 0..9. A first past the end leaves the loop nothing to visit, so the result is
  // -1.
  if (last < first || last >= ctx->resolved_count) last = ctx->resolved_count - 1;
  // The comparison is exact: an integer view can't match 1.5, and NaN matches nothing.
  for (int i = first; i <= last; ++i)
    if (read_element(ctx, i, true) == value) return i;
  return -1;
}
