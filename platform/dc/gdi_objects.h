#pragma once
// Pens, brushes, fonts and rectangular regions addressed by handle. A
// handle is checked against a table, so drawing with a deleted or forged
// handle does nothing instead of touching freed memory. Stock objects live
// for the whole run and ignore deletion.

#include <optional>
#include <variant>

#include "platform/dc/gdi_types.h"

namespace platform {

struct GdiObjectTag;
using GdiHandle = GdiObjectTag*;

struct PenDesc {
  int style = kPenSolid;  // style, end cap, join and type bits
  int width = 1;
  ColorRef color = 0;
  int kind() const { return style & kPenStyleMask; }
  bool is_null() const { return kind() == kPenNull; }
};

struct BrushDesc {
  bool hollow = false;
  ColorRef color = 0;
};

struct RegionDesc {
  DcRect rect;
};

using GdiObject = std::variant<PenDesc, BrushDesc, LogFont, RegionDesc>;

GdiHandle create_pen(int style, int width, ColorRef color);
// Pen with end cap and join bits; only solid-colour brushes are kept.
GdiHandle create_pen_ext(int style, int width, ColorRef color);
GdiHandle create_solid_brush(ColorRef color);
GdiHandle create_font(const LogFont& font);
GdiHandle create_rect_region(int left, int top, int right, int bottom);
GdiHandle stock_object(int which);
// False for a dead handle; stock objects stay and report true.
bool delete_object(GdiHandle handle);
// The object a live handle names.
std::optional<GdiObject> gdi_object(GdiHandle handle);
// Number of live non-stock objects (for leak checks in tests).
int gdi_live_objects();

}  // namespace platform
