// Item shapes built through the bridge: 1,000 boxes of six faces each,
// turned into primitives and added to a real OpenGL container, beside
// adding the same primitives made beforehand straight to the container.
// Each iteration removes what it added (not timed).
#include "bench/checked_run.h"
#include "scene/bridge/cbusmdl.h"

#include "platform/gl/device_context.h"
#include "platform/window/window.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Two benchmarks add the same boxes to one container and differ in what is timed: one fills each
// primitive through the bridge and passes it to AddItemShape inside the loop, the other fills all
// of them beforehand and times AddPrimitive. Both work on one shared Bench, which owns the window,
// the target, the bridge and the precomputed faces. With the timer paused, an iteration first
// checks the container and then empties it, in that order, because the check reads back the last
// shape.
constexpr int kBoxes = 1000;

struct Face {
  std::array<ScenePoint, 4> points;
  std::array<ScenePoint, 4> normals;
};

// Box i of a 40 x 25 wall, faces counter-clockwise seen from outside.
std::vector<Face> box_faces(int i) {
  // Column i % 40 and row i / 40 at a pitch of 3, which leaves a gap of 1 between boxes 2 wide:
  // box 999 is column 39, row 24, centred at (117, 0, 72).
  const ScenePoint c{(i % 40) * 3.0, 0, (i / 40) * 3.0};
  // Each row is normal, u, v with u x v equal to the normal, such as y x z = x in the first. The
  // corner order below relies on this; swapping u and v would reverse the winding of that face.
  const ScenePoint axes[6][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                 {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                 {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
  const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  std::vector<Face> faces;
  for (const auto& [n, u, v] : axes) {
    Face f{};
    for (int k = 0; k < 4; ++k) {
      const double a = corners[k][0];
      const double b = corners[k][1];
      f.points[k] = {c.x + n.x + a * u.x + b * v.x, c.y + n.y + a * u.y + b * v.y, c.z + n.z + a * u.z + b * v.z};
      f.normals[k] = n;
    }
    faces.push_back(f);
  }
  return faces;
}

class Bench {
 public:
  Bench() {
    platform::WindowDesc desc;
    desc.rect = {0, 0, 640, 480};
    window_ = platform::create_window(desc);
    target_ = std::make_unique<platform::gl::WindowTarget>(window_);
    bridge = std::make_unique<CBusMDL>(nullptr, target_.get());
    for (int i = 0; i < kBoxes; ++i) boxes.push_back(box_faces(i));
    material_color_set_rgb(&colour, 0x3366cc);
  }
  ~Bench() {
    // The bridge was given a raw pointer to the target, and the target was made on the window, so
    // they go in reverse order. Left to member destruction, target_ would go before bridge, as it
    // is declared later.
    bridge.reset();
    target_.reset();
    platform::destroy_window(window_);
  }

  CO3duPrimitive build(const std::vector<Face>& faces, BoundingBox& box) const {
    CO3duPrimitive primitive;
    primitive.m_polygonList.SetSize(static_cast<int>(faces.size()), -1);
    bbox_reset(&box);
    for (int i = 0; i < static_cast<int>(faces.size()); ++i) {
      bridge->FillFacePolygon(primitive.m_polygonList[i], colour, 0, 4, faces[i].points.data(),
                              faces[i].normals.data(), nullptr, box);
    }
    return primitive;
  }
  int shape_count() const { return bridge->Modelar()->m_structure.GetCount(); }
  // Empty when the container holds every box as built: its count and the
  // last box's faces and first corner read back from the container.
  std::string fault(const std::vector<_OfuPosition*>& shapes, int count_before) const {
    const int added = shape_count() - count_before;
    // A null pointer would still count in shapes.size(), so the growth of the container is
    // compared as well.
    if (shapes.size() != kBoxes || added != kBoxes)
      return "shapes added " + std::to_string(added) + ", expected " + std::to_string(kBoxes);
    if (shapes.back() == nullptr) return "the last box has no shape";
    CO3duPrimitive read;
    bridge->Modelar()->GetPrimitive(shapes.back(), read, O3DU_PART_GEOMETRY);
    if (read.m_polygonList.GetSize() != 6)
      return "last box faces " + std::to_string(read.m_polygonList.GetSize()) + ", expected 6";
    const auto& v = read.m_polygonList[0].m_vertexList[0].position;
    const ScenePoint& p = boxes.back()[0].points[0];
    // For box 999 the expected corner is (118, -1, 71): the centre (117, 0, 72) plus the normal x,
    // minus y, minus z.
    if (std::abs(v.x - p.x) > 1e-4 || std::abs(v.y - p.y) > 1e-4 || std::abs(v.z - p.z) > 1e-4)
      return "last box corner moved";
    return {};
  }
  // Clearing the vector drops the pointers to removed shapes and lets the next iteration's size be
  // compared with kBoxes again.
  void remove_all(std::vector<_OfuPosition*>& shapes) {
    for (_OfuPosition* p : shapes) bridge->RemovePosition(p);
    shapes.clear();
  }

  std::unique_ptr<CBusMDL> bridge;
  std::vector<std::vector<Face>> boxes;
  MaterialColor colour;

 private:
  platform::WindowHandle window_;
  std::unique_ptr<platform::gl::WindowTarget> target_;
};

Bench& bench() {
  // Made on the first call, which both benchmarks make before their timed loop, so opening the
  // window is not measured.
  static Bench b;
  return b;
}

void BM_BridgeBuildItemShapes(benchmark::State& state) {
  Bench& b = bench();
  std::vector<_OfuPosition*> shapes;
  const int count_before = b.shape_count();
  std::string fault;
  for (auto _ : state) {
    for (int i = 0; i < kBoxes; ++i) {
      BoundingBox box;
      CO3duPrimitive primitive = b.build(b.boxes[i], box);
      shapes.push_back(b.bridge->AddItemShape(primitive, static_cast<std::uint64_t>(i + 1), 6, 0, 0));
    }
    state.PauseTiming();
    // Keeps the first fault; once one is set, later iterations skip the check.
    if (fault.empty()) fault = b.fault(shapes, count_before);
    b.remove_all(shapes);
    state.ResumeTiming();
  }
  if (!fault.empty()) bench::fail(state, fault.c_str());
  state.counters["items/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kBoxes, benchmark::Counter::kIsRate);
}

void BM_BareAddPrimitive(benchmark::State& state) {
  Bench& b = bench();
  std::vector<CO3duPrimitive> made;
  for (int i = 0; i < kBoxes; ++i) {
    BoundingBox box;
    made.push_back(b.build(b.boxes[i], box));
  }
  std::vector<_OfuPosition*> shapes;
  const int count_before = b.shape_count();
  std::string fault;
  for (auto _ : state) {
    for (CO3duPrimitive& p : made) shapes.push_back(b.bridge->Modelar()->AddPrimitive(p));
    state.PauseTiming();
    if (fault.empty()) fault = b.fault(shapes, count_before);
    b.remove_all(shapes);
    state.ResumeTiming();
  }
  if (!fault.empty()) bench::fail(state, fault.c_str());
  state.counters["items/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kBoxes, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_BareAddPrimitive)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BridgeBuildItemShapes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
