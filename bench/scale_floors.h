#pragma once
// What the scale benchmarks measure the view against, in the view's own
// rendering context: the model's triangles read back from its 3D container
// into one world-space array, drawn bare from one buffer object in one
// call, and cast against a pick ray one by one. Also the process's resident
// memory from /proc.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "lib3d/gl/gl_modelar.h"
#include "platform/dib.h"
#include "platform/gl/device_context.h"

namespace bench::scale {

// Kibibytes of a line of /proc/self/status ("VmHWM", "VmRSS").
inline long status_kib(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::size_t n = std::strlen(key);
  while (std::getline(in, line))
    if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':') return std::atol(line.c_str() + n + 1);
  return -1;
}

// Lets VmHWM start again from the present resident size.
inline void reset_peak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
}

// The triangles of every shown shape, in world coordinates, with the item
// each belongs to and whether its shape can be picked.
struct WorldTriangles {
  std::vector<float> data;  // 18 floats a triangle: three corners, position then normal
  std::vector<const void*> owner;
  std::vector<char> pickable;
  long count() const { return static_cast<long>(owner.size()); }
};

inline void transform(const OfuMatrix4x4& m, const double* p, double w, float* out) {
  for (int r = 0; r < 3; ++r) out[r] = static_cast<float>(p[0] * m.m[r] + p[1] * m.m[4 + r] + p[2] * m.m[8 + r] + w * m.m[12 + r]);
}

inline void read_world_triangles(CO3duGLModelar& model, WorldTriangles& out) {
  out = {};
  CO3duPosList positions;
  model.GetPosArray(positions);
  for (int i = 0; i < positions.GetSize(); ++i) {
    _OfuPosition* node = positions[i];
    const long mode = model.GetDrawMode(node);
    if (mode < 0 || (mode & O3DU_DRAW_HIDDEN) != 0) continue;
    std::uint64_t owner = 0;
    model.GetProp3(node, 1, owner);
    CO3duPrimitive primitive;
    model.GetPrimitive(node, primitive, 511);
    OfuMatrix4x4 m;
    model.GetMatrix(node, m);
    for (int s = 0; s < primitive.m_polygonList.GetSize(); ++s) {
      const CO3duTrianglePolys& set = primitive.m_polygonList[s];
      if (set.m_type != O3DU_TRIANGLE_FAN) continue;  // faces are fans; stroke lines are not counted
      const int n = set.m_vertexList.GetSize();
      for (int k = 1; k + 1 < n; ++k) {
        const int corner[3] = {0, k, k + 1};
        float tri[18];
        for (int c = 0; c < 3; ++c) {
          const _R3idVertex& v = set.m_vertexList[corner[c]];
          const double p[3] = {v.position.x, v.position.y, v.position.z};
          const double q[3] = {v.normal.x, v.normal.y, v.normal.z};
          transform(m, p, 1, tri + 6 * c);
          transform(m, q, 0, tri + 6 * c + 3);
          const float l = std::sqrt(tri[6 * c + 3] * tri[6 * c + 3] + tri[6 * c + 4] * tri[6 * c + 4] +
                                    tri[6 * c + 5] * tri[6 * c + 5]);
          if (l > 0)
            for (int j = 3; j < 6; ++j) tri[6 * c + j] /= l;
        }
        out.data.insert(out.data.end(), tri, tri + 18);
        out.owner.push_back(reinterpret_cast<const void*>(owner));
        out.pickable.push_back((mode & O3DU_DRAW_PICKABLE) != 0);
      }
    }
  }
}

