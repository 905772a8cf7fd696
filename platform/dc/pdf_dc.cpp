/*
 * Draws device-space shapes, text and images on PDF pages or another paged device through a
 * QPainter. The constructors start the painter and finish() ends it; painter_ is null when
 * starting failed or the document is finished. Outline and fill methods go through prepare(),
 * which sets clip, pen and brush anew from the current state. Half-pixel offsets place lines on
 * pixel centres.
 */
#include "platform/dc/pdf_dc.h"

#include <QPageSize>

#include <cmath>

#include "platform/dc/arc_angles.h"
#include "platform/dc/gdi_text.h"

namespace platform {
namespace {

Qt::PenStyle qt_style(int kind) {
  switch (kind) {
    case kPenDash: return Qt::DashLine;
    case kPenDot:
    // Qt has no style that sets every other pixel, so dots stand in for it.
    case kPenAlternate: return Qt::DotLine;
    case kPenDashDot: return Qt::DashDotLine;
    case kPenDashDotDot: return Qt::DashDotDotLine;
    case kPenNull: return Qt::NoPen;
    default: return Qt::SolidLine;
  }
}

// Right and bottom are exclusive. The rectangle 0, 0, 10, 10 becomes 0.5, 0.5 with size 9 x 9, so
// a 1-wide outline covers pixels 0 to 9.
QRectF centre_rect(DcRect r) { return QRectF(r.left + 0.5, r.top + 0.5, r.right - r.left - 1, r.bottom - r.top - 1); }

}  // namespace

PdfDc::PdfDc(const std::string& path, int dpi, QSizeF page_mm) : dpi_(dpi > 0 ? dpi : 300) {
  writer_ = std::make_unique<QPdfWriter>(QString::fromStdString(path));
  // Resolution, page size and margins must be set before begin(), or the first page would not
  // follow them. Zero margins put the origin at the paper's corner.
  writer_->setResolution(dpi_);
  writer_->setPageSize(QPageSize(page_mm, QPageSize::Millimeter));
  writer_->setPageMargins(QMarginsF(0, 0, 0, 0));
  device_ = writer_.get();
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(device_)) painter_.reset();
  bk_color_ = rgb(255, 255, 255);
}

// The device stays the caller's and must outlive this object, because the destructor still ends
// the painter on it.
PdfDc::PdfDc(QPagedPaintDevice& device, int dpi) : dpi_(dpi > 0 ? dpi : 300), device_(&device) {
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(device_)) painter_.reset();
  bk_color_ = rgb(255, 255, 255);
}

PdfDc::~PdfDc() { finish(); }

bool PdfDc::new_page() { return ok() && device_->newPage(); }

// Ending the painter completes the document. A second call finds no painter and returns false, so
// the destructor may follow an explicit finish().
bool PdfDc::finish() {
  if (!painter_) return false;
  const bool ended = painter_->end();
  painter_.reset();
  return ended;
}

DcSize PdfDc::device_size() const { return {device_->width(), device_->height()}; }

std::optional<QColor> PdfDc::ink(ColorRef color) const {
  switch (rop_) {
    case kRopNop: return std::nullopt;
    case kRopBlack: return QColor(Qt::black);
    case kRopWhite: return QColor(Qt::white);
    // Inverts the three colour bytes and clears the top one: red 0x0000FF becomes 0xFFFF00, which
    // is cyan.
    case kRopNotCopyPen: return qcolor_of(~color & 0xFFFFFF);
    // Modes that would combine with what is already on the page paint the plain colour.
    default: return qcolor_of(color);
  }
}

bool PdfDc::prepare(bool with_brush) {
  if (!ok()) return false;
  const auto pen_ink = ink(pen_.color);
  if (!pen_ink) return false;
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->setClipping(clip_.has_value());
  if (clip_) painter_->setClipRect(QRect(clip_->left, clip_->top, clip_->right - clip_->left, clip_->bottom - clip_->top));
  const PenDesc pen = device_pen();
  if (pen.is_null()) {
    painter_->setPen(Qt::NoPen);
  } else {
    QPen q(*pen_ink);
    q.setWidth(pen.width);
    // Dash styles apply to pens up to 1 wide, as in GDI; wider pens are drawn solid.
    q.setStyle(pen.width > 1 ? Qt::SolidLine : qt_style(pen.kind()));
    painter_->setPen(q);
  }
  // ink() is empty only for kRopNop, and that case has already returned above, so the dereference
  // has a value.
  if (with_brush && !brush_.hollow) painter_->setBrush(*ink(brush_.color));
  else painter_->setBrush(Qt::NoBrush);
  return true;
}

