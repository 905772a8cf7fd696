// Ellipsoid bands: the outer and inner surfaces cell by cell, then the flat
// or walled faces that close a partial band.

#include "scene/generators/ellipsoid_band.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "common/geometry/polygon_measure.h"
#include "common/geometry/scene_matrix.h"
#include "common/geometry/scene_vectors.h"
#include "common/geometry/small_geometry.h"
#include "scene/generators/face_numbers.h"
#include "scene/generators/face_steps.h"
#include "scene/generators/generator_numbers.h"
#include "scene/tree/generator_ops.h"
#include "scene/tree/xleaves.h"

using generator_numbers::clamp_divisions;
using generator_numbers::wrap_degrees;

// Builds part or all of an ellipsoid surface as a grid of quads, with an optional inner surface
// and faces that close its open ends. MakeEllipsoidSegment turns sizes and angles into a band
// description, and TessellateSphere hands that to a builder. The builder corrects the limits,
// fixes the cell counts, works out the cells' sines and cosines, then the texture lengths, and
// lays the rows from the top down. Each of these steps uses the results of the ones before it.
// Working arrays are shared by the bands built on a thread, so one band must be finished before
// the next is started.
int shell_mode_for_thickness(double thickness1) {
  if (thickness1 >= 0) return kShellWalled;
  return thickness1 >= -1.5 ? kShellInner : kShellOuter;
}

namespace {

// Least advance of the image per cell, so that very narrow columns still move it along.
constexpr double kMinimumTextureStep = 0.1;

// The band's limits after its corrections.
struct BandLimits {
  // Degrees. The phi values count down from the top pole, 0 to 180, and the lambda values are
  // longitudes.
  double phi0, phi1, lambda0, lambda1;

  // A turn computed as end - start may miss 360 by a rounding step.
  bool partial_sweep() const { return lambda1 - lambda0 < 360 - 1e-9; }
  bool partial_latitudes() const { return phi1 - phi0 < 180 - 1e-9; }
};

// Makes any input usable. A bad limit replaces its whole pair: latitudes 100 to 80 become 0 to
// 180. The longitudes are checked before they are cut to one turn, so 30 to 750 passes the check
// and becomes 30 to 390.
BandLimits corrected_limits(const EllipsoidBand& band) {
  BandLimits l{band.latitude0, std::min(band.latitude1, 180.0), band.longitude0, band.longitude1};
  // Written so that NaN falls back to the whole range too.
  if (!(l.phi0 >= 0 && l.phi0 < 180 && l.phi1 > l.phi0)) {
    l.phi0 = 0;
    l.phi1 = 180;
  }
  if (!(std::isfinite(l.lambda0) && std::isfinite(l.lambda1) && l.lambda1 > l.lambda0)) {
    l.lambda0 = 0;
    l.lambda1 = 360;
  }
  // More than one turn would only lay faces over each other.
  l.lambda1 = std::min(l.lambda1, l.lambda0 + 360.0);
  return l;
}

// Rounds to the nearest count and gives at least one cell: a span of 100 in steps of 15 is 6.67,
// hence 7.
int step_count(double span, double step) { return std::max(1, static_cast<int>(span / step + 0.5)); }

// Bit for bit: equal angles give equal points.
bool same_turn(const CosSin& a, const CosSin& b) { return std::memcmp(&a, &b, sizeof(CosSin)) == 0; }

// Stricter than ==, which treats 0.0 and -0.0 as equal: a turn is taken over only where the angle
// has the very same bits.
bool same_angle(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }

// The corners of one row of cells on one surface, all at one elevation: at
// each cell's first (A) and last (B) longitude, with normals in smooth mode.
struct CornerRow {
  // One entry per column. The normals are sized in either mode but filled in smooth mode only, so
  // don't read them otherwise.
  std::vector<ScenePoint> a, b, a_normals, b_normals;
};

// A band's working arrays, kept from band to band: a model of many balls
// would otherwise allocate them for every one.
struct BandScratch {
  // Laid out by TurnAngles and read through TurnA, TurnB, TiltA and TiltB.
  std::vector<CosSin> turns;
  std::vector<double> chords[2];  // the equator's chord of each column, per surface
  CornerRow top[2], bottom[2];    // of the band being built, per surface
};

// One set per thread. Two builders at work on the same thread would overwrite each other's rows
// and angles.
BandScratch& band_scratch() {
  thread_local BandScratch kept;
  return kept;
}

// Serves a single band: Build adds to lengths that start at zero, so it may run once per object.
class BandBuilder {
 public:
  // The band is kept by reference and must outlive the builder.
  BandBuilder(XLeaves* item, const EllipsoidBand& band) : item_(item), band_(band) {}

