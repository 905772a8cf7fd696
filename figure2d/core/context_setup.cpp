/*
 * Turns a zeroed context into a new figure and later takes its heap blocks back. The setup first
 * writes plain values in groups, then allocates the layer stack, attribute ring, names and tail
 * block, and last the element store. Fields that are not assigned rely on the zeroing, and so does
 * the cleanup: a setup that fails halfway calls release_context, which then meets null pointers
 * for the blocks never reached.
 */
#include "figure2d/core/context_setup.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/text/free_swap.h"
#include "figure2d/core/engine_utils.h"
#include "figure2d/core/figure_context.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/core/pen_cache.h"
#include "figure2d/core/mpw_header.h"
#include "platform/window/registered_names.h"

namespace {

constexpr ColorRef kDefaultColors[kColors] = {0xFFFFFF, 0xFF0000, 0x0000FF, 0xFF00FF, 0x00FF00, 0xFFFF00,
                                              0x00FFFF, 0xFFFFFF, 0xC0C0C0, 0x800000, 0x000080, 0x800080,
                                              0x008000, 0x808000, 0x008080, 0x808080};
// Dash patterns in millimetres; positive drawn, negative gap, 0 ends.
constexpr double kDashPatterns[kPenStyles][8] = {
    {0}, {0}, {4, -1, 0}, {1, -1, 0}, {20, -1, 1, -1, 0}, {10, -1, 1, -1, 1, -1, 0}, {10, -1, 1, -1, 1, -1, 1, -1},
    {8, -1, 0}, {12, -1, 0}};
constexpr int kPenStyleTable[kPenStyles] = {5, 0, 1, 2, 3, 4, 4, 1, 1};
// "ＭＳ Ｐ明朝" and "Arial" in code page 932.
constexpr char kKanjiFace[] = "\x82\x6c\x82\x72\x20\x82\x6f\x96\xbe\x92\xa9";
constexpr char kAnkFace[] = "Arial";

void set_device_defaults(FigureContext* ctx) {
  ctx->lock_layer_color = 0xC0C0C0;
  ctx->delete_pen_sw = 1;
  ctx->draw_limit = -1;
  ctx->draw_kanji_mode = ctx->draw_ank_mode = 1;
  // All eight entries are copied, whatever the pattern's length. Row 6 fills all eight and has no
  // closing 0, so code that walks a pattern must also stop after eight entries.
  for (int s = 0; s < kPenStyles; ++s)
    for (int i = 0; i < 8; ++i) ctx->line_style_data[s][i] = kDashPatterns[s][i];
  ctx->current_style = 1;
  ctx->clipboard_format = static_cast<int>(platform::register_name("TOBCAD-MPW"));
  ctx->active_layer = ctx->active_group = 1;
  ctx->active_color = 5;
  ctx->active_style = 1;
  ctx->layer_stack_depth = -1;
}

void set_display_defaults(FigureContext* ctx) {
  ctx->disp_pen_width = 1;
  ctx->disp_mode = 15;
  ctx->disp_line_color = ctx->disp_layer_number = ctx->disp_text_color = ctx->disp_paint_color = -1;
  ctx->disp_bscale = 1.0;
  ctx->dvxmax = ctx->dvymax = 100.0;
  ctx->device_width = ctx->device_height = 100.0;
  ctx->window_width = ctx->window_height = 100.0;
  for (int i = 0; i < kColors; ++i) {
    ctx->default_color[i] = kDefaultColors[i];
    ctx->default_width[i] = 1;
    ctx->pen_color[i] = ctx->default_color[i];
    ctx->pen_width[i] = ctx->default_width[i];
    ctx->print_pen_width[i] = ctx->default_width[i];
    // sizeof counts the terminating zero of the array, so the copied face name is a complete
    // string.
    std::memcpy(ctx->kanji.face[i], kKanjiFace, sizeof kKanjiFace);
    std::memcpy(ctx->ank.face[i], kAnkFace, sizeof kAnkFace);
    ctx->pen_width_mili[i] = 0.1;
    ctx->width_factors[i][0] = ctx->width_factors[i][1] = 1.0;
  }
  for (int s = 0; s < kPenStyles; ++s) ctx->pen_style_table[s] = kPenStyleTable[s];
  for (int l = 0; l < kLayers; ++l) {
    ctx->paint_layer_color[l] = -1;
    ctx->disp_layer[l] = 1;
    ctx->layer_color[l] = -1;
    ctx->layer_style[l] = -1;
  }
  reset_filter(ctx);
}

void set_store_defaults(FigureContext* ctx) {
  ctx->plot_scale = 0.001;
  ctx->dwxmax = ctx->dwymax = 100.0;
  ctx->print_scale = 100.0;
  for (auto& window : ctx->window_memories) {
    // Each window starts as the whole int32 range, lower limits in the first two entries and upper
    // limits in the last two.
    window[0] = window[1] = -2147483648.0;
    window[2] = window[3] = 2147483647.0;
  }
  // Scale 1 with cosine 1 is an unrotated view; zeroed fields would give a scale of 0.
  ctx->view_sx = ctx->view_sy = 1.0;
  ctx->view_cos = 1.0;
  ctx->window_ratio = 0.625;
  ctx->control_text_write = ctx->control_text_read = 1;
  ctx->meta_dpi = 2540.0;
  ctx->dot_interval = 100;
  ctx->meta_type = 1;
  ctx->arc_gdi_limit = 300;
  ctx->end_pixel_sw = ctx->paint_outline_sw = 1;
  ctx->text_orgin_disp_size = 1.0;
  ctx->layer_paint_jun = -1;
  ctx->group_paint_jun = 1;
  ctx->disp_font_box_limit = 6.0;
  ctx->print_real_draw = 1;
  // Points into this same context, so a context copied byte by byte would still refer to the
  // widths of the first one.
  ctx->active_mili_widths = ctx->pen_width_mili;
  ctx->box_kanji = 1;
  ctx->disp_moji_max_size = 8000;
  ctx->crt_dpi = 100.0;
  ctx->arc_snap_angle_deg = 90.0;
  ctx->lock_paint_same_color_sw = 1;
  ctx->zero_arc_sw = 1;
}

void set_exec_path(FigureContext* ctx) {
  std::error_code error;
  // The overload with an error code does not throw; a failed lookup is replaced by "/tmp" below.
  std::string path = std::filesystem::temp_directory_path(error).string();
  if (error) path = "/tmp";
  // The stored folder ends in a slash, so "/tmp" becomes "/tmp/". The empty test must come first,
  // as back() needs at least one character.
  if (path.empty() || path.back() != '/') path += '/';
  copy_sjis_bounded(ctx->exec_path, sizeof ctx->exec_path, path);
}

// Stops at the first block that cannot be had and frees nothing itself; setup_context does that
// for all failures in one place.
bool allocate_owned_blocks(FigureContext* ctx) {
  for (int*& copy : ctx->layer_stack) {
    copy = static_cast<int*>(renew_zeroed(nullptr, kLayers * static_cast<int>(sizeof(int))));
    if (copy == nullptr) return false;
  }
  ctx->active_ring = static_cast<ActiveSet*>(std::malloc(kActiveRingSize * sizeof(ActiveSet)));
  if (ctx->active_ring == nullptr) return false;
  // malloc leaves the ring unset, and a pop on an empty ring still reads an entry. Filling every
  // entry makes such a pop give 1 for all four attributes.
  for (int i = 0; i < kActiveRingSize; ++i) ctx->active_ring[i] = {1, 1, 1, 1};
  for (int l = 0; l < kLayers; ++l) {
    ctx->layer_names[l] = dyn_string_set(nullptr, "", nullptr, 0);
    ctx->layer_group_names[l] = dyn_string_set(nullptr, "", nullptr, 0);
    if (ctx->layer_names[l] == nullptr || ctx->layer_group_names[l] == nullptr) return false;
  }
  ctx->mpp_tail = static_cast<unsigned char*>(renew_zeroed(nullptr, 1028));
  return ctx->mpp_tail != nullptr;
}

}  // namespace

