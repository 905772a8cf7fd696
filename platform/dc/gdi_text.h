#pragma once
// Text of the device contexts: a Shift-JIS text written with its cell's
// top-left at the reference point, turned by the escapement, on an opaque
// or transparent background.

#include <QColor>
#include <QPainter>

#include <optional>
#include <string_view>

#include "platform/dc/gdi_types.h"

namespace platform {

// Size of the text's cell in device pixels (before turning).
DcSize gdi_text_extent(const LogFont& font, std::string_view sjis);

// Draws the text on the painter at `origin` (device pixels). A vertical
// ("@") face turns each two-byte character a quarter turn counter-clockwise
// so that a text run downwards (escapement 2700) stands upright.
void paint_gdi_text(QPainter& painter, DcPoint origin, const LogFont& font, std::string_view sjis,
                    QColor text, std::optional<QColor> background, bool antialias);

QColor qcolor_of(ColorRef color);

}  // namespace platform
