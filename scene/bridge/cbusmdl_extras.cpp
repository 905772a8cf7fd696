// Shapes of the bridge that are not items: marker boxes and the ground
// grid (never picked) and the imported OM3 part.
#include "scene/bridge/cbusmdl.h"

#include "lib3d/io/o3du_read_mesh3.h"

#include <initializer_list>

namespace {

// One factor serves ambient, diffuse and specular alike; the callers here pass 2.0 for axes and
// marker boxes and 1.0 for grid lines.
MaterialColor colour_record(int rgb, double factor, double transparency) {
  MaterialColor colour;
  material_color_set_rgb(&colour, rgb);
  colour.ambient = colour.diffuse = colour.specular = factor;
  colour.trans = transparency;
  return colour;
}

// Each part is masked to its low 8 bits, not clamped, so 256 would become 0.
int pack_rgb(int red, int green, int blue) { return (red & 0xff) | (green & 0xff) << 8 | (blue & 0xff) << 16; }

// A polygon set of the type with room for count vertices, all at the origin.
void start_set(CO3duTrianglePolys& polys, int type, int count) {
  polys.m_type = type;
  polys.m_vertexList.SetSize(count, -1);
}

// Writes the segments' end points from vertex `at` on; returns the next.
int put_points(CO3duTrianglePolys& polys, int at, std::initializer_list<OfuVector3> points) {
  // The vertices must already exist, as start_set makes them: writing does not grow the list. In a
  // line list each two points form one segment.
  for (const OfuVector3& p : points) polys.m_vertexList[at++].position = p;
  return at;
}

}  // namespace

// Sets 0 and 1 are the bottom and top squares, and sets 2 to 4 the axes; no upright edges are
// drawn. With a = 2 and b = 4 the corners lie at -1 and 1, and the top square at z = 2.
_OfuPosition* CBusMDL::AddMarkerBox(double a, double b, int colour, double transparency, double axis_length,
                                    int x_colour, int y_colour, int z_colour, int line_width) {
  if (!m_model) return nullptr;
  const double h = a / 2;
  const double top = b / 2;
  const OfuVector3 corners[8] = {{-h, -h, 0},   {h, -h, 0},   {h, h, 0},   {-h, h, 0},
                                 {-h, -h, top}, {h, -h, top}, {h, h, top}, {-h, h, top}};
  CO3duPrimitive primitive;
  primitive.m_polygonList.SetSize(5, -1);
  // Each ring repeats its first corner, because a strip of 5 points draws 4 sides and does not
  // close itself.
  const int rings[2][5] = {{3, 2, 1, 0, 3}, {4, 5, 6, 7, 4}};
  for (int r = 0; r < 2; ++r) {
    CO3duTrianglePolys& polys = primitive.m_polygonList[r];
    start_set(polys, O3DU_LINE_STRIP, 5);
    for (int k = 0; k < 5; ++k) polys.m_vertexList[k].position = corners[rings[r][k]];
    MaterialFromColour(polys.m_material, colour_record(colour, 2.0, transparency), kMaterialAll);
    polys.m_lineWidth = static_cast<float>(line_width);
  }
  const OfuVector3 ends[3] = {{axis_length, 0, 0}, {0, axis_length, 0}, {0, 0, axis_length}};
  const int axis_colours[3] = {x_colour, y_colour, z_colour};
  for (int k = 0; k < 3; ++k) {
    CO3duTrianglePolys& polys = primitive.m_polygonList[2 + k];
    start_set(polys, O3DU_LINE_LIST, 2);
    put_points(polys, 0, {OfuVector3(0, 0, 0), ends[k]});
    MaterialFromColour(polys.m_material, colour_record(axis_colours[k], 2.0, transparency), kMaterialAll);
    polys.m_lineWidth = static_cast<float>(line_width);
  }
  _OfuPosition* position = m_model->AddPrimitive(primitive);
  // Opaque -1 marks the shape as not opaque, and pick override 1 keeps it from being picked.
  SetPositionProps(position, -1, 1);
  return position;
}

