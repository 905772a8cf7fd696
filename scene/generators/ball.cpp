// The ball: a whole ellipsoid, or a band or sector of one, solid or as a
// shell with a wall thickness.

#include <cmath>

#include "scene/generators/ellipsoid_band.h"
#include "scene/generators/face_numbers.h"
#include "scene/generators/generator_numbers.h"
#include "scene/tree/generator_ops.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"

using generator_numbers::clamp_divisions;
using generator_numbers::finite_or_zero;
using generator_numbers::truncate_to_int;
using generator_numbers::wrap_degrees;

// Translates the record into an EllipsoidBand and leaves the faces to TessellateSphere. Texts are
// added even when that builds nothing, and its result is what the caller gets.
int XLeaves::MakeBall() {
  const COBJECTA& r = record();
  const double width = finite_or_zero(r.sizes[0]);
  const double depth = finite_or_zero(r.sizes[1]);
  const double height = finite_or_zero(r.sizes[2]);

  EllipsoidBand band;
  band.radius_x = width / 2;
  // A depth or height of 0 takes the x radius: sizes 100, 0, 60 give radii 50, 50 and 30.
  band.radius_y = depth == 0 ? band.radius_x : depth / 2;
  band.radius_z = height == 0 ? band.radius_x : height / 2;
  band.divisions = clamp_divisions(truncate_to_int(r.div + 0.5), 3, 144, 24);
  // Integer division: 24 divisions give 12 bands, and so do 25.
  band.band_divisions = band.divisions / 2;

  const ArcSpan arc = NormalizeArc(finite_or_zero(r.dtop), wrap_degrees(r.dtop_extras[0]), width, depth);
  band.longitude0 = arc.start;
  band.longitude1 = arc.end;
  // The sign is dropped and the value capped, so -200 becomes 180. fmin also returns 180 for a
  // NaN, which is why finite_or_zero is not needed here.
  band.latitude0 = std::fmin(std::fabs(r.dtop_extras[1]), 180.0);
  band.latitude1 = std::fmin(std::fabs(r.dtop_extras[2]), 180.0);

  const double thickness1 = finite_or_zero(r.thickness[0]);
  band.thickness_flag = r.thickness_switch;
  band.shell_mode = r.thickness_switch == 1 ? shell_mode_for_thickness(thickness1) : kShellOuter;
  band.thickness1 = thickness1;
  band.thickness2 = finite_or_zero(r.thickness[1]);
  // A negative first thickness means no cut faces at all. Otherwise the start and end cuts are
  // always asked for, the bottom and top ones only while domebtm and dometop are not negative.
  band.cut_flags =
      thickness1 < 0 ? 0 : (r.domebtm >= 0 ? kCutBottom : 0) | (r.dometop >= 0 ? kCutTop : 0) | kCutStart | kCutEnd;
  band.face_base = face_numbers::kOuter;

  const int built = TessellateSphere(band);
  AddStrokeTexts();
  return built;
}

int XLeaves::MakeHankyuu() {
  const COBJECTA& r = record();
  const double width = finite_or_zero(r.sizes[0]);
  // A width that is not finite has become 0 by now and is refused here too, before any face is
  // made.
  if (width <= 0) return 0;
  const int divisions = clamp_divisions(truncate_to_int(r.div), 3, 144, 24);
  // A sweep below 0.0001, of 360 or more, or NaN means a full turn.
  const double sweep = r.dtop >= 0.0001 && r.dtop < 360 ? r.dtop : 360;
  MakeEllipsoidSegment(face_numbers::kOuter, 0, width, finite_or_zero(r.sizes[1]), finite_or_zero(r.sizes[2]),
                       divisions, sweep, finite_or_zero(r.dtop_extras[0]), 0, 90, finite_or_zero(r.thickness[0]),
                       finite_or_zero(r.thickness[1]), r.thickness_switch, truncate_to_int(r.domebtm));
  outline_pen = 0;
  AddStrokeTexts();
  return 1;
}
