#pragma once
// One figure of the engine: settings, layer tables, names, caches,
// file-name parts and the element columns. It lives in a movable memory
// block (platform/memory_blocks.h), so it is a plain record: every byte is
// valid zeroed, and it owns heap blocks only through plain pointers that
// closing releases.

#include <cstdint>

using ColorRef = std::uint32_t;  // 0x00BBGGRR

namespace platform {
struct GdiObjectTag;  // a pen handle of the device layer, kept in the pen cache
}

constexpr int kPenRows = 48;
constexpr int kPenStyles = 9;
constexpr int kLayers = 256;
constexpr int kColors = 16;
// A font slot's face name with its terminator; also the most that the face
// getters write.
constexpr int kFaceBytes = 32;
constexpr int kLayerStackDepth = 10;
constexpr int kActiveRingSize = 16;
constexpr int kHeaderValues = 512;
constexpr std::uint32_t kContextSignature = 0x4B4F4647;  // "KOFG"

struct FontSlots {
  void* link[kColors];
  int kind[kColors];
  int res[kColors];   // text_res / ank_res
  int back[kColors];  // text_back / ank_back
  char face[kColors][kFaceBytes];
};

struct ActiveSet {
  int layer, group, color, style;
};

struct FigureContext {
  std::uint32_t signature;  // set by riru_open; closing refuses blocks without it

  // Device and pens
  platform::GdiObjectTag* pens[kPenRows][kPenStyles];
  int real_draw;
  ColorRef lock_layer_color;
  int kind_pass[256];
  int delete_pen_sw;
  void* linked_font;
  ColorRef back_color;
  int dot_count, stroke_count;
  int draw_limit;
  int draw_kanji_mode, draw_ank_mode;
  int print_device;
  double device_dpi;
  double last_end_point[2];

  // Line styles
  double line_style_data[kPenStyles][16];
  double dash_offset;
  int dash_index;
  int current_style;

  // Clipboard, active attributes, layer stack
  int clipboard_format;
  int active_layer, active_group, active_color, active_style;
  ActiveSet saved_active;
  int* layer_stack[kLayerStackDepth];
  int layer_stack_depth;
  double mpp_unit;
  int end_index;

  // Display
  int disp_pen_width;
  int draw_first_slot;
  int disp_mode;
  int disp_line_color, disp_layer_number, disp_text_color, disp_paint_color;
  double disp_bscale, saved_bscale;
  double disp_offset[2];
  double dvxmin, dvymin, dvxmax, dvymax;
  double device_width, device_height;
  double window_width, window_height;

  // Per-colour tables and font slots
  ColorRef default_color[kColors];
  int default_width[kColors];
  ColorRef print_pen_color[kColors];
  ColorRef pen_color[kColors];
  int pen_width[kColors];
  FontSlots kanji;
  FontSlots ank;
  int pen_style_table[kPenStyles];

  // Layers
  int layer_exist[kLayers];
  int paint_layer_color[kLayers];
  int disp_layer[kLayers];
  int lock_layer[kLayers];
  int fill_circle_layer[kLayers];
  char* layer_names[kLayers];
  int layer_color[kLayers];
  int layer_style[kLayers];
  char* layer_group_names[kLayers];

  // Selection filter
  int search_start;
  int by_ura_layer, by_lock_layer, by_command, by_layer, by_group, by_color, by_style;
  int select_all;

  // Store and header
  void* resolved_place;
  int resolved_view;
  int resolved_count;     // elements the resolved setting holds
  int resolved_writable;  // 0 for the capacity values, which only the store sets
  int max, mau, mat;
  double mem[kHeaderValues + 1];
  double version, plot_scale, gentenx, genteny;
  double kept_groups[3][10];
  double frame_values[6];
  double dwxmin, dwymin, dwxmax, dwymax;
  double print_scale;
  double print_values[2];
  double window_memories[9][4];  // xmin, ymin, xmax, ymax
  char creator_text[256];
  std::int32_t *c1, *c2, *c3, *c4, *c5, *c6, *c7;

  // File names
  char exec_path[512];
  char open_path[512];
  char open_drive[256];
  char open_dir[512];
  char open_name[128];
  char open_ext[128];
  unsigned char* mpp_tail;  // 1,028 bytes
  char* second_text;

  // View transform
  double view_cx, view_cy, view_sx, view_sy, view_angle, view_sin, view_cos;

  // Further settings and work fields
  int poly_stop_slot, poly_stop_code;
  int prev_rop;
  int pen_row_color[kPenRows], pen_row_width[kPenRows], pen_row_style[kPenRows];
  int last_pen_row;
  int paint_mode, paste_tab, edit_flag;
  double window_ratio;
  int marker_paint, control_text_write, pen_width_sw;
  double pen_width_mili[kColors];
  int pen_bold[kColors];
  double meta_dpi;
  int dot_interval, meta_type, arc_polyline_sw, arc_gdi_limit;
  int settings_found, forced_polyline_arcs, control_text_read, end_pixel_sw, paint_outline_sw;
  int text_orgin_disp_sw;
  double text_orgin_disp_size;
  int gmxmn_center_sw, arc_fill_value, layer_paint_jun, group_paint_jun;
  double kept_values[7];
  double disp_font_box_limit;
  int print_real_draw, white_pen_mode;
  int print_pen_width[kColors];
  int pen_width_dot_white[kColors];
  double* active_mili_widths;  // points at pen_width_mili or pen_width_mili_white
  double pen_width_mili_white[kColors];
  int pen_white_width_sw, box_kanji, disp_moji_max_size, lf_height_type;
  double crt_dpi;
  int disp_text_angle_sw, ext_pen_sw, ext_pen_endcap, ext_pen_join, link_line_disp_sw;
  double arc_snap_angle_deg;
  ActiveSet* active_ring;  // kActiveRingSize sets
  int active_ring_next, active_ring_oldest;
  int baketu_mode, lock_paint_same_color_sw, image_enable, zero_arc_sw;
  double width_factors[kColors][2];
  char last_folder_name[256];
  char* last_drawing;  // bytes of the last-drawing control text, or null
};

// The seven columns in order, for code that treats them alike:
// ctx->*kColumns[i].
inline constexpr std::int32_t* FigureContext::* kColumns[7] = {
    &FigureContext::c1, &FigureContext::c2, &FigureContext::c3, &FigureContext::c4,
    &FigureContext::c5, &FigureContext::c6, &FigureContext::c7};
