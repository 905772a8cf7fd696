/*
 * Writes two small figure files through the figure engine and reads a figure back for comparison.
 * Both writers follow one order: open and lock a figure, set scales, origin, layer visibility and
 * pens in its context, add the elements, then save. The first refused step returns false before
 * anything is saved, and the wrapper releases the lock and the handle on every way out.
 */
#include "tests/scene/figures/sample_figures.h"

namespace scene_test {
namespace {

constexpr int kShown = 1;
constexpr int kHidden = 2;

// A figure opened and locked for writing.
class WritableFigure {
 public:
  // Relies on the handle being declared before the context, since members initialise in that
  // order. A failed open skips the lock and leaves the context null, which the writers test for.
  WritableFigure() : handle_(riru_open()), context_(handle_ != nullptr ? riru_lock(handle_) : nullptr) {}
  ~WritableFigure() {
    // Undoes only the steps that succeeded, the lock before the handle it was taken on.
    if (context_ != nullptr) riru_unlock(handle_);
    if (handle_ != nullptr) riru_close(handle_);
  }
  KobufigContext* get() const { return context_; }

 private:
  KobufigHandle handle_;
  KobufigContext* context_;
};

bool save(KobufigContext* f, const std::filesystem::path& path) {
  return xtob_write(f, path.string().c_str(), 0, 0.0) == 1;
}

}  // namespace

bool write_sample_figure(const std::filesystem::path& path) {
  using S = SampleFigure;
  WritableFigure figure;
  KobufigContext* f = figure.get();
  if (f == nullptr) return false;
  f->plot_scale = S::kUnit;
  f->print_scale = S::kPlotScale;
  f->gentenx = S::kOriginX;
  f->genteny = S::kOriginY;
  f->disp_layer[kShown] = 1;
  f->disp_layer[kHidden] = 0;
  f->pen_color[1] = S::kRed;
  f->print_pen_color[1] = S::kRed;
  f->pen_width[1] = 2;
  f->pen_color[3] = S::kGreen;
  // Width 0 keeps the "AB" text in the file but out of the pasted line lists.
  f->pen_width[3] = 0;
  // Blue goes into the print pen table only, so blue lines show that this table was read.
  f->print_pen_color[15] = S::kBlue;
  // Above the limit of 10 that the paste test expects, so the clamp takes effect.
  f->pen_width[15] = 12;
  if (xtob_set_line(f, nullptr, 0, -1, S::kLine[0], S::kLine[1], S::kLine[2], S::kLine[3], kShown, 1, 1, 1) < 0)
    return false;
  if (xtob_set_line(f, nullptr, 0, -1, S::kHiddenLine[0], S::kHiddenLine[1], S::kHiddenLine[2], S::kHiddenLine[3],
                    kHidden, 1, 1, 1) < 0)
    return false;
  if (xtob_set_text(f, nullptr, 0, -1, "AB", -1, S::kTextBase[0], S::kTextBase[1], S::kTextWidth, S::kTextHeight,
                    S::kTextSpacing, 0, 0, 5, kShown, 1, 3, 1) < 0)
    return false;
  const int kanji = xtob_set_text(f, nullptr, 0, -1, "\x82\x60\x82\x61", -1, 500, 500, 100, 100, 0, 0, 0, 0, kShown,
                                  1, 1, 1);
  if (kanji < 0) return false;
  // Keeps the low byte and puts 20 into the bits above it: 20 << 8 is 0x1400, so a low byte of
  // 0x01 gives 0x1401.
  f->c3[kanji] = (f->c3[kanji] & 0xFF) | 20 << 8;  // a colour number beyond the 16 pens
  return save(f, path);
}

bool write_line_figure(const std::filesystem::path& path, double x1, double y1, double x2, double y2) {
  WritableFigure figure;
  KobufigContext* f = figure.get();
  if (f == nullptr) return false;
  // Equal scales and a zero origin let a paste at scale 1 keep the line's length.
  f->plot_scale = 1;
  f->print_scale = 1;
  f->gentenx = 0;
  f->genteny = 0;
  f->disp_layer[kShown] = 1;
  f->pen_color[1] = 0x0000FF;
  f->print_pen_color[1] = 0x0000FF;
  f->pen_width[1] = 2;
  if (xtob_set_line(f, nullptr, 0, -1, x1, y1, x2, y2, kShown, 1, 1, 1) < 0) return false;
  return save(f, path);
}

ReadFigure::ReadFigure(const std::filesystem::path& path) : handle_(riru_open()), context_(riru_lock(handle_)) {
  xtob_read(context_, path.string().c_str(), 0);
}

ReadFigure::~ReadFigure() {
  riru_unlock(handle_);
  riru_close(handle_);
}

}  // namespace scene_test
