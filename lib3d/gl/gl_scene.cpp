/*
 * Keeps the view, light, shadow and clipping state of a scene and turns it into fixed-function GL
 * state around a CO3duGLDevice, which draws or picks the structure. Draw and BeginPick both start
 * from SetUpView and use the same culling and clip plane, so a pick meets the geometry as it is
 * drawn. Except for the constructor and the plain setters, the methods need a current context,
 * which the renderer provides. Lights and clip plane are given in world coordinates and must be
 * sent while the view alone is in the modelview matrix.
 */
#include "lib3d/gl/gl_scene.h"

#include "lib3d/gl/gl_device.h"
#include "lib3d/math/o3du_math_camera.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstring>

namespace {

// The vector must not be zero, as the length is not checked. The fourth element stays untouched;
// ApplyLights fills it for lights.
void set_unit(float out[4], double x, double y, double z) {
  const double length = std::sqrt(x * x + y * y + z * z);
  out[0] = static_cast<float>(x / length);
  out[1] = static_cast<float>(y / length);
  out[2] = static_cast<float>(z / length);
}

// Up is +Z unless the view runs straight along the Z axis.
void look_at(const OfuVector3& eye, const OfuVector3& target, const OfuVector3& from) {
  // Only the direction is taken from eye and target; the viewer is placed at from.
  const double dx = target.x - eye.x, dy = target.y - eye.y, dz = target.z - eye.z;
  // With up along Z, a vertical view would give gluLookAt two parallel vectors and no usable
  // matrix. Up then lies along Y: looking down with dz = -5 gives (0, 5, 0), looking up with dz =
  // 5 gives (0, -5, 0).
  const bool vertical = dx == 0.0 && dy == 0.0;
  gluLookAt(from.x, from.y, from.z, from.x + dx, from.y + dy, from.z + dz, 0.0, vertical ? -dz : 0.0,
            vertical ? 0.0 : 1.0);
}

}  // namespace

CO3duGLScene::CO3duGLScene(CO3duGLStructure* structure, CO3duGLModelar* modelar)
    : m_pModelar(modelar), m_pStructure(structure) {
  m_camera.eye = OfuVector3(0, -1, 0);
  m_camera.target = OfuVector3(0, 0, 0);
  m_camera.fieldOfView = 30;
  m_camera.nearClip = 10;
  m_camera.farClip = 1000;
  m_camera.aspect = 1;
  m_axoCamera.width = 1000;
  m_axoCamera.height = 1000;
  // Zeroing leaves lights 1 to 7 off and directional, so only what differs is set below.
  std::memset(m_lights, 0, sizeof m_lights);
  m_lights[0].type = 1;
  set_unit(m_lights[0].direction, -5, -10, -10);
  m_lights[0].on = 1;
  m_lights[0].attenuation = 0.0001f;
  set_unit(m_lights[1].direction, 5, 10, -10);
  set_unit(m_lights[2].direction, -5, 10, 10);
  set_unit(m_lights[3].direction, 5, -10, 10);
  set_unit(m_lights[4].direction, -5, -10, -10);
  // A copy, so it must follow the directions above. It is off like light 1, and Draw casts no
  // shadows until a shadow light that is on is set.
  m_shadowLight = m_lights[1];
  // The plane through (1010, 0, 100) with the unit normal of (1, 1, -0.4).
  const double n = std::sqrt(1.0 + 1.0 + 0.16);
  // Here n is about 1.4697, which makes the last term -970 / n, about -660. Putting (1010, 0, 100)
  // into the plane gives 0.
  m_clipPlane[0] = 1 / n;
  m_clipPlane[1] = 1 / n;
  m_clipPlane[2] = -0.4 / n;
  m_clipPlane[3] = -(1010 / n - 0.4 * 100 / n);
}

CO3duGLScene::~CO3duGLScene() = default;

// Sets state that Draw does not set again, so it has to run for each new context.
int CO3duGLScene::InitState() {
  ApplyLights();
  // Normals are rescaled to unit length after the matrix, so scaled shapes are not lit too bright
  // or too dark.
  glEnable(GL_NORMALIZE);
  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  GLint viewport[4];
  // The scene takes over the viewport the context has at this moment.
  glGetIntegerv(GL_VIEWPORT, viewport);
  for (int i = 0; i < 4; ++i) m_viewport[i] = viewport[i];
  return 1;
}

int CO3duGLScene::SetPersMode(int mode) {
  const int previous = m_persMode;
  m_persMode = mode;
  return previous;
}

