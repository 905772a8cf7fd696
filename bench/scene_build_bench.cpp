// A model text of 10,000 items (made by the benchmark itself in Shift-JIS
// model-line form): its lines parsed into item records, the items built
// by their generators into shapes of a real OpenGL container, and the
// first draw of those shapes beside a bare client vertex-array draw of the
// same triangles in the same context.
#include "bench/checked_run.h"
#include "scene/bridge/cbusmdl.h"
#include "tests/scene/tree/scene_fixture.h"

#include "platform/gl/device_context.h"
#include "platform/window/window.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The model text: one trunk of 10,000 items on a 100 x 100 grid 2000
// apart, boxes, balls, cylinders and four-cornered polys in turn, in the
// short key form of model lines (names in Shift-JIS).
std::vector<std::string> model_lines() {
  static const char* const kShapes[] = {
      "box\tw=1000\td=800\th=600\tcolor=#C04040",
      "ball\tw=900\td=900\th=900\tcolor=#40C040",
      "cylinder\tw=400\th=1200\tcolor=#808080",
      "poly\th=500\tpoldat=0;0;800;0;800;600;0;600;\tcolor=#4040C0",
  };
  std::vector<std::string> lines{"trunk\tname=\x8ai\x8eq"};
  for (int i = 0; i < 10000; ++i) {
    lines.push_back(std::string(kShapes[i % 4]) + "\tdx=" + std::to_string((i % 100) * 2000) +
                    "\tdy=" + std::to_string((i / 100) * 2000) + "\tname=\x95i" + std::to_string(i));
  }
  return lines;
}

// The scene on a 640 x 480 window target, looking over the grid from above.
class Bench {
 public:
  Bench() : lines(model_lines()) {
    platform::WindowDesc desc;
    desc.rect = {0, 0, 640, 480};
    window_ = platform::create_window(desc);
    target_ = std::make_unique<platform::gl::WindowTarget>(window_);
    bridge = std::make_unique<CBusMDL>(nullptr, target_.get());
    scene.host.bridge = bridge.get();
    _R3idCamera camera;
    bridge->Modelar()->GetCamera(camera);
    camera.eye = OfuVector3(100000, -150000, 200000);
    camera.target = OfuVector3(100000, 100000, 0);
    camera.nearClip = 1000;
    camera.farClip = 1000000;
    bridge->Modelar()->SetCamera(camera);
    if (lines.empty()) return;
    trunk = scene.NewTrunk("");
    trunk->head_record().ParseLine(lines[0].c_str());
    for (std::size_t i = 1; i < lines.size(); ++i) trunk->item(trunk->AddItem())->record().ParseLine(lines[i].c_str());
  }
  ~Bench() {
    clear_all();
    scene.host.bridge = nullptr;
    bridge.reset();
    target_.reset();
    platform::destroy_window(window_);
  }

  int items() const { return trunk != nullptr ? trunk->item_count() - 1 : 0; }
  void build_all() {
    for (int i = 1; i <= items(); ++i) trunk->item(i)->Build(nullptr);
    scene.root->UpdateWorldTransforms(1);
  }
  void clear_all() {
    for (int i = 1; i <= items(); ++i) trunk->item(i)->ClearFaces();
  }

  const std::vector<std::string> lines;
  scene_test::SceneFixture scene;
  std::unique_ptr<CBusMDL> bridge;
  XTrunk* trunk = nullptr;

 private:
  platform::WindowHandle window_;
  std::unique_ptr<platform::gl::WindowTarget> target_;
};

Bench& bench() {
  static Bench b;
  return b;
}

