// The walk-through: random flights between the nodes of a mesh laid around
// the model, each leg on the shortest path from the last goal, with edges
// already walked made dearer so that later legs take new ways.
#include "lib3d/math/o3du_math_camera.h"
#include "lib3d/math/r3id_path_search.h"
#include "lib3d/mesh/o3du_auto_mesh.h"
#include "lib3d/model/o3du_modelar.h"
#include "lib3d/model/timed_loop.h"
#include "lib3d/model/timed_messages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <vector>

namespace {

class WalkGraph {
 public:
  explicit WalkGraph(int n) : n_(n), weights_(static_cast<std::size_t>(n) * n, 0), rows_(n) {
    for (int i = 0; i < n; ++i) rows_[i] = weights_.data() + static_cast<std::size_t>(i) * n;
  }
  int size() const { return n_; }
  void Connect(int a, int b) {
    if (a < 0 || b < 0 || a >= n_ || b >= n_) return;
    rows_[a][b] = 1;
    rows_[b][a] = 1;
  }
  // The nodes from start to goal (goal alone when it was not reached);
  // every edge on the way gets dearer when wear is set.
  std::deque<int> Path(int start, int goal, bool wear) {
    std::vector<std::int32_t> distances(n_), predecessors(n_), visited(n_);
    R3idShortestPaths(rows_.data(), n_, start, distances.data(), predecessors.data(), visited.data(), 0);
    std::deque<int> path{goal};
    int current = goal;
    while (current != start && visited[current] != 0 && predecessors[current] >= 0) {
      const int previous = predecessors[current];
      // Weights stay below the search's unreachable mark.
      if (wear && rows_[previous][current] < kR3idUnreachable - 1) ++rows_[previous][current];
      path.push_front(previous);
      current = previous;
    }
    return path;
  }

 private:
  int n_;
  std::vector<std::int32_t> weights_;
  std::vector<std::int32_t*> rows_;
};

// A pseudo-random integer in [minimum, minimum + extent) from the clock, or
// the minimum when the range has no integer width.
double random_in(std::uint32_t seed, double minimum, double extent) {
  const auto width = static_cast<std::int64_t>(extent);
  if (width <= 0) return std::trunc(minimum);
  return static_cast<double>(static_cast<std::int64_t>(seed % static_cast<std::uint64_t>(width)) +
                             static_cast<std::int64_t>(minimum));
}

std::uint32_t squared_time() {
  const std::uint32_t a = O3duMilliseconds();
  const std::uint32_t b = O3duMilliseconds();
  return a * b;
}

}  // namespace

int CO3duMathCamera::Walk(CO3duModelar* model, int filter, int& running, platform::gl::DeviceContext* windowDC,
                          const O3duFrameShown& shown) {
  OfuVector3 hi, lo;
  model->GetBoundingBox(hi, lo, filter);
  if (hi.x == lo.x || hi.y == lo.y || hi.z == lo.z) return 0;
  if (running != 0) {
    running = 0;
    return 0;
  }
  const OfuVector3 size(std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y), std::fabs(hi.z - lo.z));
  const OfuVector3 outerMax(hi.x + 0.3 * size.x, hi.y + 0.3 * size.y, hi.z + 0.3 * size.z);
  const OfuVector3 outerMin(lo.x - 0.3 * size.x, lo.y - 0.3 * size.y, lo.z - 0.3 * size.z);
  const OfuVector3 innerMax(hi.x - 0.2 * size.x, hi.y - 0.2 * size.y, hi.z - 0.2 * size.z);
  const OfuVector3 innerMin(lo.x + 0.2 * size.x, lo.y + 0.2 * size.y, lo.z + 0.2 * size.z);

  COfuHolePolygon2D ground;
  ground.m_points.Add(OfuVector2(outerMin.x, outerMin.y));
  ground.m_points.Add(OfuVector2(outerMax.x, outerMin.y));
  ground.m_points.Add(OfuVector2(outerMax.x, outerMax.y));
  ground.m_points.Add(OfuVector2(outerMin.x, outerMax.y));
  CO3duAutoMesh mesher;
  CO3duAutoMesh::Nodes nodes;
  CO3duAutoMesh::Ints types, triangles;
  mesher.DivisionType03(ground, nodes, types, triangles, 15, 3);
  const int n = nodes.GetSize();
  if (n == 0) return 0;
  WalkGraph graph(n);
  for (int t = 0; t + 2 < triangles.GetSize(); t += 3) {
    graph.Connect(triangles[t], triangles[t + 1]);
    graph.Connect(triangles[t + 1], triangles[t + 2]);
    graph.Connect(triangles[t + 2], triangles[t]);
  }
  const auto node_at = [n](std::uint32_t value) { return static_cast<int>(value % static_cast<std::uint32_t>(n)); };
  int goal = node_at(O3duMilliseconds());
  std::deque<int> path = graph.Path(node_at(O3duMilliseconds()), goal, false);

  running = 1;
  _R3idCamera camera;
  model->GetCamera(camera);
  double height = camera.eye.z;
  while (running > 0) {
    const O3duMessageTurn turn = O3duPumpOne(running);
    if (turn == O3duMessageTurn::cancelled) return 0;
    if (turn == O3duMessageTurn::passed_on) continue;
    if (path.empty()) {
      const int start = goal;
      goal = node_at(squared_time());
      path = graph.Path(start, goal, true);
      if (path.empty()) {
        running = 0;
        return 0;
      }
    }
    _R3idCamera current;
    model->GetCamera(current);
    // Each leg flies to the next node and passes over the one after it.
    const int eyeNode = path.front();
    path.pop_front();
    if (path.empty()) continue;
    path.pop_front();
    _R3idCamera next = current;
    next.eye = OfuVector3(nodes[eyeNode].x, nodes[eyeNode].y, height);
    next.target = OfuVector3(random_in(O3duMilliseconds(), innerMin.x, innerMax.x - innerMin.x),
                             random_in(O3duMilliseconds(), innerMin.y, innerMax.y - innerMin.y),
                             random_in(O3duMilliseconds(), innerMin.z, innerMax.z - innerMin.z));
    const double duration = std::max<std::uint32_t>(O3duMilliseconds() % 4000, 500);
    AnimationCamera_Sec2(model, current, next, duration, windowDC, running, shown);
    height = random_in(squared_time(), innerMin.z, outerMax.z - 2 * innerMin.z);
    O3duSleep(0);
  }
  return 1;
}
