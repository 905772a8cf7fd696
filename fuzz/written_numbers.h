#pragma once
// A model the program writes must hold no infinity or NaN where it writes
// numbers: the placement, size, colour, camera and thickness columns of
// its trunk and item lines, the values of its "set" lines, the durations,
// curves and placements of its "pose3" and "stage3" rows; nor may the
// camera it hands the 3D container. A text the user typed may read "nan"
// (a name, an attribute), so texts are not looked at; polygon data are
// when the program made them from numbers, and attribute values are when
// the outside text never spells such a word (the program then wrote it
// from a number it worked out, a total).

#include <optional>
#include <string_view>

class XView;

namespace fuzz {

enum class PolygonData { kText, kNumbers };

struct WrittenFrom {
  PolygonData polygon_data = PolygonData::kText;
  // The text the model was made from, when one text made it.
  std::optional<std::string_view> outside;
};

// Aborts, with the line on stderr, when a number field of the model text
// spells an infinity or NaN.
void require_finite_numbers(std::string_view model_text, const WrittenFrom& from = {});
// The view's settings and whole tree as a save writes them, checked so
// but for the lines the view keeps to write back as they were read (those
// that made only templates, lines of unknown kind): their words and
// numbers are the outside text's. Then the camera as the next drawing hands it to the 3D container.
void require_finite_model(XView& view, const WrittenFrom& from = {});
// The whole tree's exchange text as the TOB-CAD send writes it, every
// field of its "!color" and "!poly" lines a number: aborts, with the line
// on stderr, when one spells an infinity or NaN.
void require_finite_exchange_text(XView& view);

}  // namespace fuzz