  int Build();

 private:
  // The one source of cell angles, which keeps surfaces and closing faces on the same grid. It
  // needs the limits, counts and steps to be set.
  CellAngles Cell(int i, int j) const {
    return XLeaves::SphereCellAngles(i, j, n_lambda_, n_phi_, limits_.lambda0, limits_.lambda1, d_lambda_, limits_.phi0,
                                     limits_.phi1, d_phi_);
  }
  // Longitudes are taken from row 0 and elevations from column 0, as they are the same all along a
  // column or a row.
  double LambdaA(int i) const { return Cell(i, 0).longitude0; }
  double LambdaB(int i) const { return Cell(i, 0).longitude1; }
  double ElevationA(int j) const { return Cell(0, j).elevation0; }
  double ElevationB(int j) const { return Cell(0, j).elevation1; }

  // Takes plain angles where PointAt takes prepared turns. The closing faces use it because they
  // also need points at the band's limits.
  ScenePoint Point(const Ellipsoid& e, double lambda, double elevation) const {
    ScenePoint p;
    ellipsoid_point(e, lambda, elevation, &p, nullptr, 1);
    return p;
  }
  // The point on the axis at the height of an outer point.
  ScenePoint AxisPoint(double lambda, double elevation) const {
    ScenePoint p = Point(outer_, lambda, elevation);
    p.x = 0;
    p.y = 0;
    return p;
  }
  // The cosines and sines of the cells' own angles, worked out once a band
  // rather than at every corner: longitudes A and B of each column, then
  // elevations A and B of each row.
  void TurnAngles();
  // Four runs in one array. With 24 columns and 12 rows, the A longitudes start at 0, the B
  // longitudes at 24, the A elevations at 48 and the B elevations at 60, 72 entries in all.
  const CosSin& TurnA(int i) const { return turns_[static_cast<std::size_t>(i)]; }
  const CosSin& TurnB(int i) const { return turns_[static_cast<std::size_t>(n_lambda_ + i)]; }
  const CosSin& TiltA(int j) const { return turns_[static_cast<std::size_t>(2 * n_lambda_ + j)]; }
  const CosSin& TiltB(int j) const { return turns_[static_cast<std::size_t>(2 * n_lambda_ + n_phi_ + j)]; }
  static ScenePoint PointAt(const Ellipsoid& e, const CosSin& azimuth, const CosSin& elevation) {
    ScenePoint p;
    ellipsoid_point_at(e, azimuth, elevation, &p, nullptr, 1);
    return p;
  }
  static double Chord(const Ellipsoid& e, const CosSin& azimuth_a, const CosSin& elevation_a, const CosSin& azimuth_b,
                      const CosSin& elevation_b) {
    return vec3_distance(PointAt(e, azimuth_a, elevation_a), PointAt(e, azimuth_b, elevation_b));
  }

  // The band's two corner rows of a surface: the top one handed down from
  // the band above when its elevation is the same, bit for bit.
  void CornerRows(int j, int side);
  void FillRow(const CosSin& tilt, int side, CornerRow& row) const;
  void SurfaceBand(int j, bool inner);
  void WalledCuts();
  void FlatCuts();
  void AddCell(const ScenePoint (&points)[4], const ScenePoint (&normals)[4], int number, PasteItem* paste);
  void AddWallQuad(const ScenePoint (&points)[4], int number, double width, double u_origin);
  void AddFlat(const std::vector<ScenePoint>& points, int number);

