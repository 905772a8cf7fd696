/*
 * Works out arcs, volumes, normals, bends and face colours for the solid generators.
 * ComputeCylinderVolume starts from a record and has NormalizeArc turn the written arc into
 * ellipse parameter angles. A bent surface is first stored cell by cell through StoreBentFace;
 * AddBentFaces must run after the whole grid is filled, as its vertex normals draw on neighbouring
 * cells.
 */
#include "scene/tree/generator_ops.h"

#include <cmath>

#include "common/geometry/polygon_measure.h"
#include "common/geometry/small_geometry.h"
#include "common/rules/paste_item.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"

namespace {

constexpr double kDegToRad = kScenePi / 180.0;

// Into (0, 360] by whole turns.
double wrap_sweep(double sweep) {
  // fmod keeps the sign of its input, so -270 stays -270 and becomes 90 below, while 0 and 360
  // both end as 360.
  double s = std::fmod(sweep, 360.0);
  if (s <= 0) s += 360.0;
  return s;
}

ScenePoint polygon_normal(std::initializer_list<ScenePoint> corners) {
  ScenePoint n{0, 0, 0};
  poly_normal_area(corners.begin(), static_cast<int>(corners.size()), &n, nullptr);
  return n;
}

ScenePoint scaled_unit(const ScenePoint& v, double sign) {
  ScenePoint out;
  vec3_unit(&out, ScenePoint{v.x * sign, v.y * sign, v.z * sign}, nullptr);
  return out;
}

ScenePoint sum(const ScenePoint& a, const ScenePoint& b) { return ScenePoint{a.x + b.x, a.y + b.y, a.z + b.z}; }

}  // namespace

int int_in_range(int low, int high, int value) { return low <= value && value <= high; }

// Turns an angle seen from the centre into the ellipse's parameter angle, within -180 to 180. With
// width 2 and depth 1, 45 degrees becomes about 63.4; with equal axes it stays 45. Rounding
// residue near 0 is cut to exactly 0.
double XLeaves::EllipseParamAngle(double width, double depth, double angle) {
  const double a = angle * kDegToRad;
  const double result = std::atan2(std::sin(a) / (depth / width), std::cos(a)) / kDegToRad;
  return std::fabs(result) < 1e-13 ? 0.0 : result;
}

ArcSpan XLeaves::NormalizeArc(double sweep, double start, double width, double depth) {
  ArcSpan arc{};
  start = std::fmod(start, 360.0);
  if (start < 0) start += 360.0;
  if (depth == 0) depth = width;
  arc.partial = 1;
  if (sweep < 1e-4 || sweep >= 360) {
    sweep = 360;
    arc.partial = 0;
  }
  arc.start = EllipseParamAngle(width, depth, start);
  // Both ends come back within -180 to 180, so their difference may be negative: a circle's arc
  // from 135 over 90 gives 135 and -135, and wrap_sweep makes that -270 into 90, with the end at
  // 225.
  double end = EllipseParamAngle(width, depth, start + sweep);
  // A full turn ends where it began; rounding could otherwise leave a tiny sweep instead of 360.
  if (std::fabs(end - arc.start) < 1e-6) end = arc.start + 360;
  arc.sweep = wrap_sweep(end - arc.start);
  arc.end = arc.start + arc.sweep;
  return arc;
}

CylinderParams XLeaves::ComputeCylinderVolume(const COBJECTA& record, int no_top) {
  CylinderParams p{};
  p.width = record.sizes[0];
  p.depth = record.sizes[1] > 0 ? record.sizes[1] : p.width;
  p.height = record.sizes[2];
  // A zero width has no shape; its ratio is taken as 0 rather than 0 / 0.
  p.depth_ratio = p.width != 0 ? p.depth / p.width : 0;
  p.top_width = no_top ? 0 : (record.wtop > 0 ? record.wtop : p.width);
  p.sweep_written = record.dtop;
  p.divisions = record.div;
  p.arc = NormalizeArc(record.dtop, record.dtop_extras[0], p.width, p.depth);
  p.start_radians = p.arc.start * kDegToRad;
  p.end_radians = p.arc.end * kDegToRad;
  const double r = p.width / 2;
  const double rt = p.top_width / 2;
  // Equal steps of the parameter angle cover equal areas of an ellipse, so the sweep's part of 360
  // is also the part of the area.
  const double share = p.arc.sweep / 360 * p.depth_ratio;
  p.volume = (r * r + r * rt + rt * rt) * p.height * kScenePi / 3 * share;
  p.bottom_area = kScenePi * r * r * share;
  p.thickness_switch = record.thickness_switch;
  p.bottom_thickness = record.thickness[0];
  p.top_thickness = record.thickness[1];
  return p;
}

