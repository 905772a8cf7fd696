/*
 * Draws the figure into a metafile of limited physical size and offers it to the clipboard in two
 * formats. copy_picture takes the box from figure_extents, has picture_size widen and cut it, and
 * draws with xtob_gdisp while BorrowedDisplay keeps print settings in the context. place_wmf
 * offers the byte form first and reports nothing, so the result of copy_picture depends on the
 * metafile picture alone. The context itself is changed during the drawing, so nothing else may
 * use it meanwhile.
 */
#include "figure2d/io/clipboard_picture.h"

#include <cstring>
#include <memory>

#include "figure2d/core/engine_utils.h"
#include "figure2d/draw/figure_drawing.h"
#include "figure2d/core/pen_cache.h"
#include "figure2d/geometry/extents.h"
#include "platform/clipboard/clipboard.h"
#include "platform/dc/metafile_dc.h"
#include "platform/dc/screens.h"
#include "platform/dc/wmf_export.h"
#include "platform/memory_blocks.h"
#include "platform/window/registered_names.h"

namespace {

constexpr double kMaxPictureMm = 320.0;
constexpr unsigned kShared = platform::kMemMoveable | platform::kMemZeroInit | platform::kMemShare;

// Cuts one side to 320 mm; the length in millimetres.
double side_mm(double low, double& high, double plot_scale, double print_scale) {
  // Both end units count, hence the + 1: with both scales 1, a side from 0 to 99 is 100 mm long.
  double mm = (high - low + 1.0) * plot_scale / print_scale;
  if (mm > kMaxPictureMm) {
    mm = kMaxPictureMm;
    // The same formula solved for high, so that the box and the cut length agree: low 0 and scales
    // 1 give high 319, again 320 units.
    high = low + kMaxPictureMm / plot_scale * print_scale - 1.0;
  }
  return mm;
}

// The display settings the drawing borrows, put back when it ends.
class BorrowedDisplay {
 public:
  // Saves the old values before overwriting them. The window and viewport are copied as blocks of
  // four doubles, so dwxmin and dvxmin must each stay first of four adjacent doubles in
  // FigureContext.
  BorrowedDisplay(FigureContext* ctx, const PictureSize& size) : ctx_(ctx) {
    std::memcpy(window_, &ctx->dwxmin, sizeof window_);
    std::memcpy(viewport_, &ctx->dvxmin, sizeof viewport_);
    std::memcpy(pens_, ctx->pen_color, sizeof pens_);
    scale_ = ctx->disp_bscale;
    pen_width_ = ctx->disp_pen_width;
    back_ = ctx->back_color;
    device_ = ctx->print_device;
    ctx->dwxmin = size.xmin;
    ctx->dwymin = size.ymin;
    ctx->dwxmax = size.xmax;
    ctx->dwymax = size.ymax;
    ctx->device_dpi = ctx->meta_dpi;
    // Logical units per figure unit; a box without width takes 1.0 instead of dividing by zero.
    ctx->disp_bscale = size.xmax > size.xmin ? size.x_ext / (size.xmax - size.xmin) : 1.0;
    ctx->dvxmin = ctx->dvymin = 0;
    ctx->dvxmax = size.x_ext;
    ctx->dvymax = size.y_ext;
    std::memcpy(ctx->pen_color, ctx->print_pen_color, sizeof pens_);
    ctx->disp_pen_width = -1;
    // Pens cached under the screen colours would otherwise be used again for the print colours
    // just copied in.
    release_pens(ctx);
    ctx->back_color = 0xFFFFFF;
    ctx->print_device = 2;
  }
  // The colours and pen width go back before release_pens, so pens made afterwards take the screen
  // settings and none made for the picture stays in the cache.
  ~BorrowedDisplay() {
    ctx_->back_color = back_;
    std::memcpy(ctx_->pen_color, pens_, sizeof pens_);
    ctx_->disp_pen_width = pen_width_;
    release_pens(ctx_);
    std::memcpy(&ctx_->dwxmin, window_, sizeof window_);
    std::memcpy(&ctx_->dvxmin, viewport_, sizeof viewport_);
    ctx_->disp_bscale = scale_;
    ctx_->print_device = device_;
  }
  BorrowedDisplay(const BorrowedDisplay&) = delete;
  BorrowedDisplay& operator=(const BorrowedDisplay&) = delete;

