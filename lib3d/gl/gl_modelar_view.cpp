/*
 * Moves cameras, viewport, lights, shadow settings, clipping and background between the caller's
 * records and the scene or renderer, and hands drawing and picking on to the renderer. Setters
 * mostly store values in the scene, which loads them into GL at the next draw; SetViewport also
 * calls GL at once. Without a scene the scene's setters do nothing, and its getters leave their
 * argument alone or return a fixed default. Changes of camera mode, cull mode, shadow light or
 * shadow accuracy also raise m_shadowStale, so a new setting that affects the shadows has to raise
 * it too.
 */
#include "lib3d/gl/gl_modelar.h"

#include <cmath>
#include <cstring>

namespace {

// The two records number their types the other way round: 0 here becomes 1 there, where 1 is a
// light at a position and 0 a light from a direction. Another type leaves to.type as it was. The
// memcpy calls rely on each colour of OfuLight having the same float layout as the arrays in the
// GL record.
void to_gl_light(const OfuLight& from, _R3idGLLight& to) {
  if (from.type == 0 || from.type == 1) to.type = from.type == 0 ? 1 : 0;
  std::memcpy(to.diffuse, &from.diffuse, sizeof to.diffuse);
  std::memcpy(to.ambient, &from.ambient, sizeof to.ambient);
  std::memcpy(to.specular, &from.specular, sizeof to.specular);
  to.position[0] = static_cast<float>(from.position.x);
  to.position[1] = static_cast<float>(from.position.y);
  to.position[2] = static_cast<float>(from.position.z);
  // Stored as the unit vector towards the light.
  double x = from.direction.x, y = from.direction.y, z = from.direction.z;
  const double length = std::sqrt(x * x + y * y + z * z);
  // A direction shorter than this is kept unscaled, which avoids dividing by zero. Otherwise (0,
  // 3, -4) has length 5, becomes (0, 0.6, -0.8) and is stored negated as (0, -0.6, 0.8).
  if (length >= 0.00001) {
    x /= length;
    y /= length;
    z /= length;
  }
  to.direction[0] = static_cast<float>(-x);
  to.direction[1] = static_cast<float>(-y);
  to.direction[2] = static_cast<float>(-z);
  to.on = from.on;
  to.attenuation = from.attenuation;
}

// Undoes the type swap and the negation of to_gl_light, but not the scaling: a light set with
// direction (0, 3, -4) comes back with (0, 0.6, -0.8).
void from_gl_light(const _R3idGLLight& from, OfuLight& to) {
  if (from.type == 0 || from.type == 1) to.type = from.type == 0 ? 1 : 0;
  std::memcpy(&to.diffuse, from.diffuse, sizeof from.diffuse);
  std::memcpy(&to.ambient, from.ambient, sizeof from.ambient);
  std::memcpy(&to.specular, from.specular, sizeof from.specular);
  to.position = OfuVector3(from.position[0], from.position[1], from.position[2]);
  to.direction = OfuVector3(-from.direction[0], -from.direction[1], -from.direction[2]);
  to.on = from.on;
  to.attenuation = from.attenuation;
}

// Both sides are cast before dividing, so 800 by 600 gives 1.333 and not 1. The caller must rule
// out a height of 0.
float aspect_of(int width, int height) { return static_cast<float>(width) / static_cast<float>(height); }

}  // namespace

void CO3duGLModelar::GetCamera(_R3idCamera& camera) {
  if (m_pScene == nullptr) return;
  const _R3idCamera& c = m_pScene->m_camera;
  camera.eye = c.eye;
  camera.target = c.target;
  camera.fieldOfView = c.fieldOfView;
  camera.nearClip = c.nearClip;
  camera.farClip = c.farClip;
  camera.aspect = c.aspect;
}

// The scene ignores a camera whose eye and target nearly coincide; one that it takes also switches
// the camera mode to 0.
void CO3duGLModelar::SetCamera(const _R3idCamera& camera) {
  if (m_pScene != nullptr) m_pScene->SetCamera(&camera);
}

void CO3duGLModelar::GetAxoCamera(_R3idAxoCamera& camera) {
  if (m_pScene == nullptr) return;
  const _R3idAxoCamera& c = m_pScene->m_axoCamera;
  camera.eye = c.eye;
  camera.target = c.target;
  camera.width = c.width;
  camera.height = c.height;
  camera.nearClip = c.nearClip;
  camera.farClip = c.farClip;
}