CellAngles XLeaves::SphereCellAngles(int i, int j, int last_i, int last_j, double lon0, double lon1,
                                     double step_lon, double lat0, double lat1, double step_lat) {
  CellAngles c{};
  c.longitude0 = lon0 + step_lon * i;
  // The last cell takes the end angle itself, so that rounding in the steps leaves no gap.
  c.longitude1 = i + 1 == last_i ? lon1 : lon0 + step_lon * (i + 1);
  c.elevation1 = j + 1 == last_j ? 90 - lat1 : 90 - (lat0 + step_lat * (j + 1));
  c.elevation0 = 90 - (lat0 + step_lat * j);
  return c;
}

// The ring's n points bound n - 1 sides, and a closed ring wraps from side 0 to side n - 2 and
// back. Each normal in out comes from the sum of the two sides meeting at point i or i + 1; an
// open ring's end uses its one side. The returned normal is not turned by sign.
ScenePoint XLeaves::ConeSideNormals(const ScenePoint& apex, const ScenePoint* ring, int n, int i, int closed,
                                    double sign, ScenePoint out[2]) {
  const auto side = [&](int t) { return polygon_normal({ring[t], ring[t + 1], apex}); };
  const ScenePoint before = side(i - 1 < 0 ? n - 2 : i - 1);
  const ScenePoint own = side(i);
  const ScenePoint after = side(i + 1 > n - 2 ? 0 : i + 1);
  out[0] = scaled_unit(!closed && i == 0 ? own : sum(before, own), sign);
  out[1] = scaled_unit(!closed && i == n - 2 ? own : sum(own, after), sign);
  return own;
}

void XLeaves::CylinderSideFaces(const ScenePoint* first, const ScenePoint* second, int n, ScenePoint* sides) {
  for (int t = 0; t + 1 < n; ++t) sides[t] = polygon_normal({second[t], second[t + 1], first[t + 1], first[t]});
}

ScenePoint XLeaves::CylinderSideNormals(const ScenePoint* sides, const ScenePoint* second, int n, int i, int closed,
                                        double sign, ScenePoint out[4]) {
  const ScenePoint& before = sides[i - 1 < 0 ? n - 2 : i - 1];
  const ScenePoint& own = sides[i];
  const ScenePoint& after = sides[i + 1 > n - 2 ? 0 : i + 1];
  // An open ring's ends point outwards from the axis.
  const ScenePoint at_i = scaled_unit(!closed && i == 0 ? second[0] : sum(before, own), sign);
  const ScenePoint at_next = scaled_unit(!closed && i == n - 2 ? second[i + 1] : sum(own, after), sign);
  // The order follows the corners in CylinderSideFaces: second at i and i + 1, then first at i + 1
  // and i.
  out[0] = at_i;
  out[1] = at_next;
  out[2] = at_next;
  out[3] = at_i;
  return own;
}

// Turns the point about the line y = axis_height, z = 0, without using p.z. With the axis at 10, y
// = 4 and a bend of 90 degrees, it lands at y = 10, z = 6.
ScenePoint XLeaves::BendPoint(const ScenePoint& p, const Bend& bend) {
  const double from_axis = bend.axis_height - p.y;
  return ScenePoint{p.x, bend.axis_height - from_axis * bend.cosine, from_axis * bend.sine};
}

int XLeaves::GetFaceColour(const COBJECTA& source, int face_number, MaterialColor* colour, PasteItem** paste) {
  int note = 0;
  int paste_colour = -1;
  PasteItem* found = nullptr;
  // The first paste item with a range holding the face wins. For a range of 5 to 8, face 5 gives
  // note 1, face 8 gives 2 and faces 6 and 7 give 0; a range of one face gives 1.
  for (int i = 0; i < source.paste_count && found == nullptr; ++i) {
    PasteItem& item = source.paste_items[i];
    for (int r = 0; r < item.range_count; ++r) {
      if (face_number < item.range_starts[r] || face_number > item.range_ends[r]) continue;
      found = &item;
      paste_colour = item.colour;
      note = face_number == item.range_starts[r] ? 1 : face_number == item.range_ends[r] ? 2 : 0;
      break;
    }
  }
  if (colour != nullptr) {
    *colour = source.colour;
    if (paste_colour >= 0) colour->rgb = paste_colour;
    colour->trans = source.colour.trans;
  }
  if (paste != nullptr) *paste = found;
  return note;
}

