#pragma once
// Measuring texts with fonts of the face table.

#include "figure2d/export.h"
#include "platform/dc/dc.h"

// True when the Shift-JIS text holds a double-byte character.
KOBUFIG_API bool sjis_has_double_byte(const char* text);
// The font description every measured or drawn Windows-font text starts from.
KOBUFIG_API platform::LogFont default_logfont();
// Width and height of text in device units with font selected (the font
// before is put back). 0 with the outputs unchanged when there is no extent.
KOBUFIG_API int text_extent(platform::Dc* dc, const char* text, platform::GdiHandle font, int* width, int* height);
// The width of text ("G" when null or empty) divided by the font height.
// Without a usable device context the text's byte length is estimated.
KOBUFIG_API double font_width_ratio(platform::Dc* dc, const char* face, const char* text, int height, int width,
                                    int bold, int height_type, int italic);
// A device context for measuring that lives for the whole run (the screen's).
KOBUFIG_API platform::Dc* measuring_dc();
