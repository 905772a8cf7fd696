/*
 * Builds the walls of shadow volumes as triangle strips, from a single triangle or from a loop
 * around a region of a mesh. For a mesh, FindSilhouetteLoops cancels the edges that neighbouring
 * triangles share and chains the rest into loops, which MakeLoopStrip then walls. ShadowFacing
 * decides on both routes which way a triangle looks, from x and y alone; z matters only in the
 * extrusion. Nothing is kept between calls.
 */
#include "lib3d/gl/gl_shadow_geometry.h"

#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <utility>

namespace {

constexpr double kEdgeOn = 0.00001;

void add_point(COfuArray<float>& strip, const float* p, double lower) {
  strip.Add(p[0]);
  strip.Add(p[1]);
  strip.Add(static_cast<float>(p[2] - lower));
}

// Walls of the closed ring of corners: p', p for each, then the first again.
void ring_strip(const std::vector<const float*>& ring, double extrusion, COfuArray<float>& strip) {
  strip.RemoveAll();
  for (const float* p : ring) {
    add_point(strip, p, extrusion);
    add_point(strip, p, 0.0);
  }
  // The first corner again closes the ring, so k corners give 2k + 2 points, 8 for a triangle. The
  // ring must not be empty.
  add_point(strip, ring.front(), extrusion);
  add_point(strip, ring.front(), 0.0);
}

// Directed edge marks, one set per source vertex.
using Marks = std::map<int, std::set<int>>;

void clear_mark(Marks& marks, int a, int b) {
  auto row = marks.find(a);
  if (row == marks.end()) return;
  row->second.erase(b);
  // An emptied row must go: FindSilhouetteLoops runs until the map is empty and reads the first
  // entry of the first row unchecked.
  if (row->second.empty()) marks.erase(row);
}

bool has_mark(const Marks& marks, int a, int b) {
  auto row = marks.find(a);
  return row != marks.end() && row->second.count(b) != 0;
}

// The path of fewest marks from `from` to `to` (vertices in order, from
// first), empty when there is none.
std::vector<int> fewest_marks(const Marks& marks, int from, int to) {
  // Breadth-first search: previous is both the visited set and the way back, so the first arrival
  // at a vertex stays and is a shortest one.
  std::map<int, int> previous{{from, from}};
  std::deque<int> queue{from};
  while (!queue.empty()) {
    const int v = queue.front();
    queue.pop_front();
    if (v == to) break;
    auto row = marks.find(v);
    if (row == marks.end()) continue;
    for (int w : row->second) {
      if (previous.emplace(w, v).second) queue.push_back(w);
    }
  }
  if (previous.count(to) == 0) return {};
  std::vector<int> path;
  for (int v = to; v != from; v = previous[v]) path.insert(path.begin(), v);
  path.insert(path.begin(), from);
  return path;
}

}  // namespace

double ShadowFacing(const float* p0, const float* p1, const float* p2) {
  return (static_cast<double>(p1[0]) - p0[0]) * (static_cast<double>(p2[1]) - p0[1]) -
         (static_cast<double>(p1[1]) - p0[1]) * (static_cast<double>(p2[0]) - p0[0]);
}

bool MakePrismStrip(const float* p0, const float* p1, const float* p2, bool twoSided, double extrusion,
                    COfuArray<float>& strip) {
  const double c = ShadowFacing(p0, p1, p2);
  if (std::fabs(c) < kEdgeOn) return false;
  if (c < 0) {
    if (!twoSided) return false;
    // Swapping two corners flips the sign: (0,0), (1,0), (0,1) gives 1, and (0,0), (0,1), (1,0)
    // gives -1.
    std::swap(p1, p2);
  }
  ring_strip({p0, p1, p2}, extrusion, strip);
  return true;
}

void MakeLoopStrip(const float* points, const std::vector<int>& loop, double extrusion, COfuArray<float>& strip) {
  std::vector<const float*> ring;
  ring.reserve(loop.size());
  for (int v : loop) ring.push_back(points + 3 * v);
  ring_strip(ring, extrusion, strip);
}

std::vector<std::vector<int>> FindSilhouetteLoops(const float* points, int n,
                                                  const std::vector<std::uint32_t>& indices, bool backFacing) {
  Marks marks;
  double facing = 0.0;
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const std::uint32_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
    if (i0 >= static_cast<std::uint32_t>(n) || i1 >= static_cast<std::uint32_t>(n) ||
        i2 >= static_cast<std::uint32_t>(n)) {
      continue;
    }
    const double c = ShadowFacing(points + 3 * i0, points + 3 * i1, points + 3 * i2);
    if (std::fabs(c) >= kEdgeOn) facing = c;  // an edge-on triangle goes with the one before
    // facing starts at 0, so edge-on triangles before the first clear one are skipped in either
    // mode.
    if (backFacing ? facing >= 0 : facing <= 0) continue;
    const int a = static_cast<int>(i0);
    const int b = static_cast<int>(backFacing ? i2 : i1);
    const int d = static_cast<int>(backFacing ? i1 : i2);
    const std::pair<int, int> edges[3] = {{a, b}, {b, d}, {d, a}};
    for (const auto& [p, q] : edges) clear_mark(marks, p, q);
    // An edge shared with another such triangle is interior.
    for (const auto& [p, q] : edges) {
      // Triangles 0,1,2 and 0,2,3: the first marks 2 to 0, the second brings 0 to 2 and cancels
      // it, which leaves 0-1-2-3-0.
      if (has_mark(marks, q, p)) {
        clear_mark(marks, q, p);
      } else {
        marks[p].insert(q);
      }
    }
  }
  std::vector<std::vector<int>> loops;
  while (!marks.empty()) {
    const int r = marks.begin()->first;
    const int s = *marks.begin()->second.begin();
    // Removed first, so each pass takes at least one mark and the loop ends. For that quad r is 0,
    // s is 1, the way back is 1, 2, 3, 0 and the stored loop is 0, 1, 2, 3.
    clear_mark(marks, r, s);
    std::vector<int> back = fewest_marks(marks, s, r);
    if (back.empty()) continue;  // a mark without a way back is dropped
    for (std::size_t k = 0; k + 1 < back.size(); ++k) clear_mark(marks, back[k], back[k + 1]);
    back.pop_back();  // r closes the loop
    back.insert(back.begin(), r);
    if (back.size() >= 2) loops.push_back(std::move(back));
  }
  return loops;
}

std::vector<std::uint32_t> StripTriangles(int primitives, int n) {
  std::vector<std::uint32_t> out;
  for (int i = 0; i < primitives && i + 2 < n; ++i) {
    const auto k = static_cast<std::uint32_t>(i);
    if (i % 2 == 0) {
      out.insert(out.end(), {k, k + 1, k + 2});
    } else {
      // Odd triangles swap their last two vertices to keep one orientation: 3 primitives over 5
      // vertices give 0,1,2, then 1,3,2, then 2,3,4.
      out.insert(out.end(), {k, k + 2, k + 1});
    }
  }
  return out;
}

std::vector<std::uint32_t> FanTriangles(int primitives, int n) {
  std::vector<std::uint32_t> out;
  for (int i = 0; i < primitives && i + 2 < n; ++i) {
    const auto k = static_cast<std::uint32_t>(i);
    out.insert(out.end(), {0u, k + 1, k + 2});
  }
  return out;
}
