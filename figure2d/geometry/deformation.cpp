/*
 * Scales, mirrors, turns and shifts the elements of a run, or only checks that the results would
 * fit the store. The parameters are placed in the context's own transform fields, so the view
 * functions used for drawing do the arithmetic, and the fields are restored on return. Each
 * element head goes to Deformer, which handles points, sizes and angles by kind. An applying run
 * does not test ranges, so overflow shows only in a checking run.
 */
#include "figure2d/geometry/deformation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "figure2d/draw/display_mapping.h"
#include "figure2d/draw/shape_rules.h"
#include "figure2d/geometry/element_outlines.h"
#include "figure2d/geometry/stored_shapes.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kCoordLimit = 2147483647.0;
constexpr double kRadiusLimit = 4294967294.0;

// A NaN fails the comparison and so does not fit.
bool fits(double v) { return v >= -kCoordLimit && v <= kCoordLimit; }

// The context's transform fields, put back when the call ends.
class SavedTransform {
 public:
  // The order of values_ must match the indices in the destructor.
  explicit SavedTransform(FigureContext* ctx)
      : ctx_(ctx),
        values_{ctx->disp_offset[0], ctx->disp_offset[1], ctx->view_cx,  ctx->view_cy, ctx->view_sx,
                ctx->view_sy,        ctx->view_angle,     ctx->view_sin, ctx->view_cos} {}
  ~SavedTransform() {
    ctx_->disp_offset[0] = values_[0];
    ctx_->disp_offset[1] = values_[1];
    ctx_->view_cx = values_[2];
    ctx_->view_cy = values_[3];
    ctx_->view_sx = values_[4];
    ctx_->view_sy = values_[5];
    ctx_->view_angle = values_[6];
    ctx_->view_sin = values_[7];
    ctx_->view_cos = values_[8];
  }
  SavedTransform(const SavedTransform&) = delete;
  SavedTransform& operator=(const SavedTransform&) = delete;

 private:
  FigureContext* ctx_;
  std::array<double, 9> values_;
};

class Deformer {
 public:
  Deformer(FigureContext* ctx, bool apply) : ctx_(ctx), apply_(apply) {}

  // False when, checking, the element would not fit.
  bool element(int i) {
    switch (head_kind(ctx_, i)) {
      case kKindLine:
        // When applying, point returns true, so the second end is not skipped by the &&.
        return point(&ctx_->c4[i], &ctx_->c5[i]) && point(&ctx_->c6[i], &ctx_->c7[i]);
      case kKindArc:
        // Arcs take two slots; one whose second slot would lie beyond mat is left alone and counts
        // as fitting.
        return i + 1 > ctx_->mat || arc(i);
      case kKindAnk:
      case kKindKanji:
        return i + 1 > ctx_->mat || text(i);
      case kKindText7:
        return point(&ctx_->c4[i], &ctx_->c5[i]);
      case kKindFrame:
        return i + 1 > ctx_->mat || frame(i);
      default:
        return true;
    }
  }

 private:
  bool point(std::int32_t* x, std::int32_t* y) {
    double nx = 0.0;
    double ny = 0.0;
    view_transform(ctx_, *x, *y, &nx, &ny);
    // Checking returns before the store is written.
    if (!apply_) return fits(nx) && fits(ny);
    *x = round_int(nx);
    *y = round_int(ny);
    return true;
  }

  bool arc(int i) {
    StoredArc a = read_arc(ctx_, i);
    transform_arc_shape(ctx_, &a.r, &a.start, &a.end);
    double x = 0.0;
    double y = 0.0;
    view_transform(ctx_, a.cx, a.cy, &x, &y);
    if (!apply_) return fits(x) && fits(y) && a.r < kRadiusLimit;
    write_arc_centre(ctx_, i, x, y);
    // Radii above 2147483647 are kept as unsigned bits in the signed column: 3000000000 is stored
    // as -1294967296. The clamp keeps large values within the 64-bit conversion.
    ctx_->c6[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(
        static_cast<std::int64_t>(std::clamp(std::trunc(a.r + 0.5), 0.0, 9.0e18))));
    ctx_->c6[i + 1] = stored_angle(a.start);
    ctx_->c7[i + 1] = stored_angle(a.end);
    return true;
  }

  bool text(int i) {
    const int p = i + 1;
    double first = ctx_->c2[p];
    double second = ctx_->c3[p];
    double spacing = ctx_->c4[p];
    double angle = ctx_->c5[p] / kAngleUnit;
    int alignment = ctx_->c7[p] & 0xF;
    transform_text_shape(ctx_, &first, &second, &spacing, &angle, &alignment);
    if (!apply_) {
      // The box corners are tested besides the origin, since a text may reach past the limit
      // although its origin fits.
      for (const PlanePoint& c : text_exact_box(ctx_, i)) {
        double x = 0.0;
        double y = 0.0;
        view_transform(ctx_, c.x, c.y, &x, &y);
        if (!fits(x) || !fits(y)) return false;
      }
      return first < kCoordLimit && second < kCoordLimit && spacing < kCoordLimit && point(&ctx_->c4[i], &ctx_->c5[i]);
    }
    point(&ctx_->c4[i], &ctx_->c5[i]);
    ctx_->c2[p] = round_int(first);
    ctx_->c3[p] = round_int(second);
    ctx_->c4[p] = round_int(spacing);
    ctx_->c5[p] = stored_angle(angle);
    // Replaces only the four alignment bits.
    ctx_->c7[p] = (ctx_->c7[p] & ~0xF) | (alignment & 0xF);
    return true;
  }

  bool frame(int i) {
    // Both axes use the larger scale, so the frame keeps its proportions: scales 2 and -3 give 3.
    const double u = std::max(std::fabs(ctx_->view_sx), std::fabs(ctx_->view_sy));
    std::int32_t* corners[4] = {&ctx_->c6[i], &ctx_->c7[i], &ctx_->c6[i + 1], &ctx_->c7[i + 1]};
    if (!apply_) {
      // A corner value must fit the store's 32-bit column on both sides.
      for (std::int32_t* c : corners)
        if (!fits(*c * u)) return false;
      return point(&ctx_->c4[i], &ctx_->c5[i]);
    }
    for (std::int32_t* c : corners) *c = round_int(*c * u);
    ctx_->c4[i + 1] = stored_angle(normalize_degrees(ctx_->c4[i + 1] / kAngleUnit + ctx_->view_angle));
    return point(&ctx_->c4[i], &ctx_->c5[i]);
  }

  FigureContext* ctx_;
  bool apply_;
};
}  // namespace

int xtob_henkei(FigureContext* ctx, int start, double cx, double cy, double sx, double sy, double angle, double tx,
                double ty, int apply) {
  if (ctx == nullptr) return 0;
  // Must come before the fields are overwritten, since it captures the values to restore.
  SavedTransform saved(ctx);
  ctx->disp_offset[0] = tx;
  ctx->disp_offset[1] = ty;
  ctx->view_cx = cx;
  ctx->view_cy = cy;
  ctx->view_sx = sx;
  ctx->view_sy = sy;
  ctx->view_angle = angle;
  ctx->view_sin = std::sin(angle * kPi / 180.0);
  ctx->view_cos = std::cos(angle * kPi / 180.0);
  // Values of apply other than 1 mean check only.
  Deformer deformer(ctx, apply == 1);
  int result = 1;
  for_each_head(ctx, start, [&](int i) {
    if (deformer.element(i)) return true;
    // The first element that does not fit ends the walk.
    result = 0;
    return false;
  });
  return result;
}
