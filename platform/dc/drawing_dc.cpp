/*
 * Keeps the state of a device context and turns logical drawing calls into device ones. Setters
 * check and store; a drawing call maps its points with the current origins and scales, and passes
 * the result to a dev_ function that does the painting. Pen, brush and font are held twice, as the
 * handle to give back on the next selection and as a copied description to draw with, and the two
 * must change together. save_state and restore_state carry all of this on a stack.
 */
#include "platform/dc/drawing_dc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "platform/dc/gdi_text.h"

namespace platform {
namespace {

// Device coordinates keep to 28 bits, as on the platform the drawings were
// made for, so differences of two coordinates always fit an int.
constexpr double kCoordLimit = 134217727.0;

// Clamped before rounding, since lround has no defined result for a value that does not fit.
// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int round_to_int(double v) { return static_cast<int>(std::lround(std::clamp(v, -kCoordLimit, kCoordLimit))); }

// Logical units per inch of the fixed map modes (0 for the free ones).
int units_per_inch(int mode) {
  switch (mode) {
    case kMapLoMetric: return 254;
    case kMapHiMetric: return 2540;
    case kMapLoEnglish: return 100;
    case kMapHiEnglish: return 1000;
    case kMapTwips: return 1440;
    default: return 0;
  }
}

// Block arguments beyond the coordinate space are refused before any sum.
bool block_in_range(std::initializer_list<int> values) {
  // Compared as doubles, because std::abs of the lowest int would overflow. Two values within the
  // limit add up to less than 2^28, so the int sums made afterwards fit.
  for (int v : values)
    if (std::abs(static_cast<double>(v)) > kCoordLimit) return false;
  return true;
}

}  // namespace

// The stock handles must resolve to objects of just these kinds: the results are used unchecked.
DrawingDc::DrawingDc()
    : pen_handle_(stock_object(kStockBlackPen)),
      brush_handle_(stock_object(kStockWhiteBrush)),
      font_handle_(stock_object(kStockSystemFont)) {
  pen_ = std::get<PenDesc>(*gdi_object(pen_handle_));
  brush_ = std::get<BrushDesc>(*gdi_object(brush_handle_));
  font_ = std::get<LogFont>(*gdi_object(font_handle_));
}

int DrawingDc::set_rop2(int rop) {
  // A refused value returns 0 and leaves the state as it was; the other mode setters do the same.
  if (rop < kRopBlack || rop > kRopWhite) return 0;
  return std::exchange(rop_, rop);
}

int DrawingDc::set_bk_mode(int mode) {
  if (mode != kBkTransparent && mode != kBkOpaque) return 0;
  return std::exchange(bk_mode_, mode);
}

// Only the three colour bytes are kept; the top byte is dropped.
ColorRef DrawingDc::set_bk_color(ColorRef color) { return std::exchange(bk_color_, color & 0xFFFFFF); }
ColorRef DrawingDc::set_text_color(ColorRef color) { return std::exchange(text_color_, color & 0xFFFFFF); }

int DrawingDc::set_poly_fill_mode(int mode) {
  if (mode != kFillAlternate && mode != kFillWinding) return 0;
  return std::exchange(fill_mode_, mode);
}

int DrawingDc::set_stretch_mode(int mode) {
  if (mode < kStretchAndScans || mode > kStretchHalftone) return 0;
  return std::exchange(stretch_mode_, mode);
}

// The kind of object decides which slot is replaced. An unknown handle changes nothing and returns
// null.
GdiHandle DrawingDc::select_object(GdiHandle object) {
  const auto value = gdi_object(object);
  if (!value) return nullptr;
  if (const auto* pen = std::get_if<PenDesc>(&*value)) {
    pen_ = *pen;
    return std::exchange(pen_handle_, object);
  }
  if (const auto* brush = std::get_if<BrushDesc>(&*value)) {
    brush_ = *brush;
    return std::exchange(brush_handle_, object);
  }
  if (const auto* font = std::get_if<LogFont>(&*value)) {
    font_ = *font;
    return std::exchange(font_handle_, object);
  }
  // No region handle is kept, so the caller gets back the handle it passed, not the former clip.
  // Getting that clip back takes save_state and restore_state.
  select_clip_region(object);
  return object;
}

bool DrawingDc::select_clip_region(GdiHandle region) {
  if (region == nullptr) {
    clip_.reset();
    return true;
  }
  const auto value = gdi_object(region);
  const auto* clip_rect = value ? std::get_if<RegionDesc>(&*value) : nullptr;
  // A handle that is no region leaves the present clip in place; only null removes it.
  if (clip_rect == nullptr) return false;
  // The rectangle is copied in device coordinates, so later changes of the mapping do not move it.
  clip_ = clip_rect->rect;
  return true;
}

int DrawingDc::set_map_mode(int mode) {
  if (mode < kMapText || mode > kMapAnisotropic) return 0;
  const int previous = std::exchange(map_mode_, mode);
  // A fixed mode sets both extents so that one inch of units covers one inch of pixels: for
  // kMapLoMetric at 96 dpi, 254 units span 96 pixels. The negative y extent makes logical y grow
  // upwards. The two free modes keep the extents they find until new ones are set.
  if (const int upi = units_per_inch(mode)) {
    const int dpi = device_dpi();
    window_ext_ = {upi, upi};
    viewport_ext_ = {dpi, -dpi};
  } else if (mode == kMapText) {
    window_ext_ = viewport_ext_ = {1, 1};
  }
  return previous;
}

DcSize DrawingDc::set_window_ext(int cx, int cy) {
  const DcSize previous = window_ext_;
  // Fixed modes ignore the call, and zero is refused because the scales divide by this extent. The
  // return value is the previous extent either way, so it does not tell whether the new one was
  // taken.
  if ((map_mode_ == kMapIsotropic || map_mode_ == kMapAnisotropic) && cx != 0 && cy != 0)
    window_ext_ = {cx, cy};
  return previous;
}

DcSize DrawingDc::set_viewport_ext(int cx, int cy) {
  const DcSize previous = viewport_ext_;
  // A zero here would make a scale of 0, by which to_logical and text_extent divide.
  if ((map_mode_ == kMapIsotropic || map_mode_ == kMapAnisotropic) && cx != 0 && cy != 0)
    viewport_ext_ = {cx, cy};
  return previous;
}

DcPoint DrawingDc::set_window_org(int x, int y) { return std::exchange(window_org_, DcPoint{x, y}); }
DcPoint DrawingDc::set_viewport_org(int x, int y) { return std::exchange(viewport_org_, DcPoint{x, y}); }

// In the isotropic mode both axes use the smaller magnitude, each with its own sign. A window of
// 100 x 100 on a viewport of 300 x -200 gives 3 and -2, so scale_x returns 2 and scale_y -2.
double DrawingDc::scale_x() const {
  const double sx = static_cast<double>(viewport_ext_.cx) / window_ext_.cx;
  if (map_mode_ != kMapIsotropic) return sx;
  const double sy = static_cast<double>(viewport_ext_.cy) / window_ext_.cy;
  return std::copysign(std::min(std::abs(sx), std::abs(sy)), sx);
}

double DrawingDc::scale_y() const {
  const double sy = static_cast<double>(viewport_ext_.cy) / window_ext_.cy;
  if (map_mode_ != kMapIsotropic) return sy;
  const double sx = static_cast<double>(viewport_ext_.cx) / window_ext_.cx;
  return std::copysign(std::min(std::abs(sx), std::abs(sy)), sy);
}

// The differences are taken as doubles so that far-apart ints cannot overflow. With window origin
// 10, scale 2 and viewport origin 5, x = 30 maps to (30 - 10) * 2 + 5 = 45.
DcPoint DrawingDc::to_device(int x, int y) const {
  const double dx = (static_cast<double>(x) - window_org_.x) * scale_x() + viewport_org_.x;
  const double dy = (static_cast<double>(y) - window_org_.y) * scale_y() + viewport_org_.y;
  return {round_to_int(dx), round_to_int(dy)};
}

// Inverse of to_device only up to rounding: at scale 0.5 with zero origins, 3 maps to 2, and 2
// maps back to 4.
DcPoint DrawingDc::to_logical(int x, int y) const {
  return {round_to_int((static_cast<double>(x) - viewport_org_.x) / scale_x() + window_org_.x),
          round_to_int((static_cast<double>(y) - viewport_org_.y) / scale_y() + window_org_.y)};
}

// The corners are put in order after mapping, because a negative scale swaps them even when the
// caller's were ordered.
DcRect DrawingDc::device_rect(int left, int top, int right, int bottom) const {
  const DcPoint a = to_device(left, top);
  const DcPoint b = to_device(right, bottom);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

int DrawingDc::device_caps(int index) const {
  const DcSize size = device_size();
  const int dpi = device_dpi();
  switch (index) {
    // 960 pixels at 96 dpi give 254 mm.
    case kCapHorzSizeMm: return round_to_int(size.cx * 25.4 / dpi);
    case kCapVertSizeMm: return round_to_int(size.cy * 25.4 / dpi);
    case kCapHorzRes:
    case kCapPhysicalWidth: return size.cx;
    case kCapVertRes:
    case kCapPhysicalHeight: return size.cy;
    case kCapBitsPixel: return 24;
    case kCapPlanes: return 1;
    // Windows also answers -1 for devices of more than 8 bits per pixel.
    case kCapNumColors: return -1;
    case kCapLogPixelsX:
    case kCapLogPixelsY: return dpi;
    default: return 0;
  }
}

// The values are given by position and must follow the order of Saved's members. A new piece of
// state has to be added there, here and in restore_state, or it will not survive a save and
// restore.
DrawingDc::Saved DrawingDc::snapshot() const {
  return Saved{pen_,         brush_,       font_,        pen_handle_, brush_handle_, font_handle_,
               rop_,         bk_mode_,     fill_mode_,   stretch_mode_, map_mode_,   bk_color_,
               text_color_,  clip_,        window_org_,  viewport_org_, position_,   window_ext_,
               viewport_ext_};
}

int DrawingDc::save_state() {
  saved_.push_back(snapshot());
  return static_cast<int>(saved_.size());
}

bool DrawingDc::restore_state(int depth) {
  const int size = static_cast<int>(saved_.size());
  // Depths count from 1, and -1 is the latest save: with three saved, -1 means 3 and -3 means 1.
  // Depth 0 is refused by the range check.
  const int target = depth < 0 ? size + depth + 1 : depth;
  if (target < 1 || target > size) return false;
  // Copied out first, since the resize destroys this entry together with those saved after it.
  const Saved s = saved_[static_cast<std::size_t>(target - 1)];
  saved_.resize(static_cast<std::size_t>(target - 1));
  pen_ = s.pen;
  brush_ = s.brush;
  font_ = s.font;
  pen_handle_ = s.pen_handle;
  brush_handle_ = s.brush_handle;
  font_handle_ = s.font_handle;
  rop_ = s.rop;
  bk_mode_ = s.bk_mode;
  fill_mode_ = s.fill_mode;
  stretch_mode_ = s.stretch_mode;
  map_mode_ = s.map_mode;
  bk_color_ = s.bk_color;
  text_color_ = s.text_color;
  clip_ = s.clip;
  window_org_ = s.window_org;
  viewport_org_ = s.viewport_org;
  position_ = s.position;
  window_ext_ = s.window_ext;
  viewport_ext_ = s.viewport_ext;
  return true;
}

PenDesc DrawingDc::device_pen() const {
  PenDesc pen = pen_;
  // A plain pen of width 0 or 1 is not scaled. Others follow the x scale but never vanish: width 3
  // at scale 0.1 rounds to 0 and is raised to 1.
  if (pen.width > 1 || (pen.style & kPenGeometric))
    pen.width = std::max(1, round_to_int(pen.width * std::abs(scale_x())));
  return pen;
}

// Scaled by magnitudes only, so a flipped axis does not change the sign of the height, which in a
// LogFont tells character height from cell height: -12 at scale -2 gives -24.
LogFont DrawingDc::device_font() const {
  LogFont font = font_;
  font.height = round_to_int(font.height * std::abs(scale_y()));
  font.width = round_to_int(font.width * std::abs(scale_x()));
  return font;
}

// The position is kept in logical units, so a change of mapping before the next line_to moves the
// line's start as well.
DcPoint DrawingDc::move_to(int x, int y) { return std::exchange(position_, DcPoint{x, y}); }

void DrawingDc::line_to(int x, int y) {
  dev_polyline({to_device(position_.x, position_.y), to_device(x, y)}, false);
  // Moved only after drawing, as the old position is the line's start.
  position_ = {x, y};
}

void DrawingDc::rectangle(int left, int top, int right, int bottom) {
  dev_rectangle(device_rect(left, top, right, bottom));
}

void DrawingDc::ellipse(int left, int top, int right, int bottom) {
  dev_ellipse(device_rect(left, top, right, bottom));
}

void DrawingDc::arc(int left, int top, int right, int bottom, int x_start, int y_start, int x_end,
                    int y_end) {
  // The start and end points are mapped singly and keep their roles; only the box has its corners
  // ordered.
  dev_arc(device_rect(left, top, right, bottom), to_device(x_start, y_start), to_device(x_end, y_end));
}

void DrawingDc::polygon(const DcPoint* points, int count) {
  if (points == nullptr || count < 2) return;
  std::vector<DcPoint> device(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) device[static_cast<std::size_t>(i)] = to_device(points[i].x, points[i].y);
  dev_polygon(device);
}

// Unlike line_to, this neither uses nor moves the current position.
void DrawingDc::polyline(const DcPoint* points, int count) {
  if (points == nullptr || count < 2) return;
  std::vector<DcPoint> device(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) device[static_cast<std::size_t>(i)] = to_device(points[i].x, points[i].y);
  dev_polyline(device, false);
}

bool DrawingDc::flood_fill(int x, int y, ColorRef color, int type) {
  if (type != kFloodBorder && type != kFloodSurface) return false;
  return dev_flood_fill(to_device(x, y), color & 0xFFFFFF, type);
}

void DrawingDc::set_pixel(int x, int y, ColorRef color) { dev_set_pixel(to_device(x, y), color & 0xFFFFFF); }
ColorRef DrawingDc::get_pixel(int x, int y) const { return dev_get_pixel(to_device(x, y)); }

void DrawingDc::text_out(int x, int y, std::string_view text) {
  if (text.empty()) return;
  dev_text(to_device(x, y), device_font(), text);
}

// Measures with the same scaled font text_out draws with, then divides back to logical units, so
// the result holds for the present mapping only. A device width of 45 at scale 2 gives 22.5,
// rounded to 23.
DcSize DrawingDc::text_extent(std::string_view text) const {
  const DcSize device = gdi_text_extent(device_font(), text);
  return {round_to_int(device.cx / std::abs(scale_x())), round_to_int(device.cy / std::abs(scale_y()))};
}

int DrawingDc::set_dib_bits(int x, int y, int width, int height, int src_x, int src_y,
                            const DibHeader& header, const std::uint8_t* bits) {
  if (bits == nullptr || width <= 0 || height <= 0) return 0;
  // Must come before the sums below, which are made in int.
  if (!block_in_range({x, y, width, height, src_x, src_y, header.width, header.height})) return 0;
  const DcPoint at = to_device(x, y);
  // Source y counts from the bottom row of the DIB.
  const int top = header.height - src_y - height;
  const DcPoint end = to_device(x + width, y + height);
  return dev_dib({at.x, at.y, end.x, end.y}, {src_x, top, src_x + width, top + height},
                 header, bits);
}

int DrawingDc::stretch_dib(int x, int y, int width, int height, int src_x, int src_y, int src_width,
                           int src_height, const DibHeader& header, const std::uint8_t* bits) {
  // The destination's width and height may be negative, as device_rect orders the corners; the
  // source's must be positive.
  if (bits == nullptr || width == 0 || height == 0 || src_width <= 0 || src_height <= 0) return 0;
  if (!block_in_range({x, y, width, height, src_x, src_y, src_width, src_height, header.width, header.height})) return 0;
  const DcRect dest = device_rect(x, y, x + width, y + height);
  // Turns the distance from the bottom into the first row from the top: with 100 rows, src_y 10
  // and src_height 30 this is 60, so rows 60 to 89 are drawn.
  const int top = header.height - src_y - src_height;
  return dev_dib(dest, {src_x, top, src_x + src_width, top + src_height}, header, bits);
}

}  // namespace platform
