// Frames of the OpenGL container at 640 x 480 on the software rasteriser:
// 100,000 lit triangles in 1,000 shapes, beside a bare glDrawElements loop
// of the same triangles in the same context. Both frames clear, draw and
// read the picture back (a window target presents what it read back).
// After timing, both pictures must show the wall: the same pixels covered.
#include "bench/checked_run.h"
#include "bench/gl_bench_view.h"
#include "bench/wall_grid.h"
#include "platform/gl/device_context.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kShapes = 1000;
constexpr int kGrid = 5;  // 5 x 5 cells x 2 = 50 triangles a side, two sides
constexpr int kWidth = 640;
constexpr int kHeight = 480;

struct Scene : BenchView {
  Scene() : BenchView(kWidth, kHeight) {
    OfuLight head;
    head.diffuse = {1, 1, 1, 1};
    head.ambient = {0.2f, 0.2f, 0.2f, 1};
    head.specular = {0, 0, 0, 1};
    model.SetLight(0, head);
    for (int i = 0; i < kShapes; ++i) {
      CO3duPrimitive p = bench::wall_grid_shape(i, kGrid, 1);
      model.AddPrimitive(p);
      shapes.push_back(p);
    }
  }
  std::vector<CO3duPrimitive> shapes;
};

Scene& scene() {
  static Scene s;
  return s;
}

// The wall's 40 x 25 cells fill the view across; the gaps between cells
// and the rows above and below stay background.
void expect_wall(benchmark::State& state, long covered) {
  const double share = static_cast<double>(covered) / (kWidth * kHeight);
  state.counters["covered"] = share;
  if (share < 0.5 || share > 0.95) bench::fail(state, "the picture does not show the wall");
}

void BM_ContainerFrame(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) s.model.DrawModel(s.dc);
  expect_wall(state, s.covered_pixels());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["triangles"] = 100.0 * kShapes;
}

// The same triangles as plain float arrays, drawn with one glDrawElements
// each under the same view, light and material state.
void BM_BareDrawElements(benchmark::State& state) {
  Scene& s = scene();
  struct Arrays {
    std::vector<float> positions, normals;
    std::vector<std::uint32_t> indices;
    float diffuse[4];
  };
  std::vector<Arrays> arrays;
  for (const CO3duPrimitive& p : s.shapes) {
    const CO3duTrianglePolys& set = p.m_polygonList[0];
    Arrays a;
    for (int i = 0; i < set.m_vertexList.GetSize(); ++i) {
      const _R3idVertex& v = set.m_vertexList[i];
      a.positions.insert(a.positions.end(), {float(v.position.x), float(v.position.y), float(v.position.z)});
      a.normals.insert(a.normals.end(), {float(v.normal.x), float(v.normal.y), float(v.normal.z)});
    }
    for (int i = 0; i < set.m_indexList.GetSize(); ++i) {
      for (std::uint32_t k : set.m_indexList[i].index) a.indices.push_back(k);
    }
    const OfuColorValue& d = set.m_material.diffuse;
    a.diffuse[0] = d.r, a.diffuse[1] = d.g, a.diffuse[2] = d.b, a.diffuse[3] = d.a;
    arrays.push_back(std::move(a));
  }
  // One container frame leaves view, projection and lights in the context.
  s.model.DrawModel(s.dc);
  platform::gl::RenderingContext* context = s.model.m_renderer.m_context.get();
  for (auto _ : state) {
    platform::gl::make_current(s.dc, context);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    for (const Arrays& a : arrays) {
      glMaterialfv(GL_FRONT, GL_DIFFUSE, a.diffuse);
      glVertexPointer(3, GL_FLOAT, 0, a.positions.data());
      glNormalPointer(GL_FLOAT, 0, a.normals.data());
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(a.indices.size()), GL_UNSIGNED_INT, a.indices.data());
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    platform::gl::swap_buffers(*s.dc);
    platform::gl::make_current(nullptr, nullptr);
  }
  platform::gl::make_current(s.dc, context);
  std::vector<std::uint8_t> rgb(3u * kWidth * kHeight);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  platform::gl::make_current(nullptr, nullptr);
  long covered = 0;
  for (std::size_t i = 0; i < rgb.size(); i += 3)
    for (int k = 0; k < 3; ++k)
      if (std::abs(rgb[i + k] - int(clear[k] * 255 + 0.5f)) > 2) {
        ++covered;
        break;
      }
  const long container = s.covered_pixels();
  expect_wall(state, covered);
  if (std::abs(covered - container) > kWidth * kHeight / 100) bench::fail(state, "the bare loop covers other pixels than the container");
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ContainerFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareDrawElements)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
