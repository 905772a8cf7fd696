// Stroke-font text laid out into the store's list being filled.

#include <array>
#include <cmath>

#include "common/geometry/scene_matrix.h"
#include "scene/text/stroke_font.h"
#include "scene/text/stroke_list_store.h"

namespace {

// Printable ASCII and the Shift-JIS half-width katakana range; the caller takes any other byte as
// the first of a pair.
bool is_single_byte(unsigned char b) { return (b >= 0x20 && b <= 0x7E) || (b >= 0xA0 && b <= 0xDF); }

}  // namespace

int StrokeListStore::AddStrokeTextLines(const char* text, double r, double sx, double sy, double sz, double h,
                                        double c, double d, double e, double tx, double ty, double tz, double ax,
                                        double ay, double az, int leader, const ScenePoint* leader_segment) {
  // Makes sure a list exists even when the text is null or empty; the commit at the end then
  // returns an empty list.
  AddStrokeList();
  SceneMatrix placement;
  const ScenePoint move{tx, ty, tz};
  const ScenePoint angles{ax, ay, az};
  mat4_compose_codes(0, &placement, &move, &angles, 0, 'y', 'x', 'z', 'M');

  // A height of 0 or below draws the glyphs top down, for a downward y axis.
  const double base = h > 0 ? 0.0 : 1.0;
  const double sign = h > 0 ? 1.0 : -1.0;
  const double height = std::fabs(h);

  std::array<double, kKanjiLineValues> values;
  double pen_x = sx;
  double pen_y = sy;
  for (const char* p = text; p != nullptr && *p != '\0';) {
    // Tested only where a character starts: pairs are consumed whole, so a trail byte of 0x5F is
    // not mistaken for an underscore. A lone underscore is drawn as a character.
    if (p[0] == '_' && p[1] == '_') {
      pen_y -= e;
      pen_x = sx;
      p += 2;
      continue;
    }
    char character[3] = {p[0], 0, 0};
    double advance = c;
    double lowered = 0.0;
    if (is_single_byte(static_cast<unsigned char>(p[0]))) {
      advance = c / 2;
      lowered = -0.1;
      p += 1;
    } else {
      if (p[1] == '\0') break;  // a lead byte without its trail ends the text
      character[1] = p[1];
      p += 2;
    }
    const int strokes = get_kanji_line(character, values.data());
    // A result of 0 or -1 draws nothing, yet the pen still advances below, so an unknown character
    // leaves a blank of its width.
    for (int k = 0; k < strokes; ++k) {
      AddStrokeList();
      for (int end = 0; end < 2; ++end) {
        const double gx = values[4 * k + 2 * end];
        const double gy = values[4 * k + 2 * end + 1];
        // With pen_y 0, r 0.9 and gy 0.25 in a double-byte character, h = 20 gives 0.25 * 18 =
        // 4.5, while h = -20 gives (1 - 0.25) * 18 = 13.5.
        const ScenePoint glyph_point{pen_x + gx * advance * r, pen_y + (base + (gy + lowered) * sign) * height * r,
                                     sz};
        ScenePoint placed;
        mat4_transform_point(&placed, glyph_point, placement);
        add_point(placed);
      }
    }
    // The advance itself is not scaled by r, but the gap is: c = 20, d = 2 and r = 0.9 move the
    // pen 21.8, or 11.8 after a single byte.
    pen_x += advance + d * r;
  }
  if (leader == 1 && leader_segment != nullptr) {
    AddStrokeList();
    add_point(leader_segment[0]);
    add_point(leader_segment[1]);
  }
  return commit();
}