void count_items(benchmark::State& state, int items) {
  state.counters["items/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * items, benchmark::Counter::kIsRate);
}

void BM_ParseModelLines(benchmark::State& state) {
  Bench& b = bench();
  if (b.lines.size() < 2) bench::abandon("no item of the model text was built");
  COBJECTA record(nullptr, &b.scene.host, b.trunk);
  for (auto _ : state) {
    for (std::size_t i = 1; i < b.lines.size(); ++i) benchmark::DoNotOptimize(record.ParseLine(b.lines[i].c_str()));
  }
  count_items(state, b.items());
}

void BM_BuildIntoGLContainer(benchmark::State& state) {
  Bench& b = bench();
  if (b.items() == 0) bench::abandon("no item of the model text was built");
  for (auto _ : state) {
    b.build_all();
    state.PauseTiming();
    b.clear_all();
    state.ResumeTiming();
  }
  count_items(state, b.items());
}

// Every iteration draws freshly built shapes, so each draw is their first.
void BM_FirstDrawOfBuiltShapes(benchmark::State& state) {
  Bench& b = bench();
  if (b.items() == 0) bench::abandon("no item of the model text was built");
  for (auto _ : state) {
    state.PauseTiming();
    b.clear_all();
    b.build_all();
    state.ResumeTiming();
    b.bridge->Draw(nullptr);
  }
  count_items(state, b.items());
}

// The fans of every built shape as world-space triangles in float arrays,
// one glDrawArrays per item with its first face's diffuse colour.
void BM_BareVertexArrayDraw(benchmark::State& state) {
  Bench& b = bench();
  if (b.items() == 0) bench::abandon("no item of the model text was built");
  b.clear_all();
  b.build_all();
  struct Arrays {
    std::vector<float> positions, normals;
    float diffuse[4];
  };
  std::vector<Arrays> arrays;
  std::size_t triangles = 0;
  for (int i = 1; i <= b.items(); ++i) {
    const XLeaves& item = *b.trunk->item(i);
    if (item.primitive == nullptr) continue;
    CO3duPrimitive p;
    b.bridge->Modelar()->GetPrimitive(item.primitive, p, O3DU_PART_ALL);
    Arrays a;
    auto push = [&](const _R3idVertex& v) {
      ScenePoint w;
      mat4_transform_point(&w, {v.position.x, v.position.y, v.position.z}, item.world);
      a.positions.insert(a.positions.end(), {float(w.x), float(w.y), float(w.z)});
      a.normals.insert(a.normals.end(), {float(v.normal.x), float(v.normal.y), float(v.normal.z)});
    };
    for (int k = 0; k < p.m_polygonList.GetSize(); ++k) {
      const CO3duTrianglePolys& fan = p.m_polygonList[k];
      if (fan.m_type != O3DU_TRIANGLE_FAN) continue;
      for (int j = 1; j + 1 < fan.m_vertexList.GetSize(); ++j) {
        push(fan.m_vertexList[0]);
        push(fan.m_vertexList[j]);
        push(fan.m_vertexList[j + 1]);
        ++triangles;
      }
    }
    const OfuColorValue& d = p.m_polygonList[0].m_material.diffuse;
    a.diffuse[0] = d.r, a.diffuse[1] = d.g, a.diffuse[2] = d.b, a.diffuse[3] = d.a;
    arrays.push_back(std::move(a));
  }
  // One container frame leaves view, projection and lights in the context.
  b.bridge->Draw(nullptr);
  O3duDC dc = b.bridge->DeviceContext();
  platform::gl::RenderingContext* context = b.bridge->Modelar()->m_renderer.m_context.get();
  for (auto _ : state) {
    platform::gl::make_current(dc, context);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    for (const Arrays& a : arrays) {
      glMaterialfv(GL_FRONT, GL_DIFFUSE, a.diffuse);
      glVertexPointer(3, GL_FLOAT, 0, a.positions.data());
      glNormalPointer(GL_FLOAT, 0, a.normals.data());
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(a.positions.size() / 3));
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    platform::gl::swap_buffers(*dc);
    platform::gl::make_current(nullptr, nullptr);
  }
  count_items(state, b.items());
  state.counters["triangles"] = static_cast<double>(triangles);
}

BENCHMARK(BM_ParseModelLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BuildIntoGLContainer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_FirstDrawOfBuiltShapes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_BareVertexArrayDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
