#pragma once
// Text elements in the store: writing a text (kind 5 single-byte, kind 6
// double-byte), replacing its characters, and reading its parameters and
// font slot back.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

// The parameters of a text element as stored.
struct TextParams {
  int kind, layer, group, color, style;
  double x, y;
  int count;  // characters
  double w, h, s, angle, slant;
  int code;      // base-point code 0..15
  int vertical;  // 1 = vertical writing
};

constexpr int kTextLimit = 1024;      // bytes of a text, exclusive
constexpr int kTextSlotsLimit = 501;  // character slots, exclusive

// The slant in degrees brought into 0..80 or 280..360.
KOBUFIG_API double clamp_slant(double slant);
// True and the parameters for a kind 5 or 6 head at index.
KOBUFIG_API bool read_text_params(const FigureContext* ctx, int index, TextParams* out);
// The font slot of a text element: its kind, res switch and face name (each
// may be null). 1 for a text element, else 0.
KOBUFIG_API int font_slot_info(const FigureContext* ctx, int index, int* font_kind, int* res, const char** face);
// The slot (0..15) of a colour number; others use slot 5.
KOBUFIG_API int font_slot_of(int color);

KOBUFIG_API int write_text_element(FigureContext* ctx, int slot, int kind, int layer, int group, int color, int style,
                                   double x, double y, double w, double h, double s, double angle, double slant,
                                   int code, const char* text, int vertical);
KOBUFIG_API int place_text(FigureContext* ctx, int start, const char* text, double x, double y, double w, double h,
                           double s, double angle, double slant, double code, int vertical);
KOBUFIG_C int xtob_moji_set(FigureContext* ctx, int start, const char* text, double x, double y, double flags,
                            double w, double h, double s, double angle, double slant);
KOBUFIG_C int xtob_moji_change(FigureContext* ctx, int index, const char* text, int mode);
