// Materials and transparency of a shape from the scene's colour records.
#include "scene/bridge/cbusmdl.h"

#include <algorithm>

namespace {

float to_float(double v) { return static_cast<float>(v); }

}  // namespace

// Writes only the channels named in flags, so the rest of material stays as the caller passed it.
void CBusMDL::MaterialFromColour(_OfuMaterial& material, const MaterialColor& colour, int flags) const {
  double red = 0;
  double green = 0;
  double blue = 0;
  rgb_to_doubles(colour.rgb, 1.0, &red, &green, &blue);
  // A factor of 0 counts as not given and takes the default, so a record cannot turn a channel off
  // with 0.
  auto factor = [](double given, double fallback) { return given == 0.0 ? fallback : given; };
  if ((flags & kMaterialAmbient) != 0) {
    const double f = factor(colour.ambient, m_defaultFactors[0]);
    material.ambient.r = to_float(red * f);
    material.ambient.g = to_float(green * f);
    material.ambient.b = to_float(blue * f);
  }
  if ((flags & kMaterialDiffuse) != 0) {
    const double f = factor(colour.diffuse, m_defaultFactors[1]);
    material.diffuse.r = to_float(red * f);
    material.diffuse.g = to_float(green * f);
    material.diffuse.b = to_float(blue * f);
  }
  if ((flags & kMaterialSpecular) != 0) {
    // The highlight is grey: it takes the factor alone and leaves out the record's rgb.
    const float f = to_float(factor(colour.specular, m_defaultFactors[2]));
    material.specular.r = material.specular.g = material.specular.b = f;
  }
  if ((flags & kMaterialOpacity) != 0) {
    // A trans of 0.3 gives opacity 0.7. Values up to 0.001, negative ones included, are fully
    // opaque, and those above 1 clamp to opacity 0.
    const double t = colour.trans <= 0.001 ? 0.0 : colour.trans;
    const float opacity = to_float(std::clamp(1.0 - t, 0.0, 1.0));
    material.diffuse.a = opacity;
    material.ambient.a = opacity;
  }
}

// A given colour goes to each face and blocks is ignored; without it face i takes blocks[i]. The
// result is 0 only without a model or position, not when no face changed.
int CBusMDL::ApplyShapeMaterial(_OfuPosition* position, const MaterialColor* colour, const MaterialColor* blocks,
                                int block_count, int flags) {
  if (!m_model || position == nullptr) return 0;
  CO3duPrimitive primitive;
  m_model->GetPrimitive(position, primitive, O3DU_PART_MATERIAL);
  int faces = 0;
  m_model->GetProp1(position, kShapeFaceCountKey, faces);
  // Sets past the face count keep their material, and taking the smaller count keeps the index
  // inside the list.
  faces = std::min(faces, primitive.m_polygonList.GetSize());
  for (int i = 0; i < faces; ++i) {
    const MaterialColor* source = colour;
    if (source == nullptr) {
      // A face without its block (blocks of an older build) keeps its material.
      if (blocks == nullptr || i >= block_count) continue;
      source = &blocks[i];
    }
    MaterialFromColour(primitive.m_polygonList[i].m_material, *source, flags);
  }
  m_model->ChangePrimitive(position, primitive, O3DU_PART_MATERIAL);
  return 1;
}

// A field that MaterialFromColour starts to read has to be compared here too.
bool CBusMDL::SameMaterial(const MaterialColor& a, const MaterialColor& b) {
  // The fields MaterialFromColour reads; equal values (0 and -0 alike) give
  // equal factors and opacities.
  return a.rgb == b.rgb && a.ambient == b.ambient && a.diffuse == b.diffuse && a.specular == b.specular &&
         a.trans == b.trans;
}

int CBusMDL::SetPositionTransparency(_OfuPosition* position, double transparency) {
  if (!m_model || position == nullptr) return 0;
  // Pick override 1 takes away the pickable bit. A lower transparency passed later does not set
  // the override back.
  if (transparency > 1.5) SetPositionProps(position, 0, 1);
  const float opacity = to_float(std::clamp(1.0 - transparency, 0.0, 1.0));
  m_model->ChangeAlpha(position, opacity);
  return 1;
}
