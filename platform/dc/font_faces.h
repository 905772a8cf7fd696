#pragma once
// Fonts: the Windows face names stored in figures and settings map to the
// installed IPA faces ("Arial" to a Latin face); a face beginning with "@"
// is the vertical form of the face after it.

#include <QFont>

#include <string>
#include <string_view>

#include "platform/dc/gdi_types.h"

namespace platform {

struct FaceChoice {
  std::string family;  // UTF-8 family to ask Qt for
  bool vertical = false;
};

// The family for a Shift-JIS face name.
FaceChoice map_face(std::string_view sjis_face);

// A Qt font that matches the request in pixels; `antialias` selects the
// smooth glyphs of the GDI+ path over the plain ones of GDI.
QFont qfont_for(const LogFont& font, bool antialias);

}  // namespace platform
