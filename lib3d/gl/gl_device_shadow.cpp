// Stencil shadow volumes counted on depth pass. Walls are built in the
// shadow light's space and kept in the entity until it or the light
// changes; every frame they are counted into the stencil buffer and the
// shadow colour is blended over the pixels whose count is not 0.
#include "lib3d/gl/gl_device.h"
#include "lib3d/gl/gl_modelar.h"
#include "lib3d/gl/gl_shadow_geometry.h"
#include "lib3d/math/ofu_vector_math.h"
#include "lib3d/math/r3id_triangle.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// How far walls reach away from the light: the depth range of the view.
double extrusion_of(const CO3duGLScene& scene) {
  if (scene.m_cameraMode == 1) return scene.m_axoCamera.farClip - scene.m_axoCamera.nearClip;
  return scene.m_camera.farClip;
}

std::vector<float> to_light_space(const CO3duGLEntity& entity, const CO3duGLTrianglePolygons& set,
                                  const OfuMatrix4x4& toLight) {
  const int n = set.m_vertexCount;
  std::vector<float> points(3 * static_cast<std::size_t>(n > 0 ? n : 0));
  for (int v = 0; v < n; ++v) {
    const float* p = entity.Positions(set) + 3 * v;
    OfuVector3 q(p[0], p[1], p[2]);
    toLight.TransformPoint(q);
    points[3 * v] = static_cast<float>(q.x);
    points[3 * v + 1] = static_cast<float>(q.y);
    points[3 * v + 2] = static_cast<float>(q.z);
  }
  return points;
}

void add_strip(COfuArray<COfuArray<float>>& strips, const COfuArray<float>& strip) { strips.Add(strip); }

void draw_strips(const COfuArray<COfuArray<float>>& strips) {
  for (int i = 0; i < strips.GetSize(); ++i) {
    glVertexPointer(3, GL_FLOAT, 0, strips[i].GetData());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, strips[i].GetSize() / 3);
  }
}

OfuVector3 point_of(const COfuArray<float>& strip, int k) {
  return OfuVector3(strip[3 * k], strip[3 * k + 1], strip[3 * k + 2]);
}

}  // namespace

void CO3duGLDevice::DrawShadows(CO3duGLStructure* structure) {
  BuildShadows(structure, m_pScene->m_shadowStale);
  m_pScene->m_shadowStale = 0;
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_STENCIL_TEST);
  StencilVolumes(structure);
  // The overlay where the count is not 0.
  glDepthMask(GL_FALSE);
  glStencilFunc(GL_NOTEQUAL, 0, ~0u);
  glColor4fv(m_pScene->m_shadowColor);
  DrawScreenQuad(0.5, false);
  glDepthMask(GL_TRUE);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_LIGHTING);
  if (m_pScene->m_cullMode != 0) glDisable(GL_CULL_FACE);
}

void CO3duGLDevice::DrawScreenQuad(double depth, bool depthTested) {
  m_pScene->BeginScreenSpace();
  glDisable(GL_CULL_FACE);
  if (!depthTested) glDisable(GL_DEPTH_TEST);
  const double w = m_pScene->m_viewport[2], h = m_pScene->m_viewport[3];
  const bool axonometric = m_pScene->m_cameraMode == 1;
  const double range = axonometric ? m_pScene->m_axoCamera.farClip - m_pScene->m_axoCamera.nearClip
                                   : m_pScene->m_camera.farClip - m_pScene->m_camera.nearClip;
  const double z = depth * range;
  glBegin(GL_TRIANGLE_STRIP);
  glVertex3d(0, 0, z);
  glVertex3d(w, 0, z);
  glVertex3d(0, h, z);
  glVertex3d(w, h, z);
  glEnd();
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  m_pScene->EndScreenSpace();
}

void CO3duGLDevice::BuildShadows(CO3duGLStructure* structure, int force) {
  const _R3idGLLight& light = m_pScene->m_shadowLight;
  const OfuVector3 d(light.direction[0], light.direction[1], light.direction[2]);
  OfuMatrix4x4 toLight;
  MakePlaneFrame(d, OfuVector3(), toLight);
  toLight.Inverse(m_pScene->m_lightToWorld.m);  // a singular frame keeps the old inverse
  m_pScene->m_worldToLight = toLight;
  _OfuPosition* cursor = structure->GetHead();
  while (cursor != nullptr) {
    _OfuPosition* node = cursor;
    cursor = node->next;
    CO3duGLEntity* entity = CO3duGLStructure::EntityOf(node);
    if (entity == nullptr) continue;
    if (m_pScene->m_pModelar->DrawStart(cursor) == 0) continue;
    if (force == 0 && entity->m_shadowDirty == 0) continue;
    entity->m_shadowDirty = 0;
    entity->DropStrips();
    if ((entity->m_drawMode & (O3DU_DRAW_HIDDEN | O3DU_DRAW_NO_SHADOW)) != 0 || entity->m_polygonMode != GL_FILL) {
      continue;
    }
    // DrawStart has been called: the hook loop runs without calling it again.
    int passes = 0;
    int more = 0;
    const OfuMatrix4x4 saved = entity->m_matrix;
    do {
      _OfuPosition* self = node;
      more = m_pScene->m_pModelar->PreDraw(self, entity->m_matrix, passes);
      ++passes;
      BuildEntityStrips(entity);
    } while (more != 0);
    _OfuPosition* self = node;
    m_pScene->m_pModelar->DrawEnd(self, passes);
    entity->m_matrix = saved;
  }
}