  XLeaves* item_;
  const EllipsoidBand& band_;
  BandLimits limits_{};
  Ellipsoid outer_{};
  Ellipsoid inner_{};
  int shell_mode_ = kShellOuter;
  double d_lambda_ = 0, d_phi_ = 0;
  int n_lambda_ = 1, n_phi_ = 1;
  // Must stay declared before turns_, which is bound to a member of it: members are initialised in
  // the order of declaration.
  BandScratch& work_ = band_scratch();
  std::vector<CosSin>& turns_ = work_.turns;
  CosSin level_{};       // elevation 0
  CosSin meridian_0_{};  // longitude 0
  // Texture lengths of the outer and inner surfaces: meridian, equator,
  // average band height.
  double meridian_[2] = {}, equator_[2] = {}, band_height_[2] = {};
  bool smooth_ = false;
};

// Returns 0 without touching the item if the x radius is not positive or is NaN, otherwise 1.
int BandBuilder::Build() {
  const double rx = band_.radius_x;
  if (!(rx > 0)) return 0;
  // A missing y or z radius takes the x radius, so a single radius gives a sphere.
  const double ry = band_.radius_y > 0 ? band_.radius_y : rx;
  const double rz = band_.radius_z > 0 ? band_.radius_z : rx;
  limits_ = corrected_limits(band_);
  item_->bottom_area = 0;
  item_->volume = 0;

  ellipsoid_set(&outer_, rx, ry, rz, band_.centre_x, band_.centre_y, band_.centre_z);
  // The first thickness narrows x and y, the second z: a radius of 50 with 5 and 10 leaves 45, 45,
  // 40.
  ellipsoid_set(&inner_, rx - band_.thickness1, ry - band_.thickness1, rz - band_.thickness2, band_.centre_x,
                band_.centre_y, band_.centre_z);
  // The shell mode counts only when the thickness flag is set; without it the outer surface stands
  // alone.
  shell_mode_ = band_.thickness_flag == 0 ? kShellOuter : band_.shell_mode;

  const int divisions = clamp_divisions(band_.divisions, 3, 144, 24);
  const int band_divisions = std::clamp(band_.band_divisions, 1, 72);
  // The steps come from the full turn and the full half turn, not from the band's own span, so a
  // partial band keeps the cell size. With 24 and 12 both are 15 degrees, and a band of 270 by 90
  // degrees gets 18 columns and 6 rows.
  d_lambda_ = 360.0 / divisions;
  d_phi_ = 180.0 / band_divisions;
  n_phi_ = step_count(limits_.phi1 - limits_.phi0, d_phi_);
  n_lambda_ = step_count(limits_.lambda1 - limits_.lambda0, d_lambda_);

  // Needs the limits, steps and counts from above, and must run before the first chord is
  // measured.
  TurnAngles();
  const bool shown[2] = {shell_mode_ == kShellOuter || shell_mode_ == kShellWalled,
                         shell_mode_ == kShellInner || shell_mode_ == kShellWalled};
  smooth_ = face_steps::smooth(*item_);
  for (int side = 0; side < 2; ++side) {
    if (!shown[side]) continue;  // the lengths serve the surface's own cells only
    const Ellipsoid& e = side == 0 ? outer_ : inner_;
    // Measured along longitude 0 over the band's own rows, as a sum of straight chords like the
    // edges of the cells.
    for (int j = 0; j < n_phi_; ++j) meridian_[side] += Chord(e, meridian_0_, TiltB(j), meridian_0_, TiltA(j));
    work_.chords[side].resize(static_cast<std::size_t>(n_lambda_));
    for (int i = 0; i < n_lambda_; ++i) {
      // Taken at elevation 0 even if the band does not reach it, so that a column has the same
      // image width in every row.
      work_.chords[side][static_cast<std::size_t>(i)] = Chord(e, TurnA(i), level_, TurnB(i), level_);
      equator_[side] += work_.chords[side][static_cast<std::size_t>(i)];
    }
    // An average, because the rows of a flattened ellipsoid differ in length while the image moves
    // on by equal steps.
    band_height_[side] = meridian_[side] / n_phi_;
  }

  // Rows must go in ascending order without gaps, as CornerRows reuses the row before. The two
  // surfaces keep separate rows and may alternate.
  for (int j = 0; j < n_phi_; ++j) {
    if (shown[0]) SurfaceBand(j, false);
    if (shown[1]) SurfaceBand(j, true);
    item_->outline_pen = 0;
  }

  const bool partial = limits_.partial_sweep() || limits_.partial_latitudes();
  // A single surface with the thickness flag set gets no closing faces: flat cuts need the flag
  // off, walled cuts need both surfaces.
  if (band_.cut_flags != 0 && partial) {
    if (band_.thickness_flag == 0)
      FlatCuts();
    else if (shell_mode_ == kShellWalled)
      WalledCuts();
  }
  return 1;
}

// Fills the four runs in the order the accessors expect. The A angles of a direction must all be
// in place before its B loop, which looks one cell ahead.
void BandBuilder::TurnAngles() {
  turns_.clear();
  turns_.reserve(static_cast<std::size_t>(2 * (n_lambda_ + n_phi_)));
  // A cell mostly ends at the angle where the next one starts: its turn is
  // then taken over, bit for bit.
  for (int i = 0; i < n_lambda_; ++i) turns_.push_back(ellipsoid_azimuth(LambdaA(i)));
  for (int i = 0; i < n_lambda_; ++i) {
    const double b = LambdaB(i);
    const bool shared = i + 1 < n_lambda_ && same_angle(b, LambdaA(i + 1));
    // Taking over the next cell's turn saves a calculation and lets same_turn recognise the shared
    // edge later.
    const CosSin turn = shared ? TurnA(i + 1) : ellipsoid_azimuth(b);
    turns_.push_back(turn);
  }
  for (int j = 0; j < n_phi_; ++j) turns_.push_back(ellipsoid_elevation(ElevationA(j)));
  for (int j = 0; j < n_phi_; ++j) {
    const double b = ElevationB(j);
    const bool shared = j + 1 < n_phi_ && same_angle(b, ElevationA(j + 1));
    const CosSin tilt = shared ? TiltA(j + 1) : ellipsoid_elevation(b);
    turns_.push_back(tilt);
  }
  level_ = ellipsoid_elevation(0);
  meridian_0_ = ellipsoid_azimuth(0);
}

// Computes all corners at one elevation. The sign passed on for the normals is -1 on the inner
// surface, which faces the hollow.
void BandBuilder::FillRow(const CosSin& tilt, int side, CornerRow& row) const {
  const Ellipsoid& e = side == 0 ? outer_ : inner_;
  const int sign = side == 0 ? 1 : -1;
  const auto n = static_cast<std::size_t>(n_lambda_);
  row.a.resize(n);
  row.b.resize(n);
  row.a_normals.resize(n);
  row.b_normals.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const int column = static_cast<int>(i);
    // A cell starts where the one before ends, but for rounding.
    if (i > 0 && same_turn(TurnA(column), TurnB(column - 1))) {
      // The shared corner is copied, so neighbouring cells meet in identical points and no gap can
      // open between them.
      row.a[i] = row.b[i - 1];
      row.a_normals[i] = row.b_normals[i - 1];
    } else {
      ellipsoid_point_at(e, TurnA(column), tilt, &row.a[i], smooth_ ? &row.a_normals[i] : nullptr, sign);
    }
    ellipsoid_point_at(e, TurnB(column), tilt, &row.b[i], smooth_ ? &row.b_normals[i] : nullptr, sign);
  }
}

