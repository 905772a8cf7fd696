/*
 * Builds VRML97 text for a whole model in one string and puts it on disk in a single step at the
 * end. Write emits the lights, then each primitive, while the largest box diagonal travels back up
 * from WriteVertex through WritePolys and WritePrimitive to become the navigation speed.
 * WritePolys opens a Shape, writes its points, then index lines that refer to those points by
 * position, then colours or a material. The helpers emit fragments with fixed tabs and braces, so
 * the text is well formed only in the order WritePolys calls them.
 */
#include "lib3d/io/o3du_write_vrml.h"

#include "lib3d/io/text_out.h"
#include "platform/atomic_file.h"

#include <algorithm>
#include <cmath>

using o3du_io::append_format;

namespace {

// OpenGL's shininess runs from 0 to 128, VRML's from 0 to 1.
constexpr float kMaxGlShininess = 128.0f;

float average(const OfuColorValue& c) { return (c.r + c.g + c.b) / 3.0f; }
float clamp_unit(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Clears the last row and last column outside the corner, which leaves the upper-left 3 x 3 part.
// Any scale held there stays.
OfuMatrix4x4 rotation_part(const OfuMatrix4x4& m) {
  OfuMatrix4x4 r = m;
  for (int i : {3, 7, 11, 12, 13, 14}) r.m[i] = 0.0;
  r.m[15] = 1.0;
  return r;
}

void open_color_block(std::string& out) { out += "\t\tcolor Color\n\t\t{\n\t\t\tcolor[\n"; }
void close_block(std::string& out) { out += "\t\t\t]\n\t\t}\n"; }
void open_index_block(std::string& out, const char* name) {
  append_format(out, "\t\t# %s\n\t\tcoordIndex[\n", name);
}
void close_index_block(std::string& out) { out += "\t\t]\n"; }
void index_pair(std::string& out, int a, int b) { append_format(out, "\t\t\t%d,%d,-1\n", a, b); }
void index_triple(std::string& out, int a, int b, int c) { append_format(out, "\t\t\t%d,%d,%d,-1\n", a, b, c); }

bool is_line_type(int type) { return type == O3DU_LINE_LIST || type == O3DU_LINE_STRIP; }
// A range test, so it depends on the triangle types having consecutive values from the list to the
// indexed triangles.
bool is_face_type(int type) { return type >= O3DU_TRIANGLE_LIST && type <= O3DU_INDEXED_TRIANGLES; }

}  // namespace

CO3duWriteVRML::~CO3duWriteVRML() = default;

int CO3duWriteVRML::Write(const char* path, CO3duModelar* model) {
  if (model == nullptr || path == nullptr) return 0;
  std::string out = "#VRML V2.0 utf8\n";
  WriteLight(out, model);
  CO3duPosList positions;
  model->GetPosArray(positions);
  CO3duPrimitive primitive;
  double speed = 0.0;
  for (int i = 0; i < positions.GetSize(); ++i) {
    model->GetPrimitive(positions[i], primitive, O3DU_PART_ALL);
    speed = std::max(speed, WritePrimitive(out, primitive));
  }
  // Light 0 supplies only its on flag, as the viewer's headlight. NavigationInfo comes last
  // because the speed is known only after the shapes have been measured.
  OfuLight headlight;
  model->GetLight(0, headlight);
  WriteNavigation(out, headlight, speed);
  return platform::write_file_atomic(path, out) ? 1 : 0;
}

void CO3duWriteVRML::WriteLight(std::string& out, CO3duModelar* model) {
  for (int n = 1; n < 8; ++n) {
    OfuLight light;
    model->GetLight(n, light);
    // Lights that are off are written too, with on FALSE. A type other than 1 becomes a point
    // light.
    if (light.type == 1) {
      out += "DirectionalLight\n{\n";
      append_format(out, "\tdirection %.2f %.2f %.2f\n", light.direction.x, light.direction.y, light.direction.z);
    } else {
      out += "PointLight\n{\n";
      append_format(out, "\tlocation %.2f %.2f %.2f\n", light.position.x, light.position.y, light.position.z);
    }
    append_format(out, "\tcolor %.2f %.2f %.2f\n", light.diffuse.r, light.diffuse.g, light.diffuse.b);
    append_format(out, "\tambientIntensity %.2f\n", average(light.ambient));
    out += light.on != 0 ? "\ton TRUE\n}\n" : "\ton FALSE\n}\n";
  }
}

void CO3duWriteVRML::WriteNavigation(std::string& out, OfuLight headlight, double speed) {
  out += "NavigationInfo\n{\n";
  append_format(out, "\tspeed %.2f\n", speed);
  out += headlight.on != 0 ? "\theadlight TRUE\n}\n" : "\theadlight FALSE\n}\n";
}

double CO3duWriteVRML::WritePrimitive(std::string& out, const CO3duPrimitive& primitive) {
  // A hidden primitive adds no text, and its 0 leaves the maximum speed as it was.
  if ((primitive.m_drawMode & O3DU_DRAW_HIDDEN) != 0) return 0.0;
  double largest = 0.0;
  for (int i = 0; i < primitive.m_polygonList.GetSize(); ++i)
    largest = std::max(largest, WritePolys(out, primitive.m_polygonList[i], primitive.m_matrix));
  return largest;
}

double CO3duWriteVRML::WritePolys(std::string& out, const CO3duTrianglePolys& polys, const OfuMatrix4x4& matrix) {
  // The type is tested before any text is added, so a set that is left out leaves no empty Shape
  // behind.
  const int type = polys.m_type;
  // Points have no VRML shape here; indexed lines have no line pairs in
  // their index triples.
  if (!is_line_type(type) && !is_face_type(type)) return 0.0;
  out += "Shape\n{\n\tgeometry ";
  out += is_line_type(type) ? "\tIndexedLineSet\n" : "\tIndexedFaceSet\n";
  out += "\t{\n";
  const double measure = WriteVertex(out, polys, matrix);
  switch (type) {
    case O3DU_LINE_LIST: Write_LINELIST(out, polys); break;
    case O3DU_LINE_STRIP: Write_LINESTRIP(out, polys); break;
    case O3DU_TRIANGLE_LIST: Write_TRIANGLELIST(out, polys); break;
    case O3DU_TRIANGLE_STRIP: Write_TRIANGLESTRIP(out, polys); break;
    case O3DU_TRIANGLE_FAN: Write_TRIANGLEFAN(out, polys); break;
    default: Write_INDEX(out, polys); break;
  }
  out += "\t\tcolorPerVertex ";
  // Each branch closes the geometry node itself. Colours belong inside that node, so they come
  // before its closing brace.
  if (polys.m_materialMode == O3DU_VERTEX_COLOR) {
    out += "TRUE\n";
    WritePolys_COLOR(out, polys);
    out += "\t}\n";
  } else if (is_line_type(type)) {
    out += "FALSE\n";
    WritePolys_LINECOLOR(out, polys);
    out += "\t}\n";
  } else {
    // The geometry closes first here, because appearance is a field of the Shape and not of the
    // face set.
    out += "FALSE\n\t}\n";
    WritePolys_MAT(out, polys);
  }
  out += "}\n";
  return measure;
}

double CO3duWriteVRML::WriteVertex(std::string& out, const CO3duTrianglePolys& polys, const OfuMatrix4x4& matrix) {
  out += "\t\tcoord Coordinate\n\t\t{\n\t\t\tpoint[\n";
  OfuVector3 low;
  OfuVector3 high;
  for (int i = 0; i < polys.m_vertexList.GetSize(); ++i) {
    // A copy, because TransformPoint changes its argument; the model's vertex keeps its local
    // position. Points and box are therefore both in world coordinates.
    OfuVector3 p = polys.m_vertexList[i].position;
    matrix.TransformPoint(p);
    append_format(out, "\t\t\t\t%.2f %.2f %.2f,\n", p.x, p.y, p.z);
    // The first point starts the box, so that the initial values of low and high cannot stretch
    // it.
    if (i == 0) low = high = p;
    low = OfuVector3(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
    high = OfuVector3(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
  }
  close_block(out);
  // Diagonal of the box, from the unrounded points: sides of 3, 4 and 12 give 13.
  return std::sqrt((high.x - low.x) * (high.x - low.x) + (high.y - low.y) * (high.y - low.y) +
                   (high.z - low.z) * (high.z - low.z));
}

void CO3duWriteVRML::Write_LINELIST(std::string& out, const CO3duTrianglePolys& polys) {
  open_index_block(out, "LINELIST");
  // Five vertices give the pairs 0,1 and 2,3; the odd last vertex stays in the point list but is
  // not drawn.
  for (int k = 0; k < polys.m_vertexList.GetSize() / 2; ++k) index_pair(out, 2 * k, 2 * k + 1);
  close_index_block(out);
}

void CO3duWriteVRML::Write_LINESTRIP(std::string& out, const CO3duTrianglePolys& polys) {
  open_index_block(out, "LINESTRIP");
  // Writing k + 1 on the left keeps zero or one vertex from producing a pair; four vertices give
  // three.
  for (int k = 0; k + 1 < polys.m_vertexList.GetSize(); ++k) index_pair(out, k, k + 1);
  close_index_block(out);
}

void CO3duWriteVRML::Write_TRIANGLELIST(std::string& out, const CO3duTrianglePolys& polys) {
  open_index_block(out, "TRIANGLELIST");
  // Whole triples only: seven vertices give 0,1,2 and 3,4,5.
  for (int k = 0; k < polys.m_vertexList.GetSize() / 3; ++k) index_triple(out, 3 * k, 3 * k + 1, 3 * k + 2);
  close_index_block(out);
}

void CO3duWriteVRML::Write_TRIANGLESTRIP(std::string& out, const CO3duTrianglePolys& polys) {
  open_index_block(out, "TRIANGLESTRIP");
  for (int i = 2; i < polys.m_vertexList.GetSize(); ++i) {
    // Every second triangle of a strip runs the other way round, so its order is reversed to keep
    // all faces on the same side: i = 2 gives 0,1,2 and i = 3 gives 3,2,1.
    if (i % 2 == 0)
      index_triple(out, i - 2, i - 1, i);
    else
      index_triple(out, i, i - 1, i - 2);
  }
  close_index_block(out);
}

void CO3duWriteVRML::Write_TRIANGLEFAN(std::string& out, const CO3duTrianglePolys& polys) {
  open_index_block(out, "TRIANGLEFAN");
  // Vertex 0 is shared by all triangles: five vertices give 0,1,2 then 0,2,3 then 0,3,4.
  for (int i = 2; i < polys.m_vertexList.GetSize(); ++i) index_triple(out, 0, i - 1, i);
  close_index_block(out);
}

void CO3duWriteVRML::Write_INDEX(std::string& out, const CO3duTrianglePolys& polys) {
  open_index_block(out, "INDEX");
  // The stored indices can be used unchanged because WriteVertex writes every vertex, in list
  // order.
  for (int i = 0; i < polys.m_indexList.GetSize(); ++i) {
    const auto& t = polys.m_indexList[i].index;
    append_format(out, "\t\t\t%u,%u,%u,-1\n", t[0], t[1], t[2]);
  }
  close_index_block(out);
}

void CO3duWriteVRML::WritePolys_COLOR(std::string& out, const CO3duTrianglePolys& polys) {
  open_color_block(out);
  // No colorIndex is written, so VRML looks colours up through coordIndex. There must be one
  // colour per vertex, in the same order as the points.
  for (int i = 0; i < polys.m_vertexList.GetSize(); ++i) {
    const OfuColorValue& c = polys.m_vertexList[i].color;
    append_format(out, "\t\t\t\t%.2f %.2f %.2f,\n", c.r, c.g, c.b);
  }
  close_block(out);
}

void CO3duWriteVRML::WritePolys_LINECOLOR(std::string& out, const CO3duTrianglePolys& polys) {
  const int count = polys.m_vertexList.GetSize();
  // With colorPerVertex FALSE, VRML takes one colour per polyline, so this count has to match the
  // pairs written before: six vertices make 3 segments as a list and 5 as a strip. The max keeps
  // an empty strip at 0.
  const int segments = polys.m_type == O3DU_LINE_LIST ? count / 2 : std::max(count - 1, 0);
  const _OfuMaterial& m = polys.m_material;
  open_color_block(out);
  // VRML does not light line sets, so ambient is added to diffuse here; 0.7 + 0.5 is held at 1.00.
  for (int i = 0; i < segments; ++i)
    append_format(out, "\t\t\t\t%.2f %.2f %.2f,\n", clamp_unit(m.diffuse.r + m.ambient.r),
                  clamp_unit(m.diffuse.g + m.ambient.g), clamp_unit(m.diffuse.b + m.ambient.b));
  close_block(out);
}

void CO3duWriteVRML::WritePolys_MAT(std::string& out, const CO3duTrianglePolys& polys) {
  const _OfuMaterial& m = polys.m_material;
  out += "\tappearance Appearance\n\t{\n\t\tmaterial Material\n\t\t{\n";
  append_format(out, "\t\t\tambientIntensity %.2f\n", average(m.ambient));
  append_format(out, "\t\t\tdiffuseColor %.2f %.2f %.2f\n", m.diffuse.r, m.diffuse.g, m.diffuse.b);
  append_format(out, "\t\t\tspecularColor %.2f %.2f %.2f\n", m.specular.r, m.specular.g, m.specular.b);
  // A power of 64 gives 0.50; anything above 128 stays at 1.00.
  append_format(out, "\t\t\tshininess %.2f\n", clamp_unit(m.power / kMaxGlShininess));
  // VRML stores transparency, the opposite of alpha: an alpha of 0.25 gives 0.75.
  append_format(out, "\t\t\ttransparency %.2f\n", 1.0f - m.diffuse.a);
  out += "\t\t}\n\t}\n";
}

void CO3duWriteVRML::WriteNormal(std::string& out, const CO3duTrianglePolys& polys, const OfuMatrix4x4& matrix) {
  // Normals are directions, so the matrix's translation must not move them.
  const OfuMatrix4x4 rotation = rotation_part(matrix);
  out += "\t\tnormal Normal\n\t\t{\n\t\t\tvector[\n";
  for (int i = 0; i < polys.m_vertexList.GetSize(); ++i) {
    OfuVector3 n = polys.m_vertexList[i].normal;
    rotation.TransformPoint(n);
    append_format(out, "\t\t\t\t%.2f %.2f %.2f,\n", n.x, n.y, n.z);
  }
  close_block(out);
}
