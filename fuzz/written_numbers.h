#pragma once
// A model the program writes must hold no infinity or NaN where it writes
// numbers: the placement, size, colour, camera and thickness columns of
// its trunk and item lines, and the values of its "set" lines. A text the
// user typed may read "nan" (a name, an attribute), so texts are not looked
// at; polygon data are when the program made them from numbers.

#include <string_view>

class XView;

namespace fuzz {

enum class PolygonData { kText, kNumbers };

// Aborts, with the line on stderr, when a number field of the model text
// spells an infinity or NaN.
void require_finite_numbers(std::string_view model_text, PolygonData polygon_data = PolygonData::kText);
// The view's settings and whole tree as a save writes them, checked so.
void require_finite_model(XView& view, PolygonData polygon_data = PolygonData::kText);

}  // namespace fuzz