_OfuPosition* CBusMDL::AddGroundGrid(int grid_colour, int axis_level) {
  if (!m_model) return nullptr;
  constexpr double far = 50000;
  const int v = axis_level;
  CO3duPrimitive primitive;
  primitive.m_polygonList.SetSize(4, -1);

  CO3duTrianglePolys& grid = primitive.m_polygonList[0];
  // This reserves 496 vertices, of which 476 are written: 400 for the wide lines, 72 for the fine
  // ones and 4 for the half axes. The other 20 stay at the origin as segments of no length. The
  // axis sets below have spare vertices in the same way.
  start_set(grid, O3DU_LINE_LIST, 10 * 8 + 16 + 50 * 8);
  int at = 0;
  // One call adds four lines, at d and -d in both directions, which takes 8 vertices; at carries
  // the next free index from call to call.
  auto square_lines = [&](double d, double reach) {
    at = put_points(grid, at,
                    {{d, -reach, 0}, {d, reach, 0}, {-d, -reach, 0}, {-d, reach, 0},
                     {-reach, d, 0}, {reach, d, 0}, {-reach, -d, 0}, {reach, -d, 0}});
  };
  for (int i = 1; i <= 50; ++i) square_lines(1000.0 * i, far);
  // The fine lines stop at 900, since the loop above has already drawn those at 1000.
  for (int i = 1; i <= 9; ++i) square_lines(100.0 * i, 1000);
  // The negative halves of the x and y axes take the grid colour; the positive halves are drawn by
  // the axis sets.
  put_points(grid, at, {{-far, 0, 0}, {0, 0, 0}, {0, -far, 0}, {0, 0, 0}});
  MaterialFromColour(grid.m_material, colour_record(grid_colour, 1.0, 0), kMaterialAll);

  CO3duTrianglePolys& x_axis = primitive.m_polygonList[1];
  start_set(x_axis, O3DU_LINE_LIST, 16);
  // After the axis line come two crosses, a large one between x = 1050 and 1250 and a small one
  // between 120 and 180, each marking the axis with an X.
  put_points(x_axis, 0,
             {{0, 0, 0}, {far, 0, 0}, {1050, -100, 0}, {1250, 100, 0}, {1050, 100, 0}, {1250, -100, 0},
              {120, -30, 0}, {180, 30, 0}, {120, 30, 0}, {180, -30, 0}});
  MaterialFromColour(x_axis.m_material, colour_record(pack_rgb(v, v, 255), 2.0, 0), kMaterialAll);

  CO3duTrianglePolys& y_axis = primitive.m_polygonList[2];
  start_set(y_axis, O3DU_LINE_LIST, 16);
  // The last two segments form a Y: a long diagonal, and a short arm that meets its middle at (0,
  // 1150).
  put_points(y_axis, 0, {{0, 0, 0}, {0, far, 0}, {-100, 1050, 0}, {100, 1250, 0}, {-100, 1250, 0}, {0, 1150, 0}});
  MaterialFromColour(y_axis.m_material, colour_record(pack_rgb(255, v, v), 2.0, 0), kMaterialAll);

  CO3duTrianglePolys& z_axis = primitive.m_polygonList[3];
  start_set(z_axis, O3DU_LINE_LIST, 16);
  put_points(z_axis, 0, {{0, 0, 0}, {0, 0, far}});
  MaterialFromColour(z_axis.m_material, colour_record(pack_rgb(v, 255, v), 2.0, 0), kMaterialAll);

  _OfuPosition* position = m_model->AddPrimitive(primitive);
  SetPositionProps(position, -1, 1);
  return position;
}

_OfuPosition* CBusMDL::LoadOm3Part(const char* path) {
  if (!m_model || path == nullptr) return nullptr;
  // The old part is removed before the new file is read, so a failed read leaves no imported part.
  // A null path returns earlier and keeps the old one.
  if (m_importedPart != nullptr) m_model->RemoveShapeAt(m_importedPart);
  m_importedPart = CO3duReadMesh3::ReadFile_Singlepos(*m_model, path);
  return m_importedPart;
}