void PdfDc::dev_polyline(const std::vector<DcPoint>& points, bool closed) {
  if (points.size() < 2 || !prepare(false)) return;
  QPolygonF poly;
  for (const DcPoint& p : points) poly << QPointF(p.x + 0.5, p.y + 0.5);
  // drawPolyline() does not close a figure itself, so the first point is repeated.
  if (closed) poly << poly.front();
  painter_->drawPolyline(poly);
}

void PdfDc::dev_rectangle(DcRect r) {
  if (!prepare(true)) return;
  painter_->drawRect(centre_rect(r));
}

void PdfDc::dev_ellipse(DcRect r) {
  if (!prepare(true)) return;
  painter_->drawEllipse(centre_rect(r));
}

void PdfDc::dev_arc(DcRect r, DcPoint start, DcPoint end) {
  if (!prepare(false)) return;
  const QRectF box = centre_rect(r);
  const ArcAngles angles = arc_angles(box, start, end);
  // Qt counts arc angles in sixteenths of a degree, so 90 degrees become 1440.
  painter_->drawArc(box, static_cast<int>(std::lround(angles.start_degrees * 16)),
                    static_cast<int>(std::lround(angles.sweep_degrees * 16)));
}

void PdfDc::dev_polygon(const std::vector<DcPoint>& points) {
  if (!prepare(true)) return;
  QPolygonF poly;
  for (const DcPoint& p : points) poly << QPointF(p.x + 0.5, p.y + 0.5);
  painter_->drawPolygon(poly, fill_mode_ == kFillWinding ? Qt::WindingFill : Qt::OddEvenFill);
}

// Paper cannot be read back, so a fill that must find its border fails.
bool PdfDc::dev_flood_fill(DcPoint, ColorRef, int) { return false; }

void PdfDc::dev_set_pixel(DcPoint p, ColorRef color) {
  // Filling a 1 x 1 rectangle leaves the painter's pen and brush out of it.
  if (ok()) painter_->fillRect(QRect(p.x, p.y, 1, 1), qcolor_of(color));
}

ColorRef PdfDc::dev_get_pixel(DcPoint) const { return kInvalidColor; }

void PdfDc::dev_text(DcPoint origin, const LogFont& font, std::string_view text) {
  if (!ok()) return;
  painter_->setClipping(clip_.has_value());
  if (clip_) painter_->setClipRect(QRect(clip_->left, clip_->top, clip_->right - clip_->left, clip_->bottom - clip_->top));
  // Without a value the page shows through between the letters.
  std::optional<QColor> background;
  if (bk_mode_ == kBkOpaque) background = qcolor_of(bk_color_);
  paint_gdi_text(*painter_, origin, font, text, qcolor_of(text_color_), background, true);
}

int PdfDc::dev_dib(DcRect dest, DcRect src, const DibHeader& header, const std::uint8_t* bits) {
  if (!ok() || (header.bit_count != 24 && header.bit_count != 32) || header.width <= 0) return 0;
  const int h = std::abs(header.height);
  const auto stride = static_cast<qsizetype>(dib_stride(header.width, header.bit_count));
  // This image merely wraps the caller's bits; the copy below owns its pixels. RGB32 ignores the
  // fourth byte, so 32-bit DIBs are drawn opaque.
  const QImage rows(bits, header.width, h, stride,
                    header.bit_count == 24 ? QImage::Format_BGR888 : QImage::Format_RGB32);
  QImage image = rows.copy();
  // A positive height means the bottom row comes first, so the image is flipped; src then counts
  // rows from the top.
  if (header.height > 0) image = image.mirrored(false, true);
  painter_->setClipping(clip_.has_value());
  painter_->drawImage(QRect(dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top), image,
                      QRect(src.left, src.top, src.right - src.left, src.bottom - src.top));
  return src.bottom - src.top;
}

}  // namespace platform