int CO3duGLDevice::BuildEntityStrips(CO3duGLEntity* entity) {
  if (entity->m_flag2D != 0) return 1;
  OfuMatrix4x4 toLight = entity->m_matrix;
  toLight.Multiply(m_pScene->m_worldToLight);
  const bool twoSided = m_pScene->m_cullMode != 0;
  const bool silhouettes = m_pScene->m_shadowAccuracy == 1;
  const double extrusion = extrusion_of(*m_pScene);
  COfuArray<float> strip;
  for (int s = 0; s < entity->m_sets.GetSize(); ++s) {
    const CO3duGLTrianglePolygons& set = entity->m_sets[s];
    if (entity->Diffuse(set).a != 1.0f || IsTransparent(entity, set)) continue;
    const int mode = set.m_glMode;
    const int n = set.m_vertexCount;
    if (n <= 0) continue;
    const std::vector<float> points = to_light_space(*entity, set, toLight);
    if (set.m_indexed == 0 && mode == GL_TRIANGLES) {
      // No silhouette search over unindexed triangles: each is its own loop.
      for (int t = 0; t < entity->PrimitiveCount(set) && 3 * t + 2 < n; ++t) {
        const float* p = points.data() + 9 * t;
        if (!MakePrismStrip(p, p + 3, p + 6, twoSided, extrusion, strip)) continue;
        add_strip(entity->MakeStrips().prisms, strip);
        if (silhouettes) add_strip(entity->MakeStrips().silhouettes, strip);
      }
      continue;
    }
    std::vector<std::uint32_t> triangles;
    if (set.m_indexed != 0) {
      triangles.assign(entity->Indices(set), entity->Indices(set) + entity->IndexCount(set) / 3 * 3);
    } else if (mode == GL_TRIANGLE_STRIP) {
      triangles = StripTriangles(entity->PrimitiveCount(set), n);
    } else if (mode == GL_TRIANGLE_FAN) {
      triangles = FanTriangles(entity->PrimitiveCount(set), n);
    } else {
      continue;  // points and lines cast no shadow
    }
    if (entity->PrimitiveCount(set) == 0) continue;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
      const std::uint32_t i0 = triangles[t], i1 = triangles[t + 1], i2 = triangles[t + 2];
      if (i0 >= static_cast<std::uint32_t>(n) || i1 >= static_cast<std::uint32_t>(n) ||
          i2 >= static_cast<std::uint32_t>(n)) {
        continue;
      }
      if (MakePrismStrip(&points[3 * i0], &points[3 * i1], &points[3 * i2], twoSided, extrusion, strip)) {
        add_strip(entity->MakeStrips().prisms, strip);
      }
    }
    if (!silhouettes) continue;
    for (int side = 0; side < (twoSided ? 2 : 1); ++side) {
      for (const std::vector<int>& loop : FindSilhouetteLoops(points.data(), n, triangles, side == 1)) {
        MakeLoopStrip(points.data(), loop, extrusion, strip);
        add_strip(entity->MakeStrips().silhouettes, strip);
      }
    }
  }
  return 1;
}

void CO3duGLDevice::StencilVolumes(CO3duGLStructure* structure) {
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_FALSE);
  glStencilFunc(GL_ALWAYS, 1, ~0u);

  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnableClientState(GL_VERTEX_ARRAY);
  glPushMatrix();
  glMultMatrixd(m_pScene->m_lightToWorld.m);
  const bool perspective = m_pScene->m_cameraMode != 1;
  // The axonometric view has no eye inside a volume to correct for.
  OfuVector3 eye = m_pScene->m_camera.eye;
  m_pScene->m_worldToLight.TransformPoint(eye);
  for (_OfuPosition* node = structure->GetHead(); node != nullptr; node = node->next) {
    CO3duGLEntity* entity = CO3duGLStructure::EntityOf(node);
    if (entity == nullptr || (entity->m_drawMode & O3DU_DRAW_HIDDEN) != 0) continue;
    DrawEntityVolumes(entity, eye, perspective);
  }
  glPopMatrix();
  glDisableClientState(GL_VERTEX_ARRAY);

  // The background never shows shadow: a quad just in front of the far
  // plane passes the depth test only where nothing was drawn.
  glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
  DrawScreenQuad(0.99999, true);

  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilFunc(GL_ALWAYS, 0, 1);
}

void CO3duGLDevice::DrawEntityVolumes(CO3duGLEntity* entity, const OfuVector3& eye, bool perspective) {
  if (entity->m_flag2D != 0) return;
  const COfuArray<COfuArray<float>>& strips =
      m_pScene->m_shadowAccuracy == 1 ? entity->SilhouetteStrips() : entity->PrismStrips();
  // Counts wrap instead of saturating, so any number of overlapping
  // volumes nets out right.
  glStencilOp(GL_KEEP, GL_KEEP, GL_INCR_WRAP);
  glFrontFace(GL_CW);
  if (perspective) {
    // An eye inside a volume sees every pixel through one more wall exit
    // than entry: start that pixel's count one higher.
    for (int i = 0; i < entity->PrismStrips().GetSize(); ++i) {
      const COfuArray<float>& prism = entity->PrismStrips()[i];
      if (prism.GetSize() < 24) continue;
      const OfuVector3 p0 = point_of(prism, 1), p1 = point_of(prism, 3), p2 = point_of(prism, 5);
      OfuVector3 normal;
      R3idTriangleNormal(p0, p1, p2, normal);
      const OfuVector3 toEye(eye.x - p0.x, eye.y - p0.y, eye.z - p0.z);
      if (R3idVectorAngle(normal, toEye) <= std::numbers::pi / 2 || normal.z <= 0) continue;
      if (R3idPointInTriangle2D(eye, p0, p1, p2, 0.00001) != 0) continue;
      DrawScreenQuad(0.5, false);
    }
  }
  draw_strips(strips);
  glStencilOp(GL_KEEP, GL_KEEP, GL_DECR_WRAP);
  glFrontFace(GL_CCW);
  draw_strips(strips);
}
