#include "platform/dc/metafile_dc.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/dc/gdi_text.h"

namespace platform {
namespace {

struct DibCopy {
  DibHeader header;
  std::vector<std::uint8_t> bits;
};

std::shared_ptr<const DibCopy> copy_dib(const DibHeader& header, const std::uint8_t* bits) {
  auto copy = std::make_shared<DibCopy>();
  copy->header = header;
  if (bits != nullptr && header.width > 0) {
    const std::size_t bytes = dib_stride(header.width, header.bit_count) * static_cast<std::size_t>(std::abs(header.height));
    copy->bits.assign(bits, bits + bytes);
  }
  return copy;
}

}  // namespace

void Metafile::Player::select(const GdiObject& object) {
  GdiHandle handle = nullptr;
  if (const auto* pen = std::get_if<PenSpec>(&object)) handle = create_pen_ext(pen->style, pen->width, pen->color);
  else if (const auto* brush = std::get_if<BrushSpec>(&object)) handle = brush->hollow ? stock_object(kStockNullBrush) : create_solid_brush(brush->color);
  else if (const auto* font = std::get_if<LogFont>(&object)) handle = create_font(*font);
  else if (const auto* region = std::get_if<RegionSpec>(&object))
    handle = create_rect_region(region->rect.left, region->rect.top, region->rect.right, region->rect.bottom);
  if (handle == nullptr) return;
  const GdiHandle previous = dc.select_object(handle);
  if (std::holds_alternative<RegionSpec>(object)) {
    delete_object(handle);
    return;
  }
  created.push_back(handle);
  // Remember what each kind replaced the first time.
  const auto kind_of = [](GdiHandle h) { auto v = gdi_object(h); return v ? static_cast<int>(v->index()) : -1; };
  bool seen = false;
  for (GdiHandle original : originals) seen = seen || kind_of(original) == static_cast<int>(object.index());
  if (!seen && previous != nullptr) originals.push_back(previous);
}

void Metafile::play(Dc& target) const {
  Player player{target, {}, {}};
  for (const Record& record : records_) record(player);
  for (GdiHandle original : player.originals) target.select_object(original);
  for (GdiHandle handle : player.created) delete_object(handle);
}

MetafileDc::MetafileDc() : metafile_(std::make_shared<Metafile>()) {
  values_.pen = stock_object(kStockBlackPen);
  values_.brush = stock_object(kStockWhiteBrush);
  values_.font = stock_object(kStockSystemFont);
  values_.font_value = std::get<LogFont>(*gdi_object(values_.font));
}

std::shared_ptr<const Metafile> MetafileDc::close() { return std::exchange(metafile_, std::make_shared<Metafile>()); }

void MetafileDc::record(std::function<void(Dc&)> call) {
  metafile_->add([call = std::move(call)](Metafile::Player& player) { call(player.dc); });
}

int MetafileDc::set_rop2(int rop) {
  record([rop](Dc& dc) { dc.set_rop2(rop); });
  return std::exchange(values_.rop, rop);
}
int MetafileDc::set_bk_mode(int mode) {
  record([mode](Dc& dc) { dc.set_bk_mode(mode); });
  return std::exchange(values_.bk_mode, mode);
}
ColorRef MetafileDc::set_bk_color(ColorRef color) {
  record([color](Dc& dc) { dc.set_bk_color(color); });
  return std::exchange(values_.bk_color, color);
}
ColorRef MetafileDc::set_text_color(ColorRef color) {
  record([color](Dc& dc) { dc.set_text_color(color); });
  return std::exchange(values_.text_color, color);
}
int MetafileDc::set_poly_fill_mode(int mode) {
  record([mode](Dc& dc) { dc.set_poly_fill_mode(mode); });
  return std::exchange(values_.fill_mode, mode);
}
int MetafileDc::set_stretch_mode(int mode) {
  record([mode](Dc& dc) { dc.set_stretch_mode(mode); });
  return std::exchange(values_.stretch_mode, mode);
}

GdiHandle MetafileDc::select_object(GdiHandle object) {
  const auto value = gdi_object(object);
  if (!value) return nullptr;
  metafile_->add([v = *value](Metafile::Player& player) { player.select(v); });
  if (std::holds_alternative<PenSpec>(*value)) return std::exchange(values_.pen, object);
  if (std::holds_alternative<BrushSpec>(*value)) return std::exchange(values_.brush, object);
  if (const auto* font = std::get_if<LogFont>(&*value)) {
    values_.font_value = *font;
    return std::exchange(values_.font, object);
  }
  return object;
}

bool MetafileDc::select_clip_region(GdiHandle region) {
  if (region == nullptr) {
    record([](Dc& dc) { dc.select_clip_region(nullptr); });
    return true;
  }
  const auto value = gdi_object(region);
  if (!value || !std::holds_alternative<RegionSpec>(*value)) return false;
  metafile_->add([v = *value](Metafile::Player& player) { player.select(v); });
  return true;
}

int MetafileDc::set_map_mode(int mode) {
  record([mode](Dc& dc) { dc.set_map_mode(mode); });
  return std::exchange(values_.map_mode, mode);
}
DcSize MetafileDc::set_window_ext(int cx, int cy) {
  record([cx, cy](Dc& dc) { dc.set_window_ext(cx, cy); });
  return std::exchange(values_.window_ext, DcSize{cx, cy});
}
DcSize MetafileDc::set_viewport_ext(int cx, int cy) {
  record([cx, cy](Dc& dc) { dc.set_viewport_ext(cx, cy); });
  return std::exchange(values_.viewport_ext, DcSize{cx, cy});
}
DcPoint MetafileDc::set_window_org(int x, int y) {
  record([x, y](Dc& dc) { dc.set_window_org(x, y); });
  return std::exchange(values_.window_org, DcPoint{x, y});
}
DcPoint MetafileDc::set_viewport_org(int x, int y) {
  record([x, y](Dc& dc) { dc.set_viewport_org(x, y); });
  return std::exchange(values_.viewport_org, DcPoint{x, y});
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
  record([x, y](Dc& dc) { dc.move_to(x, y); });
  return std::exchange(values_.position, DcPoint{x, y});
}
void MetafileDc::line_to(int x, int y) {
  record([x, y](Dc& dc) { dc.line_to(x, y); });
  values_.position = {x, y};
}
void MetafileDc::rectangle(int l, int t, int r, int b) {
  record([=](Dc& dc) { dc.rectangle(l, t, r, b); });
}
void MetafileDc::ellipse(int l, int t, int r, int b) {
  record([=](Dc& dc) { dc.ellipse(l, t, r, b); });
}
void MetafileDc::arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  record([=](Dc& dc) { dc.arc(l, t, r, b, xs, ys, xe, ye); });
}
void MetafileDc::polygon(const DcPoint* points, int count) {
  if (points == nullptr || count < 2) return;
  record([p = std::vector<DcPoint>(points, points + count)](Dc& dc) { dc.polygon(p.data(), static_cast<int>(p.size())); });
}
void MetafileDc::polyline(const DcPoint* points, int count) {
  if (points == nullptr || count < 2) return;
  record([p = std::vector<DcPoint>(points, points + count)](Dc& dc) { dc.polyline(p.data(), static_cast<int>(p.size())); });
}
bool MetafileDc::flood_fill(int x, int y, ColorRef color, int type) {
  record([=](Dc& dc) { dc.flood_fill(x, y, color, type); });
  return true;
}
void MetafileDc::set_pixel(int x, int y, ColorRef color) {
  record([=](Dc& dc) { dc.set_pixel(x, y, color); });
}
ColorRef MetafileDc::get_pixel(int, int) const { return kInvalidColor; }
void MetafileDc::text_out(int x, int y, std::string_view text) {
  record([x, y, t = std::string(text)](Dc& dc) { dc.text_out(x, y, t); });
}
DcSize MetafileDc::text_extent(std::string_view text) const { return gdi_text_extent(values_.font_value, text); }

int MetafileDc::set_dib_bits(int x, int y, int width, int height, int src_x, int src_y,
                             const DibHeader& header, const std::uint8_t* bits) {
  if (bits == nullptr) return 0;
  record([=, dib = copy_dib(header, bits)](Dc& dc) {
    dc.set_dib_bits(x, y, width, height, src_x, src_y, dib->header, dib->bits.data());
  });
  return height;
}

int MetafileDc::stretch_dib(int x, int y, int width, int height, int src_x, int src_y, int src_width,
                            int src_height, const DibHeader& header, const std::uint8_t* bits) {
  if (bits == nullptr) return 0;
  record([=, dib = copy_dib(header, bits)](Dc& dc) {
    dc.stretch_dib(x, y, width, height, src_x, src_y, src_width, src_height, dib->header, dib->bits.data());
  });
  return src_height;
}

}  // namespace platform
