#pragma once
// The text record shared by text textures and screen texts: a Shift-JIS
// text ("__" separates lines) with its size, colours, font and codes, and
// the sizes worked out from them.

#include <array>
#include <string>

struct _OfuPosition;

// "ＭＳ Ｐゴシック" in Shift-JIS.
inline constexpr char kTextRecordFace[] = "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";
// Longest text and font name a record takes.
inline constexpr int kTextRecordTextBytes = 2400;
inline constexpr int kTextRecordFaceBytes = 64;
// Largest bitmap side of a text texture (the largest texture side).
inline constexpr int kTextBitmapMaxSide = 4096;

// Fields whose change lays a screen text out again. Alignment and
// placement codes: bits 0-1 0 left, 1 centre, 2 right; bits 2-3 0 bottom,
// 4 middle, 8 top.
struct TextLayoutFields {
  double x_offset = 0;
  double y_offset = 0;
  double size = 100;
  int text_colour = 0;
  std::string font_name = kTextRecordFace;
  int box_colour = 0xffffff;
  int text_align = 8;
  int placement = 8;
  int box_flag = 0;
  double transparency = 0;
  bool operator==(const TextLayoutFields&) const = default;
};

struct TextPoint {
  int x = 0;
  int y = 0;
  bool operator==(const TextPoint&) const = default;
};

struct ScreenTextSlot {
  std::string text;
  std::string previous_text = "---";
  double line_spacing = 20;
  TextLayoutFields layout;
  TextLayoutFields saved;
  _OfuPosition* shape = nullptr;
  // Requested box size (0: fit the text) and what the parse made of it.
  double box_width = 0;
  double box_height = 0;
  int bitmap_width = 0;
  int bitmap_height = 0;
  int origin_x = 0;
  int origin_y = 0;
  int reference_x = 0;
  int reference_y = 0;
  std::array<TextPoint, 8> outline{};
  int outline_count = 8;

  // 1 when the record's layout fields equal the saved ones, else 0.
  static int SameLayout(const ScreenTextSlot& record, const TextLayoutFields& saved) {
    return record.layout == saved ? 1 : 0;
  }
};

// Fills the record from a "[text=" paste (the fields after its first six
// characters, separated by ":", tab or ","): placement default, text, x
// and y offsets, size, text colour, font, box colour (default
// `background`), alignment code, placement code, box flag, box width and
// height, line spacing, background transparency. Sizes that are not
// finite or not positive take their defaults; a text larger than a
// texture is scaled down to fit. 1 for an empty text (sizes not worked
// out), else 0.
int ParseTextRecord(const char* paste, ScreenTextSlot& record, int background);

// Longest line in bytes and number of lines of a record text.
void MeasureTextLines(const std::string& text, int* longest, int* lines);
