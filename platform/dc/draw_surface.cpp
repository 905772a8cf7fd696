/*
 * Draws Shift-JIS text into an image it does not own, through a stored transform that the turn
 * functions replace rather than add to. Each draw_string opens its own painter, so no painter
 * stays active on the image between calls.
 */
#include "platform/dc/draw_surface.h"

#include <QFontMetricsF>

#include "platform/dc/font_faces.h"
#include "platform/text_codec.h"

namespace platform {

DrawSurface::DrawSurface(QImage* target) : target_(target) {}
DrawSurface::~DrawSurface() = default;

namespace {

// Qt applies the last call first: the centre goes to the origin, is turned there and moved back.
// Qt's positive angles run clockwise on the screen, hence the minus.
QTransform turn_about(double centre_x, double centre_y, double degrees) {
  QTransform turn;
  if (degrees != 0) turn.translate(centre_x, centre_y).rotate(-degrees).translate(-centre_x, -centre_y);
  return turn;
}

}  // namespace

void DrawSurface::mirror_then_turn(double centre_x, double centre_y, double degrees) {
  // The left factor applies first, so y = 10 becomes -10 before the turn.
  world_ = QTransform().scale(1, -1) * turn_about(centre_x, centre_y, degrees);
}

void DrawSurface::turn(double centre_x, double centre_y, double degrees) {
  world_ = turn_about(centre_x, centre_y, degrees);
}

void DrawSurface::draw_string(std::string_view sjis, const LogFont& font, double origin_x, double origin_y,
                              std::uint32_t argb, bool vertical) {
  const QPointF origin(origin_x, origin_y);
  if (target_ == nullptr || target_->isNull() || sjis.empty()) return;
  const std::u16string wide = cp932_to_utf16(sjis);
  const QString text = QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
  QPainter painter(target_);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setTransform(world_);
  const QFont qfont = qfont_for(font, true);
  painter.setFont(qfont);
  painter.setPen(QColor::fromRgba(argb));
  const QFontMetricsF metrics(qfont);
  if (!vertical) {
    // drawText wants the baseline: a top of 20 with an ascent of 12 draws at 32.
    painter.drawText(QPointF(origin.x(), origin.y() + metrics.ascent()), text);
    return;
  }
  const double cell = metrics.height();
  double y = origin.y();
  for (qsizetype i = 0; i < text.size();) {
    // A surrogate pair is one character and must not be split.
    const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString glyph = text.mid(i, length);
    i += length;
    // Centres the glyph in the column: 10 wide in a cell of 16 starts 3 in.
    const double dx = (cell - metrics.horizontalAdvance(glyph)) / 2;
    painter.drawText(QPointF(origin.x() + dx, y + metrics.ascent()), glyph);
    y += cell;
  }
}

}  // namespace platform
