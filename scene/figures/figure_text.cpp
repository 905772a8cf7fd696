// A text element of a figure as stroke-font segments in figure units.

#include <cmath>
#include <cstdint>
#include <vector>

#include "scene/tree/xleaf.h"
#include "scene/figures/figure_walk.h"
#include "scene/text/stroke_font.h"

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;
constexpr double kTextZ = 10.0;
constexpr int kCharactersPerSlot = 6;
// The character count is read from 16 bits, which sets this limit.
constexpr int kMaxCharacters = 0xFFFF;
// The longest text an element holds: every character double-byte.
constexpr std::size_t kTextBytes = 2 * kMaxCharacters + 1;
constexpr double kSingleByteFactor = 0.6;
constexpr double kDoubleByteFactor = 1.0;
constexpr double kQuantum = 256.0;
constexpr std::size_t kPointMargin = 10;
constexpr std::size_t kPointStep = 100;

// Every byte outside the two ranges, control bytes included, is taken as the first half of a
// double-byte character.
bool single_byte(unsigned char b) { return (b >= 0x20 && b <= 0x7E) || (b >= 0xA0 && b <= 0xDF); }

// Reference point of the text box (0, 0)-(L, -H) by alignment code.
void reference_point(int code, double length, double height, double* x, double* y) {
  // The low two bits choose left, middle or right and the next two top, middle or bottom. Code 5
  // is column 1, row 1: the box centre (L/2, -H/2).
  const int column = code & 3;
  const int row = code >> 2;
  *x = 0;
  *y = 0;
  if (column > 2 || row > 2) return;  // codes 3, 7, 11-15
  *x = column * length / 2;
  *y = -row * height / 2;
}

// Whether the figure links a stroke font to texts of this kind and colour
// number (the engine's slot of a colour outside 0-15 is 5).
bool has_stroke_font(const KobufigContext& figure, int kind, int colour_number) {
  const int slot = colour_number >= 0 && colour_number < KOBUFIG_COLORS ? colour_number : 5;
  const kobufig_font_slots& slots = kind == kFigureDoubleByteText ? figure.kanji : figure.ank;
  return slots.kind[slot] != 0;
}

}  // namespace

// Appends the text's strokes as point pairs, start then end, and leaves what the buffer already
// holds. An element that fails the checks adds nothing.
void XLeaf::AddFigureText(KobufigContext* figure, int t, std::vector<ScenePoint>& points) {
  if (figure == nullptr || t < 0 || t + 1 > figure->mat) return;
  const int code = static_cast<std::int16_t>(figure->c1[t] & 0xFFFF);
  // The high byte is the kind and the low byte the layer: 0x0503 is kind 5.
  const int kind = code > 0 ? code >> 8 : 0;
  if (kind != kFigureSingleByteText && kind != kFigureDoubleByteText) return;
  const int n = figure->c6[t] & 0xFFFF;
  // The character slots must lie inside the store.
  if (n == 0 || t + 1 + (n + kCharactersPerSlot - 1) / kCharactersPerSlot > figure->mat) return;

  const int u = t + 1;
  const double height = figure->c3[u];
  const int colour_number = static_cast<std::int8_t>((figure->c3[t] >> 8) & 0xFF);
  const double width = has_stroke_font(*figure, kind, colour_number) ? figure->c2[u] : height * 0.5;
  const double spacing = figure->c4[u];
  // The angle is stored in millionths of a degree: 90,000,000 is a quarter turn.
  const double angle = figure->c5[u] / 1'000'000.0 * kDegree;
  // There is one gap fewer than characters: four of width 10 with spacing 2 make 46.
  const double length = width * n + spacing * (n - 1);
  double ref_x = 0;
  double ref_y = 0;
  reference_point(figure->c7[u] & 0xF, length, height, &ref_x, &ref_y);
  const double base_x = figure->c4[t];
  const double base_y = figure->c5[t];
  const double c = std::cos(angle);
  const double s = std::sin(angle);

  // One buffer per thread serves all texts, which spares allocating 131,071 bytes for each.
  thread_local std::vector<char> text(kTextBytes);
  xtob_getchar(figure, t, text.data(), static_cast<int>(text.size()));
  double strokes[kKanjiLineValues];
  for (int k = 0; text[static_cast<std::size_t>(k)] != '\0'; ++k) {
    char character[2] = {text[static_cast<std::size_t>(k)], '\0'};
    double factor = kSingleByteFactor;
    if (!single_byte(static_cast<unsigned char>(character[0]))) {
      // A lone first byte at the end stops the text; going on would step k past the terminator.
      if (text[static_cast<std::size_t>(k) + 1] == '\0') break;
      character[1] = text[static_cast<std::size_t>(++k)];
      factor = kDoubleByteFactor;
    }
    const int count = get_kanji_line(character, strokes);
    for (int i = 0; i < count; ++i) {
      for (int end = 0; end < 2; ++end) {
        const double gx = strokes[4 * i + 2 * end];
        const double gy = strokes[4 * i + 2 * end + 1];
        // Coordinates are cut to whole 1/256 steps of the height. For gx 0.5 and factor 0.6, 76.8
        // becomes 76, which at height 10 is 2.96875.
        const auto gi = static_cast<std::int64_t>(gx * kQuantum * factor);
        const auto hi = static_cast<std::int64_t>(gy * kQuantum);
        const double x = static_cast<double>(gi) * height / kQuantum - ref_x + (width + spacing) * k;
        const double y = -static_cast<double>(hi) * height / kQuantum - ref_y;
        grow_points(points, kPointMargin, kPointStep);
        // A positive angle turns clockwise with y up: at 90 degrees (1, 0) goes to (0, -1) before
        // the base point is added.
        points.push_back({x * c + y * s + base_x, -x * s + y * c + base_y, kTextZ});
      }
    }
  }
}