 private:
  FigureContext* ctx_;
  double window_[4], viewport_[4];
  ColorRef pens_[kColors];
  double scale_;
  int pen_width_;
  ColorRef back_;
  int device_;
};

// On false the block still belongs to the caller, which must free it; on true it is the
// clipboard's. The clipboard is opened and closed within the call, so two formats mean two
// separate openings.
bool place(unsigned format, platform::MemHandle block) {
  if (!platform::clipboard_open()) return false;
  const bool placed = platform::clipboard_set_data(format, block);
  platform::clipboard_close();
  return placed;
}

void place_wmf(const platform::Metafile& picture, const PictureSize& size, double dpi) {
  // The resolution travels in 16 bits, so a dpi that is not above 0 and below 65536 is replaced:
  // 70000 becomes 1440.
  const auto bytes = platform::wmf_bytes(
      picture, platform::WmfBounds{0, 0, static_cast<std::int16_t>(size.x_ext), static_cast<std::int16_t>(size.y_ext),
                                   static_cast<std::uint16_t>(dpi > 0 && dpi < 65536 ? dpi : 1440)});
  const std::uint32_t format = platform::register_name("image/x-wmf");
  if (!bytes || format == 0) return;
  platform::MemHandle block = platform::mem_alloc(kShared, bytes->size());
  if (block == nullptr) return;
  std::memcpy(platform::mem_lock(block), bytes->data(), bytes->size());
  platform::mem_unlock(block);
  if (!place(format, block)) platform::mem_free(block);
}

}  // namespace

PictureSize picture_size(const FigureContext* ctx, double xmin, double ymin, double xmax, double ymax) {
  // One millimetre in figure units, added on each side. With scales 1 a box from 0 to 99 becomes
  // -1 to 100, which is 102 mm; at a meta_dpi of 254 a unit is 0.1 mm and the extent 1020.
  const double border = ctx->print_scale / ctx->plot_scale;
  PictureSize size{xmin - border, ymin - border, xmax + border, ymax + border, 0, 0, 0, 0};
  size.width_mm = side_mm(size.xmin, size.xmax, ctx->plot_scale, ctx->print_scale);
  size.height_mm = side_mm(size.ymin, size.ymax, ctx->plot_scale, ctx->print_scale);
  const double mm_per_unit = 25.4 / ctx->meta_dpi;
  size.x_ext = round_int(size.width_mm / mm_per_unit);
  size.y_ext = round_int(size.height_mm / mm_per_unit);
  return size;
}

bool copy_picture(FigureContext* ctx, int start) {
  double xmin, ymin, xmax, ymax;
  figure_extents(ctx, start, &xmin, &ymin, &xmax, &ymax, 0);
  const PictureSize size = picture_size(ctx, xmin, ymin, xmax, ymax);
  platform::MetafileDc dc;
  int view_x = 0, view_y = 0;
  // Only this type records a viewport in screen pixels; the others keep 0 by 0. At 96 dpi, 102 mm
  // is about 386 pixels.
  if (ctx->meta_type == 1) {
    const double mm_per_pixel = 25.4 / platform::screen_dpi();
    view_x = round_int(size.width_mm / mm_per_pixel);
    view_y = round_int(size.height_mm / mm_per_pixel);
  }
  dc.set_map_mode(platform::kMapAnisotropic);
  dc.set_window_ext(size.x_ext, size.y_ext);
  dc.set_viewport_ext(view_x, view_y);
  {
    // The drawing must stay inside this block: the destructor puts the screen colours and window
    // back at its end.
    BorrowedDisplay borrowed(ctx, size);
    xtob_gdisp(ctx, &dc, start, 13, ctx->paint_mode);
  }
  const std::shared_ptr<const platform::Metafile> picture = dc.close();
  place_wmf(*picture, size, ctx->meta_dpi);
  // From here on the handle needs an owner. Each failing exit below deletes it; after success it
  // lives on in the placed block, which holds it as an integer, so neither may be freed here.
  const platform::MetafileHandle handle = platform::metafile_register(picture);
  if (handle == nullptr) return false;
  platform::MemHandle block = platform::mem_alloc(kShared, sizeof(platform::MetafilePicture));
  if (block == nullptr) {
    platform::metafile_delete(handle);
    return false;
  }
  platform::MetafilePicture head;
  head.map_mode = platform::kMapAnisotropic;
  head.x_ext = size.x_ext;
  head.y_ext = size.y_ext;
  head.metafile = reinterpret_cast<std::uintptr_t>(handle);
  std::memcpy(platform::mem_lock(block), &head, sizeof head);
  platform::mem_unlock(block);
  if (place(platform::kClipMetafilePicture, block)) return true;
  platform::metafile_delete(handle);
  platform::mem_free(block);
  return false;
}
