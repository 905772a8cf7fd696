// Turning the faces and line work of an item into one primitive.
#include "scene/bridge/cbusmdl.h"

#include <cstring>

namespace {

// Exactly count vertices of zero bytes, as a new list gives them: the
// list may be the build primitive's, holding an earlier item's vertices.
void size_blank(CO3duVertexList& list, int count) {
  list.SetSize(count, -1);
  // The size is checked again so that zeroing cannot run past a list that did not reach count.
  if (count > 0 && list.GetSize() == count)
    std::memset(static_cast<void*>(list.m_array.GetData()), 0, sizeof(_R3idVertex) * static_cast<std::size_t>(count));
}

}  // namespace

// A texture_id of 0 leaves texture number and material mode as they are, so an untextured face
// relies on polys being new.
void CBusMDL::FillFaceLook(CO3duTrianglePolys& polys, const MaterialColor& colour, int mirror,
                           const CO3duTrianglePolys* alike) const {
  polys.m_type = O3DU_TRIANGLE_FAN;
  if (colour.texture_id > 0) {
    polys.m_textureNo = colour.texture_id;
    polys.m_materialMode = mirror == 1 ? O3DU_SPHERE_MAP : O3DU_TEXTURE;
  } else if (colour.texture_id < 0) {
    polys.m_textureNo = 0;
    polys.m_materialMode = O3DU_TEXTURE;
  }
  // The copied material already has its power of 100, since the set it comes from went through the
  // lines below.
  if (alike != nullptr) {
    polys.m_material = alike->m_material;
    return;
  }
  MaterialFromColour(polys.m_material, colour, kMaterialAll);
  polys.m_material.power = 100.0f;
}

// A negative count or null points gives an empty polygon that still gets its look, so the
// numbering of faces and polygons stays in step. Normals and texture coordinates are optional and
// keep their zeros when absent. Vertex 3, for example, reads uv[6] and uv[7].
void CBusMDL::FillFacePolygon(CO3duTrianglePolys& polys, const MaterialColor& colour, int mirror, int count,
                              const ScenePoint* points, const ScenePoint* normals, const double* uv,
                              BoundingBox& box) const {
  if (count < 0 || points == nullptr) count = 0;
  size_blank(polys.m_vertexList, count);
  for (int j = 0; j < count; ++j) {
    _R3idVertex& vertex = polys.m_vertexList[j];
    const ScenePoint& p = points[j];
    vertex.position = OfuVector3(p.x, p.y, p.z);
    bbox_extend(&box, p);
    if (normals != nullptr) vertex.normal = OfuVector3(normals[j].x, normals[j].y, normals[j].z);
    if (uv != nullptr) vertex.texture = OfuVector2(uv[2 * j], uv[2 * j + 1]);
    vertex.color.r = vertex.color.g = vertex.color.b = 0.0f;
  }
  FillFaceLook(polys, colour, mirror, nullptr);
}

// Line work goes through the same colour record as faces. The caller chooses the ambient factor,
// while diffuse and specular come straight from m_defaultFactors, whose order is ambient, diffuse,
// specular.
void CBusMDL::FillStrokeLook(CO3duTrianglePolys& polys, int colour, int width, double ambient,
                             double transparency) const {
  polys.m_type = O3DU_LINE_LIST;
  MaterialColor record;
  material_color_set_rgb(&record, colour);
  record.ambient = ambient;
  record.diffuse = m_defaultFactors[1];
  record.specular = m_defaultFactors[2];
  record.trans = transparency;
  MaterialFromColour(polys.m_material, record, kMaterialAll);
  polys.m_lineWidth = static_cast<float>(width);
}

void CBusMDL::FillStrokePolygon(CO3duTrianglePolys& polys, int colour, int width, double ambient,
                                double transparency, int count, const ScenePoint* points) const {
  // Without points the set loses its vertices and returns early, so its type, material and line
  // width stay as they were.
  if (count <= 0 || points == nullptr) {
    polys.m_vertexList.RemoveAll();
    return;
  }
  size_blank(polys.m_vertexList, count);
  for (int j = 0; j < count; ++j) polys.m_vertexList[j].position = OfuVector3(points[j].x, points[j].y, points[j].z);
  FillStrokeLook(polys, colour, width, ambient, transparency);
}

_OfuPosition* CBusMDL::AddItemShape(CO3duPrimitive& primitive, std::uint64_t item, int face_count,
                                    double first_transparency, int hit_setting, const CO3duGLVertexSource* vertices) {
  // The face count is tested before anything reaches the model, so a primitive made of stroke
  // lines alone adds no shape.
  if (!m_model || face_count <= 0) return nullptr;
  _OfuPosition* position =
      vertices != nullptr ? m_model->AddPrimitive(primitive, *vertices) : m_model->AddPrimitive(primitive);
  return KeepItemProps(position, item, face_count, first_transparency, hit_setting);
}

// Uses m_model unchecked, so callers test it first. The face count stored here tells later changes
// where face polygons end and stroke lines begin: with 6 faces and 2 stroke lists, polygons 0 to 5
// are faces.
_OfuPosition* CBusMDL::KeepItemProps(_OfuPosition* position, std::uint64_t item, int face_count,
                                     double first_transparency, int hit_setting) {
  if (position == nullptr) return nullptr;
  m_model->SetProp3(position, kShapeItemKey, item);
  m_model->SetProp1(position, kShapeFaceCountKey, face_count);
  SetTransparencyProps(position, first_transparency, hit_setting);
  return position;
}