void CO3duGLScene::SetCamera(const _R3idCamera* camera) {
  const double dx = camera->target.x - camera->eye.x, dy = camera->target.y - camera->eye.y,
               dz = camera->target.z - camera->eye.z;
  // Too short a line of sight gives no reliable direction, so the old camera and mode stay in
  // force.
  if (std::sqrt(dx * dx + dy * dy + dz * dz) < 0.0001) return;
  m_camera = *camera;
  m_cameraMode = 0;
}

void CO3duGLScene::SetAxoCamera(const _R3idAxoCamera* camera) {
  m_axoCamera = *camera;
  m_cameraMode = 1;
}

void CO3duGLScene::SetViewport(const int viewport[4]) {
  for (int i = 0; i < 4; ++i) m_viewport[i] = viewport[i];
  glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
}

void CO3duGLScene::ApplyView() {
  if (m_cameraMode == 1) {
    // The axonometric view is placed at the origin, so only the direction from eye to target
    // enters this matrix. The visible rectangle comes from TargetToScreen in ApplyProjection.
    look_at(m_axoCamera.eye, m_axoCamera.target, OfuVector3(0, 0, 0));
  } else {
    look_at(m_camera.eye, m_camera.target, m_camera.eye);
  }
}

// The GL calls here multiply the current matrix, so the caller must have selected the projection
// matrix and loaded the identity.
void CO3duGLScene::ApplyProjection() {
  if (m_cameraMode == 1) {
    _OFUDRECT r{};
    CO3duMathCamera::TargetToScreen(m_axoCamera, r);
    glOrtho(r.left, r.right, r.bottom, r.top, m_axoCamera.nearClip, m_axoCamera.farClip);
  } else if (m_persMode == 1) {
    const double n = m_camera.nearClip;
    // The window is measured at distance 1 from the eye, while glFrustum wants its edges on the
    // near plane: left = -0.5 with a near distance of 10 becomes -5.
    glFrustum(n * m_persWindow.left, n * m_persWindow.right, n * m_persWindow.bottom, n * m_persWindow.top, n,
              m_camera.farClip);
  } else {
    gluPerspective(m_camera.fieldOfView, m_camera.aspect, m_camera.nearClip, m_camera.farClip);
  }
  // EndScreenSpace restores the matrices but not the viewport, so it is set again with each
  // projection.
  glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
}

// GL transforms a light position by the modelview matrix in force at the call, which is why Draw
// loads the view first.
void CO3duGLScene::ApplyLights() {
  // Light 0 is a headlight.
  const bool axonometric = m_cameraMode == 1;
  const OfuVector3& eye = axonometric ? m_axoCamera.eye : m_camera.eye;
  const OfuVector3& target = axonometric ? m_axoCamera.target : m_camera.target;
  m_lights[0].position[0] = static_cast<float>(eye.x);
  m_lights[0].position[1] = static_cast<float>(eye.y);
  m_lights[0].position[2] = static_cast<float>(eye.z);
  const double dx = eye.x - target.x, dy = eye.y - target.y, dz = eye.z - target.z;
  // The vector points from the target back to the eye, towards the light. When the two coincide
  // the old direction stays, as set_unit would divide by zero.
  if (std::sqrt(dx * dx + dy * dy + dz * dz) > 0.0) set_unit(m_lights[0].direction, dx, dy, dz);
  for (int i = 0; i < 8; ++i) {
    _R3idGLLight& light = m_lights[i];
    const GLenum id = GL_LIGHT0 + static_cast<GLenum>(i);
    // The type serves as the w coordinate: 0 makes GL read the vector as a direction, 1 as a
    // position.
    light.position[3] = static_cast<float>(light.type);
    light.direction[3] = static_cast<float>(light.type);
    if (light.type == 0) {
      glLightfv(id, GL_POSITION, light.direction);
    } else if (light.type == 1) {
      glLightfv(id, GL_POSITION, light.position);
      // With GL's default constant term of 1 the light is divided by 1 + attenuation * distance,
      // so 0.0001 halves it at a distance of 10000.
      glLightf(id, GL_LINEAR_ATTENUATION, light.attenuation);
    }
    glLightfv(id, GL_DIFFUSE, light.diffuse);
    glLightfv(id, GL_SPECULAR, light.specular);
    glLightfv(id, GL_AMBIENT, light.ambient);
    if (light.on != 0) {
      glEnable(id);
    } else {
      glDisable(id);
    }
  }
}

