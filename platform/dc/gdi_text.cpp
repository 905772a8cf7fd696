/*
 * Measures and paints Shift-JIS text with Qt. Both public text functions get their font from
 * qfont_for and split on the same "@" test: ordinary faces are handled as one line, vertical ones
 * character by character, with two-byte characters advancing by the cell height. A change to the
 * advance rule has to be made in both, or the measured extent no longer fits the drawn text.
 */
#include "platform/dc/gdi_text.h"

#include <QFontMetricsF>
#include <QString>

#include <cmath>
#include <cstring>

#include "platform/dc/font_faces.h"
#include "platform/sjis.h"
#include "platform/text_codec.h"

namespace platform {
namespace {

QString to_qstring(std::string_view sjis) {
  const std::u16string wide = cp932_to_utf16(sjis);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

bool is_vertical(const LogFont& font) { return font.face_name[0] == '@'; }

}  // namespace

QColor qcolor_of(ColorRef color) { return QColor(red_of(color), green_of(color), blue_of(color)); }

DcSize gdi_text_extent(const LogFont& font, std::string_view sjis) {
  const QFontMetricsF metrics(qfont_for(font, false));
  double width = 0;
  if (is_vertical(font)) {
    // Turned characters advance by the cell height.
    for (std::size_t i = 0; i < sjis.size();) {
      const std::size_t length = sjis_char_length(sjis, i);
      // With a height of 20, two two-byte characters and a one-byte one of advance 8 add up to 48.
      // The sum stays in double and is rounded once at the end.
      width += length == 2 ? metrics.height() : metrics.horizontalAdvance(to_qstring(sjis.substr(i, length)));
      i += length;
    }
  } else {
    width = metrics.horizontalAdvance(to_qstring(sjis));
  }
  return {static_cast<std::int32_t>(std::lround(width)), static_cast<std::int32_t>(std::lround(metrics.height()))};
}

void paint_gdi_text(QPainter& painter, DcPoint origin, const LogFont& font, std::string_view sjis,
                    QColor text, std::optional<QColor> background, bool antialias) {
  const QFont qfont = qfont_for(font, antialias);
  const QFontMetricsF metrics(qfont);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, antialias);
  painter.setRenderHint(QPainter::TextAntialiasing, antialias);
  painter.setFont(qfont);
  painter.translate(origin.x, origin.y);
  // Qt's positive angles turn clockwise on a y-down surface, hence the minus: 900 becomes -90 and
  // the text runs upwards. Translating first makes the origin the pivot.
  if (font.escapement != 0) painter.rotate(-font.escapement / 10.0);
  const double height = metrics.height();
  const double ascent = metrics.ascent();
  painter.setPen(text);

  if (!is_vertical(font)) {
    const QString line = to_qstring(sjis);
    if (background) painter.fillRect(QRectF(0, 0, metrics.horizontalAdvance(line), height), *background);
    // drawText takes the baseline, so moving down by the ascent puts the cell's top at the origin.
    painter.drawText(QPointF(0, ascent), line);
    painter.restore();
    return;
  }

  double pen_x = 0;
  for (std::size_t i = 0; i < sjis.size();) {
    const std::size_t length = sjis_char_length(sjis, i);
    const bool turned = length == 2;
    const QString glyph = to_qstring(sjis.substr(i, length));
    i += length;
    const double advance = turned ? height : metrics.horizontalAdvance(glyph);
    if (background) painter.fillRect(QRectF(pen_x, 0, advance, height), *background);
    if (turned) {
      painter.save();
      // The middle of the character's square cell becomes the pivot for the quarter turn. At
      // escapement 2700 the painter is already turned by -270, and the further -90 completes a
      // full circle, leaving the glyph upright.
      painter.translate(pen_x + advance / 2, height / 2);
      painter.rotate(-90);
      const double glyph_width = metrics.horizontalAdvance(glyph);
      // Centres the glyph on the pivot: with height 20 and ascent 16 the baseline lies 6 below it.
      painter.drawText(QPointF(-glyph_width / 2, ascent - height / 2), glyph);
      painter.restore();
    } else {
      painter.drawText(QPointF(pen_x, ascent), glyph);
    }
    pen_x += advance;
  }
  painter.restore();
}

}  // namespace platform
