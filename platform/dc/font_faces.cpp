/*
 * Turns a stored font request into a Qt font. map_face looks the face name up in a fixed table and
 * passes an unlisted name on as it is; qfont_for then sets style, pixel size and stretch in that
 * order, because the metrics it reads depend on what was set before. No state is kept between
 * calls.
 */
#include "platform/dc/font_faces.h"

#include <QFontMetricsF>

#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/text_codec.h"

namespace platform {
namespace {

struct FaceRow {
  const char* windows_face;  // UTF-8
  const char* family;
};

// Spellings with and without the blank after "ＭＳ" are both in use.
constexpr std::array<FaceRow, 13> kFaces{{
    {"ＭＳ ゴシック", "IPAGothic"},
    {"ＭＳゴシック", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"ＭＳＰゴシック", "IPAPGothic"},
    {"ＭＳ 明朝", "IPAMincho"},
    {"ＭＳ明朝", "IPAMincho"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},
    {"ＭＳＰ明朝", "IPAPMincho"},
    {"MS UI Gothic", "IPAPGothic"},
    {"Arial", "DejaVu Sans"},
    {"Times New Roman", "DejaVu Serif"},
    {"Courier New", "DejaVu Sans Mono"},
    {"System", "IPAPGothic"},
}};

constexpr const char* kDefaultFamily = "IPAPMincho";

}  // namespace

// The match is exact on the UTF-8 form, after one leading "@" is taken off: "@ＭＳ 明朝" gives
// IPAMincho with vertical set, and "@" alone gives the default family.
FaceChoice map_face(std::string_view sjis_face) {
  FaceChoice choice;
  if (!sjis_face.empty() && sjis_face.front() == '@') {
    choice.vertical = true;
    sjis_face.remove_prefix(1);
  }
  if (sjis_face.empty()) {
    choice.family = kDefaultFamily;
    return choice;
  }
  const std::string utf8 = cp932_to_utf8(sjis_face);
  for (const FaceRow& row : kFaces) {
    if (utf8 == row.windows_face) {
      choice.family = row.family;
      return choice;
    }
  }
  choice.family = utf8;
  return choice;
}

QFont qfont_for(const LogFont& font, bool antialias) {
  // A name may fill all 32 bytes without a NUL, so the search stops at the field's size.
  const std::size_t face_length = strnlen(font.face_name, sizeof font.face_name);
  const FaceChoice face = map_face(std::string_view(font.face_name, face_length));
  QFont qfont(QString::fromStdString(face.family));
  qfont.setStyleStrategy(antialias ? QFont::PreferAntialias : QFont::NoAntialias);
  qfont.setHintingPreference(QFont::PreferFullHinting);
  qfont.setWeight(font.weight >= 600 ? QFont::Bold : QFont::Normal);
  qfont.setItalic(font.italic != 0);
  qfont.setUnderline(font.underline != 0);
  qfont.setStrikeOut(font.strike_out != 0);

  // A positive height asks for the cell (ascent + descent), a negative one
  // for the character size, 0 for the default.
  int pixels = font.height == 0 ? 16 : std::abs(font.height);
  pixels = std::min(pixels, 4000);
  qfont.setPixelSize(pixels);
  if (font.height > 0) {
    const double cell = QFontMetricsF(qfont).height();
    // Scales by asked over measured cell: height 20 with a cell of 25 at 20 pixels gives 400 / 25
    // = 16.
    if (cell > 0) qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels * pixels / cell))));
  }
  if (font.width > 0) {
    const double average = QFontMetricsF(qfont).averageCharWidth();
    // Needs the final pixel size, which the average is measured at; width 10 over an average of 8
    // gives a stretch of 125.
    if (average > 0) qfont.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * font.width / average)), 1, 4000));
  }
  return qfont;
}

}  // namespace platform