// Switches to pixel coordinates with the origin at the top left and y downwards. Both matrices are
// pushed, so each call needs its EndScreenSpace.
void CO3duGLScene::BeginScreenSpace() {
  const bool axonometric = m_cameraMode == 1;
  const double nearClip = axonometric ? m_axoCamera.nearClip : m_camera.nearClip;
  const double farClip = axonometric ? m_axoCamera.farClip : m_camera.farClip;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // Looking along +Z with -Y up keeps x and negates y, so in a viewport 600 high y = 0 is the top
  // edge and y = 600 falls on -600, the bottom of the glOrtho box.
  gluLookAt(0, 0, 0, 0, 0, 1, 0, -1, 0);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, m_viewport[2], -m_viewport[3], 0, nearClip, farClip);
  glViewport(0, 0, m_viewport[2], m_viewport[3]);
  glMatrixMode(GL_MODELVIEW);
  // Moves z = 0 onto the near plane; greater z lies farther away.
  glTranslated(0, 0, nearClip);
}

void CO3duGLScene::EndScreenSpace() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

// The modelview matrix is taken as the context holds it, so the view must already be loaded. The
// projection is rebuilt on a pushed matrix and the former one restored.
void CO3duGLScene::UnProject(int x, int y, const double* depth, OfuVector3* out) {
  GLdouble model[16], projection[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  ApplyProjection();
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  GLint viewport[4] = {m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]};
  GLdouble wx = 0, wy = 0, wz = 0;
  // GL counts rows from the bottom: in a viewport 600 high, y = 100 becomes 500. If the matrices
  // cannot be inverted, out keeps its value.
  if (gluUnProject(x, m_viewport[3] - y, *depth, model, projection, viewport, &wx, &wy, &wz) == GL_TRUE) {
    out->x = wx;
    out->y = wy;
    out->z = wz;
  }
}

void CO3duGLScene::SetUpView() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  ApplyView();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  ApplyProjection();
  // Ends in modelview mode, so that matrix calls which follow do not alter the projection.
  glMatrixMode(GL_MODELVIEW);
}

void CO3duGLScene::Draw() {
  SetUpView();
  ApplyLights();
  if (m_cullMode == 0) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  } else {
    glDisable(GL_CULL_FACE);
    // With back faces visible, GL lights them with reversed normals instead of those of the front.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  }
  CO3duGLDevice device(this);
  const GLenum clip = static_cast<GLenum>(m_clipPlaneId);
  if (m_clipPlaneId != 0) {
    glEnable(clip);
    // GL transforms the plane by the present modelview matrix, so this must come before the device
    // applies any shape's matrix.
    glClipPlane(clip, m_clipPlane);
  }
  device.DrawOpaque(m_pStructure);
  device.DrawDeferred();
  // Shadows are left out while clipping is on.
  if (m_shadowLight.on != 0 && m_clipPlaneId == 0) device.DrawShadows(m_pStructure);
  if (m_clipPlaneId != 0) {
    glEnable(GL_CULL_FACE);
    // Culling front faces leaves those turned away from the viewer for the sections. Draw and
    // BeginPick choose the culling anew each time, so this setting does not carry over.
    glCullFace(GL_FRONT);
    device.DrawSections(m_pStructure);
    glDisable(clip);
  }
}

// Lights are not sent for a pick. Each call is paired with EndPick, and m_clipPlaneId must not
// change in between, or the plane would stay enabled.
void CO3duGLScene::BeginPick() {
  SetUpView();
  if (m_cullMode == 0) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  } else {
    glDisable(GL_CULL_FACE);
  }
  if (m_clipPlaneId != 0) {
    glEnable(static_cast<GLenum>(m_clipPlaneId));
    glClipPlane(static_cast<GLenum>(m_clipPlaneId), m_clipPlane);
  }
}

void CO3duGLScene::EndPick() {
  if (m_clipPlaneId != 0) glDisable(static_cast<GLenum>(m_clipPlaneId));
}

int CO3duGLScene::HitTestNearest(int x, int y, _R3idSelect* hit) {
  BeginPick();
  CO3duGLDevice device(this);
  const int result = device.PickNearest(m_pStructure, x, y, hit);
  EndPick();
  return result;
}

int CO3duGLScene::HitTestAll(int x, int y, COfuArray<_R3idSelect>& hits) {
  BeginPick();
  CO3duGLDevice device(this);
  const int result = device.PickAll(m_pStructure, x, y, hits);
  EndPick();
  return result;
}