// After the swap the old bottom row is the new top, and the old top is overwritten below. If all
// 12 rows of a surface share their edges, this takes 13 fills instead of 24. Row 0 is filled
// afresh, because the kept arrays still hold the band built before.
void BandBuilder::CornerRows(int j, int side) {
  if (j > 0 && same_turn(TiltA(j), TiltB(j - 1))) {
    std::swap(work_.top[side], work_.bottom[side]);
  } else {
    FillRow(TiltA(j), side, work_.top[side]);
  }
  FillRow(TiltB(j), side, work_.bottom[side]);
}

// One band of the outer (counter-clockwise seen from outside) or the inner
// surface (the same cells reversed, seen from the hollow).
void BandBuilder::SurfaceBand(int j, bool inner) {
  const int side = inner ? 1 : 0;
  const double height = band_height_[side];
  // The image height at the row's lower edge: with a meridian of 120 and 12 rows, row 0 starts at
  // 110 and row 11 at 0.
  const double v_origin = meridian_[side] - (j + 1) * height;
  double u_origin = inner ? equator_[side] : 0;
  CornerRows(j, side);
  const CornerRow& top = work_.top[side];        // elevation A
  const CornerRow& bottom = work_.bottom[side];  // elevation B
  for (int i = 0; i < n_lambda_; ++i) {
    const double du = std::max(work_.chords[side][static_cast<std::size_t>(i)], kMinimumTextureStep);
    // The inner surface runs the image backwards, so it steps before the lookup, and the outer one
    // after it. Both do so before the clear test, which keeps later cells in place.
    if (inner) u_origin -= du;
    // The number depends on the column only, so a colour, an image or a clearing applies to that
    // column in all rows.
    const int number = inner ? face_numbers::kInner + i : band_.face_base + i;
    int clear = 0;
    PasteItem* paste = item_->FindWrappedPasteItem(number, equator_[side], meridian_[side], u_origin, 1, v_origin,
                                                   face_numbers::kWrappedQuad, &clear);
    if (!inner) u_origin += du;
    if (clear != 0) continue;
    const auto c = static_cast<std::size_t>(i);
    if (inner) {
      // Starts at the B side, which turns the quad round to face the hollow. The normals below
      // follow the same order.
      const ScenePoint points[4] = {bottom.b[c], bottom.a[c], top.a[c], top.b[c]};
      const ScenePoint normals[4] = {bottom.b_normals[c], bottom.a_normals[c], top.a_normals[c], top.b_normals[c]};
      AddCell(points, normals, number, paste);
    } else {
      const ScenePoint points[4] = {bottom.a[c], bottom.b[c], top.b[c], top.a[c]};
      const ScenePoint normals[4] = {bottom.a_normals[c], bottom.b_normals[c], top.b_normals[c], top.a_normals[c]};
      AddCell(points, normals, number, paste);
    }
  }
}