bool setup_context(FigureContext* ctx) {
  set_device_defaults(ctx);
  set_display_defaults(ctx);
  set_store_defaults(ctx);
  header_set_defaults(ctx);
  set_exec_path(ctx);
  // The store is tried only after the other blocks succeeded; either failure takes the same
  // cleanup.
  if (!allocate_owned_blocks(ctx) || !alloc_store(ctx, 3000)) {
    release_context(ctx);
    return false;
  }
  return true;
}

// Also runs on a half-built context, so each free has to cope with null. Storing the returned
// pointer back leaves no field referring to a freed block.
void release_context(FigureContext* ctx) {
  ctx->active_ring = static_cast<ActiveSet*>(safe_free(ctx->active_ring));
  for (int*& copy : ctx->layer_stack) copy = static_cast<int*>(safe_free(copy));
  release_pens(ctx);
  ctx->mpp_tail = static_cast<unsigned char*>(safe_free(ctx->mpp_tail));
  ctx->second_text = free_null(ctx->second_text);
  ctx->last_drawing = free_null(ctx->last_drawing);
  for (int l = 0; l < kLayers; ++l) {
    ctx->layer_names[l] = free_null(ctx->layer_names[l]);
    ctx->layer_group_names[l] = free_null(ctx->layer_group_names[l]);
  }
  free_store(ctx);
}