// Sizes within 0.00001 of zero are refused before the scene sees them, so both the old camera and
// the mode stay. Negative sizes pass, because only the magnitude is tested.
void CO3duGLModelar::SetAxoCamera(const _R3idAxoCamera& camera) {
  if (m_pScene == nullptr || std::fabs(camera.width) < 0.00001 || std::fabs(camera.height) < 0.00001) return;
  m_pScene->SetAxoCamera(&camera);
}

int CO3duGLModelar::GetCameraMode() { return m_pScene != nullptr ? m_pScene->m_cameraMode : 0; }

// Setting the mode already in force returns early, so the shadows are not marked stale for
// nothing. The scene treats 1 as axonometric and other values as perspective.
void CO3duGLModelar::SetCameraMode(int mode) {
  if (m_pScene == nullptr || m_pScene->m_cameraMode == mode) return;
  m_pScene->m_cameraMode = mode;
  m_pScene->m_shadowStale = 1;
}

// Returns the mode that was in force before, so a caller can restore it later; -1 means there is
// no scene.
int CO3duGLModelar::SetPersMode(int mode) { return m_pScene != nullptr ? m_pScene->SetPersMode(mode) : -1; }

int CO3duGLModelar::GetPersMode() { return m_pScene != nullptr ? m_pScene->GetPersMode() : -1; }

void CO3duGLModelar::SetPersWindow(const _OFUDRECT& window) {
  if (m_pScene != nullptr) m_pScene->SetPersWindow(&window);
}

_OFUDRECT CO3duGLModelar::GetPersWindow() {
  _OFUDRECT window{0, 0, 0, 0};
  if (m_pScene != nullptr) m_pScene->GetPersWindow(&window);
  return window;
}

void CO3duGLModelar::GetViewport(_R3idViewport& viewport) {
  if (m_pScene == nullptr) return;
  viewport = {m_pScene->m_viewport[0], m_pScene->m_viewport[1], m_pScene->m_viewport[2], m_pScene->m_viewport[3]};
}

// The scene passes the area to glViewport at once, so the context it is meant for should be
// current.
void CO3duGLModelar::SetViewport(_R3idViewport& viewport) {
  if (m_pScene == nullptr) return;
  const int area[4] = {viewport.x, viewport.y, viewport.width, viewport.height};
  m_pScene->SetViewport(area);
  _R3idCamera camera = m_pScene->m_camera;
  // A height of 0 keeps the old aspect instead of dividing by zero.
  if (viewport.height != 0) camera.aspect = aspect_of(viewport.width, viewport.height);
  SetCamera(camera);
}

void CO3duGLModelar::ResetViewport() {}

// The bound of 8 matches the scene's array, which ApplyLights maps to GL_LIGHT0 up to GL_LIGHT7.
// For light 0 the position set here lasts only until the next ApplyLights, which puts that light
// at the eye.
void CO3duGLModelar::SetLight(int number, OfuLight light) {
  if (m_pScene == nullptr || number < 0 || number >= 8) return;
  to_gl_light(light, m_pScene->m_lights[number]);
}

void CO3duGLModelar::GetLight(int number, OfuLight& light) {
  if (m_pScene == nullptr || number < 0 || number >= 8) return;
  from_gl_light(m_pScene->m_lights[number], light);
}

void CO3duGLModelar::SetShadowLight(OfuLight light) {
  if (m_pScene == nullptr) return;
  to_gl_light(light, m_pScene->m_shadowLight);
  m_pScene->m_shadowStale = 1;
}

void CO3duGLModelar::GetShadowLight(OfuLight& light) {
  if (m_pScene != nullptr) from_gl_light(m_pScene->m_shadowLight, light);
}

void CO3duGLModelar::SetShadowColor(OfuColorValue color) {
  if (m_pScene != nullptr) std::memcpy(m_pScene->m_shadowColor, &color, sizeof m_pScene->m_shadowColor);
}

// Without a scene the base class supplies the colour.
OfuColorValue CO3duGLModelar::GetShadowColor() {
  if (m_pScene == nullptr) return CO3duModelar::GetShadowColor();
  const float* c = m_pScene->m_shadowColor;
  return {c[0], c[1], c[2], c[3]};
}