void BandBuilder::AddCell(const ScenePoint (&points)[4], const ScenePoint (&normals)[4], int number, PasteItem* paste) {
  MaterialColor colour = face_steps::colour_of(*item_, number);
  item_->AddFace(points, 4, &colour, face_steps::normals_if_smooth(*item_, normals), paste, number);
}

// The image is fitted to the length of the whole cut by the first thickness. Wall quads are flat,
// so they get no normals.
void BandBuilder::AddWallQuad(const ScenePoint (&points)[4], int number, double width, double u_origin) {
  int clear = 0;
  PasteItem* paste =
      item_->FindWrappedPasteItem(number, width, band_.thickness1, u_origin, 0, 0, face_numbers::kWrappedQuad, &clear);
  if (clear != 0) return;
  MaterialColor colour = face_steps::colour_of(*item_, number);
  item_->AddFace(points, 4, &colour, nullptr, paste, number);
}

// Quads across the wall between the two surfaces.
void BandBuilder::WalledCuts() {
  const BandLimits& l = limits_;
  const int flags = band_.cut_flags;
  if (l.partial_sweep()) {
    // Arc length on the outer x radius: 90 degrees at radius 50 give about 78.5, and a row of 15
    // degrees takes a sixth of it.
    const double width = (l.phi1 - l.phi0) / 180.0 * kScenePi * outer_.rx;
    const double step = width * d_phi_ / (l.phi1 - l.phi0);
    for (int j = 0; j < n_phi_; ++j) {
      const double ea = ElevationA(j), eb = ElevationB(j);
      if (flags & kCutStart) {
        const ScenePoint quad[4] = {Point(inner_, l.lambda0, ea), Point(inner_, l.lambda0, eb),
                                    Point(outer_, l.lambda0, eb), Point(outer_, l.lambda0, ea)};
        AddWallQuad(quad, face_numbers::kStart + j, width, j * step);
      }
      if (flags & kCutEnd) {
        const ScenePoint quad[4] = {Point(inner_, l.lambda1, eb), Point(inner_, l.lambda1, ea),
                                    Point(outer_, l.lambda1, ea), Point(outer_, l.lambda1, eb)};
        // Runs from the far end back, against the start cut, because this cut is seen from the
        // other side.
        AddWallQuad(quad, face_numbers::kEnd + j, width, width - (j + 1) * step);
      }
    }
  }
  if (l.partial_latitudes()) {
    // The same arc length, now round the equator, and the step below is the share of one column.
    const double width = (l.lambda1 - l.lambda0) / 180.0 * kScenePi * outer_.rx;
    const double step = width * d_lambda_ / (l.lambda1 - l.lambda0);
    const double top = ElevationA(0);
    const double bottom = ElevationB(n_phi_ - 1);
    for (int i = 0; i < n_lambda_; ++i) {
      const double la = LambdaA(i), lb = LambdaB(i);
      // A band may be partial at one end only: 0 to 90 has no rim at the top pole, so the limit is
      // tested together with the flag.
      if ((flags & kCutTop) && l.phi0 > 0) {
        const ScenePoint quad[4] = {Point(inner_, lb, top), Point(inner_, la, top), Point(outer_, la, top),
                                    Point(outer_, lb, top)};
        AddWallQuad(quad, face_numbers::kTop + i, width, width - (i + 1) * step);
      }
      if ((flags & kCutBottom) && l.phi1 < 180) {
        const ScenePoint quad[4] = {Point(inner_, la, bottom), Point(inner_, lb, bottom), Point(outer_, lb, bottom),
                                    Point(outer_, la, bottom)};
        AddWallQuad(quad, face_numbers::kBottom + i, width, i * step);
      }
    }
  }
}

