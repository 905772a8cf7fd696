#pragma once
// Settings reached by command word or string: the named commands, the
// face names and kinds of the 32 font slots, the figure's file name and
// program folder, the display scale of a drawing pass and pen widths.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"
#include "platform/dc/dc.h"

enum FontKind : int { kWindowsFont = 0, kAnkStrokeFont = 1, kKanjiStrokeFont = 2 };

// Runs a named command (case ignored); -1.0 for an unknown one.
KOBUFIG_C double xtob_function(FigureContext* ctx, const char* command, double value, void* pointer);
// Derives the kind and stroke-font link of all 32 font slots ("SetFontType").
KOBUFIG_API void derive_font_kinds(FigureContext* ctx);
KOBUFIG_API int push_layer_visibility(FigureContext* ctx);
KOBUFIG_API int pop_layer_visibility(FigureContext* ctx);

// Kind words "text"/"kanji" (kanji slots) or "ank"; 0 for an unknown word
// or a slot outside 0..15. The getters write at most kFaceBytes.
KOBUFIG_C int xtob_get_string(FigureContext* ctx, const char* kind, int slot, char* buffer);
KOBUFIG_C int xtob_set_string(FigureContext* ctx, const char* kind, int slot, const char* face);
KOBUFIG_C int xtob_get_font(FigureContext* ctx, int index, char* buffer);
KOBUFIG_C int xtob_get_text_font(FigureContext* ctx, int slot, char* buffer);
KOBUFIG_C int xtob_set_text_font(FigureContext* ctx, int slot, const char* face);

// "Create" prepares the device and saves the display scale, "Back" restores
// it; 0 done, -1 for another word.
KOBUFIG_C int xtob_disp_bscale(FigureContext* ctx, platform::Dc* dc, const char* word);
// A colour's pen width in device units before the drawing's adjustments;
// -1 or 0 = not drawn.
KOBUFIG_C int xtob_disp_black_pen_width(FigureContext* ctx, int color);