PasteItem* XLeaves::FindWrappedPasteItem(int face_number, double default_width, double default_height,
                                         double u_origin, int v_wrap, double v_origin, int kind, int* clear) {
  PasteItem* item = FindPasteItem(face_number, clear);
  if (item == nullptr || (kind != 3 && kind != 4)) return nullptr;
  // Written into the item itself, so a later call that finds the same item overwrites these
  // values.
  item->effective_width = item->numbers[0] > 0 ? item->numbers[0] : default_width;
  item->effective_height = item->numbers[1] > 0 ? item->numbers[1] : default_height;
  item->fixed_u_set = 1;
  item->fixed_u = u_origin;
  item->fixed_v_set = v_wrap;
  item->fixed_v = v_origin;
  return item;
}

int XLeaves::StoreBentFace(int face_number, const PasteItem* paste, int clear_mark, StoredBentFace* cells, int k,
                           const ScenePoint& c0, const ScenePoint& c1, const ScenePoint& c2, const ScenePoint& c3) {
  StoredBentFace& cell = cells[k];
  cell.clear_mark = clear_mark;
  if (clear_mark != 0) return 1;
  GetFaceColour(record_, face_number, &cell.colour, nullptr);
  cell.corners[0] = c0;
  cell.corners[1] = c1;
  cell.corners[2] = c2;
  cell.corners[3] = c3;
  cell.has_paste = paste != nullptr;
  // A copy, as the item's wrap values may be set anew for a later cell before AddBentFaces runs.
  cell.paste = paste != nullptr ? *paste : PasteItem{};
  return 1;
}

void XLeaves::AddBentFaces(StoredBentFace* cells, StoredBentFace* spare, int rows, int columns, int open, int base,
                           int e, int f, int g, int h) {
  const int count = rows * columns;
  for (int c = 0; c < count; ++c)
    poly_normal_area(cells[c].corners, 4, &cells[c].normal, nullptr);
  spare->normal = ScenePoint{0, 0, 0};
  // A place outside the grid gives a zero normal, which adds nothing to a corner's sum. A closed
  // grid wraps its columns instead: of 8 columns, -1 reads 7 and 8 reads 0.
  const auto at = [&](int i, int k) -> const ScenePoint& {
    if (i < 0 || i >= rows) return spare->normal;
    if (k < 0 || k >= columns) {
      if (open != 0) return spare->normal;
      k = (k % columns + columns) % columns;
    }
    return cells[i * columns + k].normal;
  };
  const auto corner = [&](int i0, int k0) {
    ScenePoint total = sum(sum(at(i0, k0), at(i0, k0 + 1)), sum(at(i0 + 1, k0), at(i0 + 1, k0 + 1)));
    return scaled_unit(total, 1.0);
  };
  for (int i = 0; i < rows; ++i) {
    for (int k = 0; k < columns; ++k) {
      StoredBentFace& cell = cells[i * columns + k];
      // e and f are the corner indices on the cell's lower row, g and h those on its upper row,
      // with e and g at the lower column; each must lie within 0 to 3.
      cell.vertex_normals[e] = corner(i - 1, k - 1);
      cell.vertex_normals[f] = corner(i - 1, k);
      cell.vertex_normals[g] = corner(i, k - 1);
      cell.vertex_normals[h] = corner(i, k);
    }
  }
  const bool smooth = record_.normals_mode == 2;
  for (int i = 0; i < rows; ++i) {
    for (int k = 0; k < columns; ++k) {
      StoredBentFace& cell = cells[i * columns + k];
      if (cell.clear_mark == 1) continue;
      // The face number depends on the column alone, so a column's cells share it in every row.
      AddFace(cell.corners, 4, &cell.colour, smooth ? cell.vertex_normals : nullptr,
              cell.has_paste ? &cell.paste : nullptr, base + k);
    }
  }
}