// A flat cut is one polygon under one number, so clearing it removes the whole cut.
void BandBuilder::AddFlat(const std::vector<ScenePoint>& points, int number) {
  int clear = 0;
  PasteItem* paste = item_->FindPasteItem(number, &clear);
  if (clear != 0) return;
  MaterialColor colour = face_steps::colour_of(*item_, number);
  item_->AddSplitFace(points.data(), static_cast<int>(points.size()), &colour, nullptr, paste, number, 0, nullptr);
}

// Flat polygons through the axis and across the band's ends.
void BandBuilder::FlatCuts() {
  const BandLimits& l = limits_;
  const int flags = band_.cut_flags;
  const double top = ElevationA(0);
  const double bottom = ElevationB(n_phi_ - 1);
  std::vector<ScenePoint> polygon;
  if (l.partial_sweep()) {
    if (flags & kCutStart) {
      // AxisPoint sets x and y to zero and keeps just the height, so either longitude would serve
      // here.
      polygon = {AxisPoint(l.lambda1, top), AxisPoint(l.lambda1, bottom)};
      // At the bottom pole the last outer point would fall on the axis point already in the list,
      // so it is skipped: with 12 rows down to 180 the climb starts at row 10.
      const int last = l.phi1 >= 180 ? n_phi_ - 2 : n_phi_ - 1;
      for (int j = last; j >= 0; --j) polygon.push_back(Point(outer_, l.lambda0, ElevationB(j)));
      // Added only off the pole, where the outline would otherwise lack its upper outer corner.
      if (l.phi0 > 0) polygon.push_back(Point(outer_, l.lambda0, top));
      AddFlat(polygon, face_numbers::kStart);
    }
    if (flags & kCutEnd) {
      polygon = {AxisPoint(l.lambda1, bottom), AxisPoint(l.lambda1, top)};
      // The mirror of the start cut: down the outside instead of up, skipping the first point if
      // it is the top pole.
      for (int j = l.phi0 <= 0 ? 1 : 0; j < n_phi_; ++j) polygon.push_back(Point(outer_, l.lambda1, ElevationA(j)));
      if (l.phi1 < 180) polygon.push_back(Point(outer_, l.lambda1, bottom));
      AddFlat(polygon, face_numbers::kEnd);
    }
  }
  if (l.partial_latitudes()) {
    if ((flags & kCutBottom) && l.phi1 < 180) {
      // The rim is walked backwards here and forwards for the top, so that the two polygons face
      // opposite ways.
      polygon = {AxisPoint(l.lambda0, bottom)};
      for (int i = n_lambda_ - 1; i >= 0; --i) polygon.push_back(Point(outer_, LambdaB(i), bottom));
      polygon.push_back(Point(outer_, l.lambda0, bottom));
      AddFlat(polygon, face_numbers::kBottom);
    }
    if (flags & kCutTop) {
      polygon = {AxisPoint(l.lambda0, top)};
      for (int i = 0; i < n_lambda_; ++i) polygon.push_back(Point(outer_, LambdaA(i), top));
      polygon.push_back(Point(outer_, l.lambda1, top));
      AddFlat(polygon, face_numbers::kTop);
    }
  }
}

}  // namespace

