/*
 * Implements a device context that draws nothing and instead appends each drawing call to a
 * Metafile. Alongside the stream it keeps values_, a copy of the current settings, so that setters
 * can return the previous value and text can be measured. save_state() and restore_state() keep a
 * stack of those copies in step with the recorded saves. Handles are resolved to their contents at
 * recording time, and close() hands the finished stream to the caller.
 */
#include "platform/dc/metafile_dc.h"

#include <cstdlib>
#include <cstring>
#include <vector>
#include <utility>

#include "platform/dc/gdi_text.h"

namespace platform {
namespace {

// Keeps the bit pattern; play_record() casts it back to ColorRef.
std::int32_t as_int(ColorRef c) { return static_cast<std::int32_t>(c); }

}  // namespace

MetafileDc::MetafileDc() : metafile_(std::make_shared<Metafile>()) {
  values_.pen = stock_object(kStockBlackPen);
  values_.brush = stock_object(kStockWhiteBrush);
  values_.font = stock_object(kStockSystemFont);
  // text_extent() measures with this copy, so it has to be set before any font is selected.
  // std::get throws if the stock font does not resolve to a LogFont.
  values_.font_value = std::get<LogFont>(*gdi_object(values_.font));
}

// A new Metafile takes the old one's place in the same step, so metafile_ is never null and later
// calls cannot change the picture already handed out.
std::shared_ptr<const Metafile> MetafileDc::close() { return std::exchange(metafile_, std::make_shared<Metafile>()); }

int MetafileDc::set_rop2(int rop) {
  metafile_->add(MetaOp::kSetRop2, {rop});
  // As in the setters below, the previous value is returned so that a caller can put it back
  // later. The call is recorded even when the value does not change.
  return std::exchange(values_.rop, rop);
}
int MetafileDc::set_bk_mode(int mode) {
  metafile_->add(MetaOp::kSetBkMode, {mode});
  return std::exchange(values_.bk_mode, mode);
}
ColorRef MetafileDc::set_bk_color(ColorRef color) {
  metafile_->add(MetaOp::kSetBkColor, {as_int(color)});
  return std::exchange(values_.bk_color, color);
}
ColorRef MetafileDc::set_text_color(ColorRef color) {
  metafile_->add(MetaOp::kSetTextColor, {as_int(color)});
  return std::exchange(values_.text_color, color);
}
int MetafileDc::set_poly_fill_mode(int mode) {
  metafile_->add(MetaOp::kSetPolyFillMode, {mode});
  return std::exchange(values_.fill_mode, mode);
}
int MetafileDc::set_stretch_mode(int mode) {
  metafile_->add(MetaOp::kSetStretchMode, {mode});
  return std::exchange(values_.stretch_mode, mode);
}

GdiHandle MetafileDc::select_object(GdiHandle object) {
  const auto value = gdi_object(object);
  // An unknown handle records nothing and leaves the current selection alone.
  if (!value) return nullptr;
  if (const auto* pen = std::get_if<PenDesc>(&*value)) {
    metafile_->add(MetaOp::kSelectPen, {pen->style, pen->width, as_int(pen->color)});
    return std::exchange(values_.pen, object);
  }
  if (const auto* brush = std::get_if<BrushDesc>(&*value)) {
    metafile_->add(MetaOp::kSelectBrush, {brush->hollow ? 1 : 0, as_int(brush->color)});
    return std::exchange(values_.brush, object);
  }
  if (const auto* font = std::get_if<LogFont>(&*value)) {
    // The whole structure is the payload; play_record() expects exactly sizeof(LogFont) bytes
    // back, so changing LogFont changes the stream format.
    metafile_->add(MetaOp::kSelectFont, {}, font, sizeof *font);
    values_.font_value = *font;
    return std::exchange(values_.font, object);
  }
  // Regions have no slot in values_, so there is no previous handle to return and the region
  // itself is given back.
  select_clip_region(object);
  return object;
}

bool MetafileDc::select_clip_region(GdiHandle region) {
  if (region == nullptr) {
    metafile_->add(MetaOp::kClearClip, {});
    return true;
  }
  const auto value = gdi_object(region);
  // clip_rect points into value, which therefore has to stay alive until the record is written. A
  // handle of another kind gives a null pointer and is refused without a record.
  const auto* clip_rect = value ? std::get_if<RegionDesc>(&*value) : nullptr;
  if (clip_rect == nullptr) return false;
  metafile_->add(MetaOp::kSelectClip, {clip_rect->rect.left, clip_rect->rect.top, clip_rect->rect.right, clip_rect->rect.bottom});
  return true;
}

int MetafileDc::set_map_mode(int mode) {
  metafile_->add(MetaOp::kSetMapMode, {mode});
  return std::exchange(values_.map_mode, mode);
}
DcSize MetafileDc::set_window_ext(int cx, int cy) {
  metafile_->add(MetaOp::kSetWindowExt, {cx, cy});
  return std::exchange(values_.window_ext, DcSize{cx, cy});
}
DcSize MetafileDc::set_viewport_ext(int cx, int cy) {
  metafile_->add(MetaOp::kSetViewportExt, {cx, cy});
  return std::exchange(values_.viewport_ext, DcSize{cx, cy});
}
DcPoint MetafileDc::set_window_org(int x, int y) {
  metafile_->add(MetaOp::kSetWindowOrg, {x, y});
  return std::exchange(values_.window_org, DcPoint{x, y});
}
DcPoint MetafileDc::set_viewport_org(int x, int y) {
  metafile_->add(MetaOp::kSetViewportOrg, {x, y});
  return std::exchange(values_.viewport_org, DcPoint{x, y});
}

int MetafileDc::save_state() {
  metafile_->add(MetaOp::kSaveState, {});
  saved_.push_back(values_);
  // The level counts from 1: the first save returns 1 and sits at saved_[0].
  return static_cast<int>(saved_.size());
}

bool MetafileDc::restore_state(int depth) {
  const int size = static_cast<int>(saved_.size());
  // Negative depths count from the top. With 3 saves, -1 means level 3 and -3 means level 1; 0 is
  // out of range and refused.
  const int target = depth < 0 ? size + depth + 1 : depth;
  if (target < 1 || target > size) return false;
  // Recorded relative to the top, so playing cannot pop the player's own saves.
  metafile_->add(MetaOp::kRestoreState, {target - size - 1});
  values_ = saved_[static_cast<std::size_t>(target - 1)];
  // Drops the restored entry and those above it. After going back to level 1 the stack is empty
  // and the next save returns 1 again.
  saved_.resize(static_cast<std::size_t>(target - 1));
  return true;
}

// A recorder has no surface of its own; it answers like a 96-dpi screen.
int MetafileDc::device_caps(int index) const {
  switch (index) {
    case kCapLogPixelsX:
    case kCapLogPixelsY: return 96;
    case kCapBitsPixel: return 24;
    case kCapPlanes: return 1;
    default: return 0;
  }
}

DcPoint MetafileDc::move_to(int x, int y) {
  metafile_->add(MetaOp::kMoveTo, {x, y});
  return std::exchange(values_.position, DcPoint{x, y});
}
void MetafileDc::line_to(int x, int y) {
  metafile_->add(MetaOp::kLineTo, {x, y});
  // Drawing a line also moves the current position to its end, so the next move_to() has to report
  // that point.
  values_.position = {x, y};
}
void MetafileDc::rectangle(int l, int t, int r, int b) { metafile_->add(MetaOp::kRectangle, {l, t, r, b}); }
void MetafileDc::ellipse(int l, int t, int r, int b) { metafile_->add(MetaOp::kEllipse, {l, t, r, b}); }
void MetafileDc::arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  metafile_->add(MetaOp::kArc, {l, t, r, b, xs, ys, xe, ye});
}
void MetafileDc::polygon(const DcPoint* points, int count) {
  if (points == nullptr || count < 2) return;
  // The count goes first because read_points() sizes its read from it. Fewer than 2 points leave
  // no record.
  metafile_->add(MetaOp::kPolygon, {count}, points, static_cast<std::size_t>(count) * sizeof(DcPoint));
}
void MetafileDc::polyline(const DcPoint* points, int count) {
  if (points == nullptr || count < 2) return;
  metafile_->add(MetaOp::kPolyline, {count}, points, static_cast<std::size_t>(count) * sizeof(DcPoint));
}
bool MetafileDc::flood_fill(int x, int y, ColorRef color, int type) {
  metafile_->add(MetaOp::kFloodFill, {x, y, as_int(color), type});
  // Whether the fill finds its border is known only at playback, so recording it counts as
  // success.
  return true;
}
void MetafileDc::set_pixel(int x, int y, ColorRef color) { metafile_->add(MetaOp::kSetPixel, {x, y, as_int(color)}); }
ColorRef MetafileDc::get_pixel(int, int) const { return kInvalidColor; }
void MetafileDc::text_out(int x, int y, std::string_view text) {
  // The length is stored as the third value, so the text needs no terminator and may contain zero
  // bytes.
  metafile_->add(MetaOp::kTextOut, {x, y, static_cast<std::int32_t>(text.size())}, text.data(), text.size());
}
// Uses the font's own values without applying the recorded mapping mode or extents.
DcSize MetafileDc::text_extent(std::string_view text) const { return gdi_text_extent(values_.font_value, text); }