// One bare frame of the triangles: the container's camera and lights, one
// material, one buffer object, one glDrawArrays; presented like a frame of
// the container.
class BareDraw {
 public:
  BareDraw(CO3duGLModelar& model, platform::gl::WindowTarget& target, const WorldTriangles& triangles)
      : model_(model), target_(target), count_(static_cast<GLsizei>(3 * triangles.count())) {
    make_current();
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.data.size() * sizeof(float)),
                 triangles.data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    platform::gl::make_current(nullptr, nullptr);
  }
  ~BareDraw() {
    if (make_current()) glDeleteBuffers(1, &buffer_);
    platform::gl::make_current(nullptr, nullptr);
  }
  BareDraw(const BareDraw&) = delete;
  BareDraw& operator=(const BareDraw&) = delete;

  void frame() {
    if (!make_current()) return;
    OfuColorValue bk;
    model_.GetBkColor(bk);
    glClearColor(bk.r, bk.g, bk.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    CO3duGLScene& scene = *model_.m_pScene;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    scene.ApplyView();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    scene.ApplyProjection();
    glMatrixMode(GL_MODELVIEW);
    scene.ApplyLights();
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    const float white[4] = {0.8f, 0.8f, 0.8f, 1};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT, GL_AMBIENT, white);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), nullptr);
    glNormalPointer(GL_FLOAT, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
    glDrawArrays(GL_TRIANGLES, 0, count_);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glFlush();
    platform::gl::swap_buffers(target_);
    platform::gl::make_current(nullptr, nullptr);
  }

  // The pick ray through the centre of window pixel (x, y from the top),
  // from the matrices of the last bare frame.
  void ray(int x, int y, double (&origin)[3], double (&direction)[3]) {
    make_current();
    GLdouble mv[16], pr[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    const double wx = x + 0.5, wy = vp[3] - y + 0.5;
    double far[3];
    gluUnProject(wx, wy, 0.0, mv, pr, vp, &origin[0], &origin[1], &origin[2]);
    gluUnProject(wx, wy, 1.0, mv, pr, vp, &far[0], &far[1], &far[2]);
    double l = 0;
    for (int k = 0; k < 3; ++k) l += (far[k] - origin[k]) * (far[k] - origin[k]);
    l = std::sqrt(l);
    for (int k = 0; k < 3; ++k) direction[k] = (far[k] - origin[k]) / l;
    platform::gl::make_current(nullptr, nullptr);
  }

 private:
  bool make_current() {
    return platform::gl::make_current(&target_, model_.m_renderer.m_context.get());
  }
  CO3duGLModelar& model_;
  platform::gl::WindowTarget& target_;
  GLsizei count_;
  GLuint buffer_ = 0;
};

// The nearest front-facing pickable triangle on the ray (Moller-Trumbore);
// -1 when none.
inline long cast_ray(const WorldTriangles& t, const double (&o)[3], const double (&d)[3]) {
  long best = -1;
  double best_t = 1e300;
  for (long i = 0; i < t.count(); ++i) {
    if (!t.pickable[static_cast<std::size_t>(i)]) continue;
    const float* p = t.data.data() + 18 * i;
    const double a[3] = {p[0], p[1], p[2]}, b[3] = {p[6], p[7], p[8]}, c[3] = {p[12], p[13], p[14]};
    const double e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    if (n[0] * d[0] + n[1] * d[1] + n[2] * d[2] >= 0) continue;  // back faces are culled
    const double h[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2], d[0] * e2[1] - d[1] * e2[0]};
    const double det = e1[0] * h[0] + e1[1] * h[1] + e1[2] * h[2];
    if (std::fabs(det) < 1e-12) continue;
    const double s[3] = {o[0] - a[0], o[1] - a[1], o[2] - a[2]};
    const double u = (s[0] * h[0] + s[1] * h[1] + s[2] * h[2]) / det;
    if (u < 0 || u > 1) continue;
    const double q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2], s[0] * e1[1] - s[1] * e1[0]};
    const double v = (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) / det;
    if (v < 0 || u + v > 1) continue;
    const double dist = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det;
    if (dist > 0 && dist < best_t) best_t = dist, best = i;
  }
  return best;
}

// Pixels of the target's last frame that differ from the colour.
inline long covered_pixels(const platform::gl::WindowTarget& target, const OfuColorValue& background) {
  const std::vector<std::uint8_t>& frame = target.last_frame();
  const int w = target.width(), h = target.height();
  const std::size_t stride = platform::dib_stride(w, 24);
  const int bgr[3] = {int(background.b * 255 + 0.5f), int(background.g * 255 + 0.5f), int(background.r * 255 + 0.5f)};
  long covered = 0;
  for (int y = 0; y < h; ++y) {
    const std::size_t row = sizeof(platform::DibHeader) + static_cast<std::size_t>(y) * stride;
    if (row + 3 * static_cast<std::size_t>(w) > frame.size()) return -1;
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p = frame.data() + row + 3 * x;
      covered += std::abs(p[0] - bgr[0]) > 2 || std::abs(p[1] - bgr[1]) > 2 || std::abs(p[2] - bgr[2]) > 2;
    }
  }
  return covered;
}

}  // namespace bench::scale