int XLeaves::TessellateSphere(const EllipsoidBand& band) { return BandBuilder(this, band).Build(); }

// Takes full sizes and halves them to radii; a sweep of 0 means a full turn. Two zero thicknesses
// switch the closing faces off. Otherwise the flags are 15 plus the extra: the cylinder's top dome
// passes -1 for 14, its bottom dome -2 for 13.
int XLeaves::MakeEllipsoidSegment(int face_base, double centre_z, double width, double depth, double height,
                                  int divisions, double sweep, double start, double latitude0, double latitude1,
                                  double thickness1, double thickness2, int thickness_flag, int extra_cut_flags) {
  EllipsoidBand band;
  band.radius_x = width / 2;
  band.radius_y = depth / 2;
  band.radius_z = height / 2;
  band.centre_z = centre_z;
  band.divisions = clamp_divisions(divisions, 3, 144, 24);
  // Half the count over half a turn gives rows the same angle as columns: 24 and 12 are both 15
  // degrees.
  band.band_divisions = band.divisions / 2;
  if (sweep == 0) sweep = 360;
  // Wrapped before the end is derived from it, so the sweep itself is kept.
  start = wrap_degrees(start);
  band.longitude0 = start;
  band.longitude1 = start + sweep;
  band.latitude0 = std::min(latitude0, 180.0);
  band.latitude1 = std::min(latitude1, 180.0);
  band.thickness_flag = thickness_flag;
  // The sign and size of the first thickness choose the surfaces, but only for a flag of exactly
  // 1: 0 or more gives both, down to -1.5 the inner one, below that the outer one.
  band.shell_mode = thickness_flag == 1 ? shell_mode_for_thickness(thickness1) : kShellOuter;
  band.thickness1 = thickness1;
  band.thickness2 = thickness2;
  // The extra flags come from model text: bounded so the sum cannot overflow.
  band.cut_flags = thickness1 == 0 && thickness2 == 0 ? 0 : 15 + std::clamp(extra_cut_flags, -1024, 1024);
  band.face_base = face_base;
  return TessellateSphere(band);
}
