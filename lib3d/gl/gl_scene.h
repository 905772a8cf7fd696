#pragma once
// Everything of the OpenGL container that is not geometry: cameras, lights,
// the shadow light and its colour, the clip plane and section colour, face
// culling and the viewport, and their OpenGL calls. All calls need the
// container's rendering context current.

#include "lib3d/core/ofu_array.h"
#include "lib3d/core/ofu_records.h"
#include "lib3d/export.h"
#include "lib3d/model/o3du_modelar.h"

#include <cstdint>

class CO3duGLModelar;
class CO3duGLStructure;

struct _R3idGLLight {
  std::int32_t type;  // 0 directional, 1 point
  float diffuse[4];
  float ambient[4];
  float specular[4];
  float position[4];
  float direction[4];  // unit vector from the scene towards the light
  std::int32_t on;
  float attenuation;
};

class KOBU3D_API CO3duGLScene {
 public:
  CO3duGLScene(CO3duGLStructure* structure, CO3duGLModelar* modelar);
  CO3duGLScene(const CO3duGLScene&) = delete;
  CO3duGLScene& operator=(const CO3duGLScene&) = delete;
  virtual ~CO3duGLScene();

  // Fixed state of a fresh context; takes the context's viewport.
  int InitState();
  void UnProject(int x, int y, const double* depth, OfuVector3* out);
  int GetPersMode() const { return m_persMode; }
  int SetPersMode(int mode);
  void GetPersWindow(_OFUDRECT* window) const { *window = m_persWindow; }
  void SetPersWindow(const _OFUDRECT* window) { m_persWindow = *window; }
  // Ignored when eye and target are less than 0.0001 apart.
  void SetCamera(const _R3idCamera* camera);
  void SetAxoCamera(const _R3idAxoCamera* camera);
  void SetViewport(const int viewport[4]);
  void ApplyView();
  void ApplyProjection();
  void ApplyLights();
  // Brackets drawing in window pixels from the viewport's top-left corner,
  // on the near plane.
  void BeginScreenSpace();
  void EndScreenSpace();

  // One frame; the caller has cleared the buffers.
  void Draw();
  int HitTestNearest(int x, int y, _R3idSelect* hit);
  int HitTestAll(int x, int y, COfuArray<_R3idSelect>& hits);

  CO3duGLModelar* m_pModelar;
  CO3duGLStructure* m_pStructure;
  _R3idCamera m_camera;
  std::int32_t m_persMode = 0;
  _OFUDRECT m_persWindow{0, 0, 0, 0};
  _R3idAxoCamera m_axoCamera;
  _R3idGLLight m_lights[8];
  std::int32_t m_cullMode = 0;
  std::int32_t m_cameraMode = 0;
  _R3idGLLight m_shadowLight;
  std::int32_t m_shadowAccuracy = 1;
  float m_shadowColor[4] = {0.1f, 0.1f, 0.1f, 0.5f};
  std::int32_t m_clipPlaneId = 0;
  double m_clipPlane[4];
  float m_sectionColor[4] = {0.01f, 0.01f, 0.01f, 1.0f};
  std::int32_t m_viewport[4] = {0, 0, 0, 0};
  OfuMatrix4x4 m_lightToWorld;
  OfuMatrix4x4 m_worldToLight;
  std::int32_t m_shadowStale = 0;

 private:
  // View, projection and culling of a frame or a pick.
  void SetUpView();
  // View, culling and clip plane of a pick (no lights); EndPick removes the
  // clip plane.
  void BeginPick();
  void EndPick();
};