int CO3duGLModelar::GetShadowAccuracy() { return m_pScene != nullptr ? m_pScene->m_shadowAccuracy : 1; }

void CO3duGLModelar::SetShadowAccuracy(int accuracy) {
  if (m_pScene == nullptr || m_pScene->m_shadowAccuracy == accuracy) return;
  m_pScene->m_shadowAccuracy = accuracy;
  m_pScene->m_shadowStale = 1;
}

// The GL name of the plane doubles as the on flag, 0 meaning off. Plane and section colour are
// stored even when clipping is off. GL keeps the side where a*x + b*y + c*z + d >= 0, so (0, 0,
// -1, 50) keeps everything up to z = 50.
void CO3duGLModelar::SetCliping(int on, OfuPlane plane, OfuColorValue sectionColor) {
  if (m_pScene == nullptr) return;
  m_pScene->m_clipPlaneId = on != 0 ? GL_CLIP_PLANE0 : 0;
  m_pScene->m_clipPlane[0] = plane.a;
  m_pScene->m_clipPlane[1] = plane.b;
  m_pScene->m_clipPlane[2] = plane.c;
  m_pScene->m_clipPlane[3] = plane.d;
  std::memcpy(m_pScene->m_sectionColor, &sectionColor, sizeof m_pScene->m_sectionColor);
}

void CO3duGLModelar::GetCliping(int& on, OfuPlane& plane, OfuColorValue& sectionColor) {
  if (m_pScene == nullptr) return;
  on = m_pScene->m_clipPlaneId == GL_CLIP_PLANE0 ? 1 : 0;
  plane = {m_pScene->m_clipPlane[0], m_pScene->m_clipPlane[1], m_pScene->m_clipPlane[2], m_pScene->m_clipPlane[3]};
  std::memcpy(&sectionColor, m_pScene->m_sectionColor, sizeof m_pScene->m_sectionColor);
}

// The background belongs to the renderer, so it can be read and set before there is a scene.
void CO3duGLModelar::GetBkColor(OfuColorValue& color) { color = m_renderer.m_bkColor; }

void CO3duGLModelar::SetBkColor(const OfuColorValue& color) { m_renderer.m_bkColor = color; }

// Mode 0 culls back faces, in drawing and in picking alike; other modes turn that culling off.
void CO3duGLModelar::SetCullMode(int mode) {
  if (m_pScene == nullptr || m_pScene->m_cullMode == mode) return;
  m_pScene->m_cullMode = mode;
  m_pScene->m_shadowStale = 1;
}

int CO3duGLModelar::GetCullMode() { return m_pScene != nullptr ? m_pScene->m_cullMode : 0; }

// The first draw sets things up by itself. If that leaves no scene, DrawFrame returns without
// drawing.
void CO3duGLModelar::DrawModel(O3duDC& dc) {
  if (m_pScene == nullptr) Initialize(dc);
  m_renderer.DrawFrame(m_pScene, dc);
}

// Unlike DrawModel this does not initialise: without a scene the buffer stays untouched.
void CO3duGLModelar::DrawTo24DIBPixel(O3duDC& dc, std::uint8_t* buffer, int length, _OFURECT& rect) {
  m_renderer.DrawToDIB(m_pScene, dc, buffer, length, rect);
}

int CO3duGLModelar::HitTest(O3duDC dc, int x, int y, _R3idSelect* hits, int capacity) {
  if (m_pScene == nullptr && Initialize(dc) == 0) return 0;
  if (hits == nullptr || capacity <= 0) return 0;
  // A single slot takes the nearest-hit path, which need not collect every hit. Larger capacities
  // collect all hits and copy the first ones that fit: 5 found with room for 3 returns 3.
  if (capacity == 1) return m_renderer.HitTestNearest(m_pScene, dc, x, y, hits);
  COfuArray<_R3idSelect> found;
  m_renderer.HitTestAll(m_pScene, dc, x, y, found);
  const int n = found.GetSize() < capacity ? found.GetSize() : capacity;
  for (int i = 0; i < n; ++i) hits[i] = found[i];
  return n;
}

// The depth is an input here, passed on as a pointer to const; only point is written, and it keeps
// its value when the unprojection fails.
void CO3duGLModelar::GetDepthToPoint3(O3duDC dc, int x, int y, double& depth, OfuVector3& point) {
  m_renderer.UnProject(m_pScene, dc, x, y, &depth, &point);
}