namespace {

// Header and bits of a 24- or 32-bit DIB as one block; empty if refused.
std::vector<std::uint8_t> dib_block(const DibHeader& header, const std::uint8_t* bits) {
  if (bits == nullptr || header.width <= 0 || header.height == 0 || (header.bit_count != 24 && header.bit_count != 32))
    return {};
  // The caller must supply this many bytes. A 2 x 2 DIB of 24 bits has rows of 6 bytes padded to
  // 8, so 16 bytes are read. They are copied, and the caller may free its buffer afterwards.
  const std::size_t size = dib_stride(header.width, header.bit_count) * static_cast<std::size_t>(std::abs(header.height));
  std::vector<std::uint8_t> block(sizeof header + size);
  std::memcpy(block.data(), &header, sizeof header);
  std::memcpy(block.data() + sizeof header, bits, size);
  return block;
}

}  // namespace

int MetafileDc::set_dib_bits(int x, int y, int width, int height, int src_x, int src_y,
                             const DibHeader& header, const std::uint8_t* bits) {
  const std::vector<std::uint8_t> block = dib_block(header, bits);
  if (block.empty()) return 0;
  metafile_->add(MetaOp::kSetDibBits, {x, y, width, height, src_x, src_y}, block.data(), block.size());
  // Reports the requested number of rows, since nothing is clipped while recording; 0 stands for a
  // refused DIB.
  return height;
}

int MetafileDc::stretch_dib(int x, int y, int width, int height, int src_x, int src_y, int src_width,
                            int src_height, const DibHeader& header, const std::uint8_t* bits) {
  const std::vector<std::uint8_t> block = dib_block(header, bits);
  if (block.empty()) return 0;
  metafile_->add(MetaOp::kStretchDib, {x, y, width, height, src_x, src_y, src_width, src_height}, block.data(),
                 block.size());
  // The result counts source rows, not the rows covered at the destination.
  return src_height;
}

}  // namespace platform
