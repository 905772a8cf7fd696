/*
 * Splits rings with reflex corners into chains of convex pieces through polygon_rec_new and checks
 * the result by its properties, not by an exact list of cuts. Pieces must be convex in the ring's
 * own direction, have a closing copy and add up to the ring's signed area. polygon_stays_whole has
 * to predict whether a single piece results. Fixed shapes, random stars and rings that cross
 * themselves take this path, and poly_diagonal_ok is tested by itself at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/geometry/polygon_hit.h"
#include "common/geometry/polygon_measure.h"
#include "common/geometry/polygon_split.h"

namespace {

using Ring = std::vector<ScenePoint>;

// Negative for a counter-clockwise ring and positive for a clockwise one, so the areas of pieces
// add up only if they keep the ring's direction.
double area_of(const ScenePoint* p, int n) {
  ScenePoint normal;
  double area = 0;
  poly_normal_area(p, n, &normal, &area);
  return area;
}

// Owns a chain for the length of a test.
struct Chain {
  explicit Chain(PolygonRec* first) : first(first) {}
  ~Chain() { polygon_rec_free(first); }
  // A copy would free the same records a second time.
  Chain(const Chain&) = delete;
  Chain& operator=(const Chain&) = delete;

  // The pointers lead into the chain itself, so they must not outlive it, and the list has to be
  // fetched again after a split.
  std::vector<const PolygonRec*> pieces() const {
    std::vector<const PolygonRec*> out;
    for (const PolygonRec* r = first; r; r = r->next) out.push_back(r);
    return out;
  }
  PolygonRec* first;
};

// Convex (or degenerate-collinear) in the ring's own turning sense: no
// vertex turns against the ring's orientation.
bool convex(const PolygonRec& r, double orientation) {
  for (int k = 0; k < r.count; ++k) {
    const ScenePoint& a = r.points[(k + r.count - 1) % r.count];
    const ScenePoint& b = r.points[k];
    const ScenePoint& c = r.points[(k + 1) % r.count];
    // Positive for a left turn at b and negative for a right turn. Multiplying by the orientation
    // makes a turn against the ring negative in both directions, and the small margin lets
    // collinear points pass.
    const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    if (cross * orientation < -1e-9) return false;
  }
  return true;
}

void expect_convex_cover(const Ring& ring, const Chain& chain, const char* what) {
  const double total = area_of(ring.data(), static_cast<int>(ring.size()));
  const double orientation = total < 0 ? 1 : -1;  // negative area: counter-clockwise
  double sum = 0;
  for (const PolygonRec* r : chain.pieces()) {
    EXPECT_GE(r->count, 3) << what;
    // points[count] is read here, so each record needs room for one point more than its count.
    EXPECT_EQ(r->points[r->count].x, r->points[0].x) << what << ": closing copy";
    EXPECT_EQ(r->points[r->count].y, r->points[0].y) << what << ": closing copy";
    EXPECT_TRUE(convex(*r, orientation)) << what << ": piece of " << r->count;
    sum += area_of(r->points, r->count);
  }
  EXPECT_NEAR(sum, total, 1e-9 * std::max(1.0, std::fabs(total))) << what;
}

// The reflex corner is vertex 3 at (1, 1).
const Ring kLShape{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};

TEST(PolygonSplit, TableOfShapes) {
  // The same ring walked the other way from the same corner.
  Ring reversed_l{kLShape[0]};
  // rend() - 1 leaves out vertex 0, which is already in front; the order becomes 0, 5, 4, 3, 2, 1.
  reversed_l.insert(reversed_l.end(), kLShape.rbegin(), kLShape.rend() - 1);
  const struct {
    const char* name;
    Ring ring;
    // -1 leaves the number of pieces open, so the row is checked through the cover alone.
    int pieces;
  } cases[] = {
      {"triangle", {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, 1},
      {"convex quadrilateral", {{0, 0, 0}, {4, 0, 0}, {5, 3, 0}, {-1, 2, 0}}, 1},
      {"L shape counter-clockwise", kLShape, 2},
      {"L shape clockwise", reversed_l, 2},
      {"arrow", {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {2, 4, 0}}, 2},
      {"comb", {{0, 0, 0}, {5, 0, 0}, {5, 3, 0}, {4, 3, 0}, {4, 1, 0}, {3, 1, 0}, {3, 3, 0}, {2, 3, 0},
                {2, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}}, -1},
      {"collinear run", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, 1},
  };
  for (const auto& c : cases) {
    Chain chain(polygon_rec_new(c.ring.data(), static_cast<int>(c.ring.size()), nullptr, nullptr));
    ASSERT_NE(chain.first, nullptr) << c.name;
    if (c.pieces > 0) {
      EXPECT_EQ(chain.pieces().size(), static_cast<std::size_t>(c.pieces)) << c.name;
    }
    EXPECT_EQ(polygon_stays_whole(c.ring.data(), static_cast<int>(c.ring.size())), chain.pieces().size() == 1)
        << c.name;
    expect_convex_cover(c.ring, chain, c.name);
  }
}

TEST(PolygonSplit, NormalsAndTextureCoordinatesTravelWithTheirVertices) {
  const int n = static_cast<int>(kLShape.size());
  std::vector<ScenePoint> normals;
  std::vector<double> uv;
  for (int k = 0; k < n; ++k) {
    // The z values 10 to 15 mark the vertices, so a normal found in a piece tells which vertex it
    // came from. The texture coordinates are derived from the position for the same purpose.
    normals.push_back({0, 0, 10.0 + k});
    uv.push_back(kLShape[k].x * 0.5);
    uv.push_back(kLShape[k].y * 0.25);
  }
  Chain chain(polygon_rec_new(kLShape.data(), n, normals.data(), uv.data()));
  ASSERT_EQ(chain.pieces().size(), 2u);
  for (const PolygonRec* r : chain.pieces()) {
    EXPECT_EQ(r->capacity, r->count + 1);
    // The loop includes k == count, so the closing copy must carry its normal and texture
    // coordinates as well.
    for (int k = 0; k <= r->count; ++k) {
      const ScenePoint& p = r->points[k];
      int source = -1;
      for (int s = 0; s < n; ++s)
        if (kLShape[s].x == p.x && kLShape[s].y == p.y) source = s;
      // The six corners all differ, so the position identifies the vertex. A point without a match
      // would mean that a split had invented a new one.
      ASSERT_GE(source, 0);
      EXPECT_EQ(r->normals[k].z, 10.0 + source);
      EXPECT_EQ(r->texture_coords[2 * k], p.x * 0.5);
      EXPECT_EQ(r->texture_coords[2 * k + 1], p.y * 0.25);
    }
  }

  Chain plain(polygon_rec_new(kLShape.data(), n, nullptr, nullptr));
  for (const PolygonRec* r : plain.pieces())
    for (int k = 0; k <= r->count; ++k) EXPECT_EQ(r->normals[k].z, 0) << "zeros when none were given";

  // The first four corners form a convex quadrilateral that needs no split, so its record keeps
  // the room it was made with, 4 + 10 = 14. The pieces of the split ring above have count + 1.
  Chain whole(polygon_rec_new(kLShape.data(), 4, nullptr, nullptr));
  EXPECT_EQ(whole.first->capacity, 14) << "the first record has room for n + 10";
  EXPECT_EQ(polygon_rec_new(nullptr, 5, nullptr, nullptr), nullptr);
  EXPECT_EQ(polygon_rec_new(kLShape.data(), 0, nullptr, nullptr), nullptr);
}

TEST(PolygonSplit, SplitAnswersOneWhenNothingIsLeftToSplit) {
  Chain chain(polygon_rec_new(kLShape.data(), 3, nullptr, nullptr));
  EXPECT_EQ(polygon_rec_split(chain.first, 1), 1) << "a triangle";
  const Ring square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  Chain convex_chain(polygon_rec_new(square.data(), 4, nullptr, nullptr));
  EXPECT_EQ(polygon_rec_split(convex_chain.first, 1), 1) << "no right turn in a counter-clockwise square";
  // The second argument selects which turning direction counts as reflex. With 2, the left turns
  // of the square qualify, so a cut is made and 0 is returned. The new record hangs behind the
  // first, which is why the same chain then lists two.
  EXPECT_EQ(polygon_rec_split(convex_chain.first, 2), 0) << "every vertex turns left";
  EXPECT_EQ(convex_chain.pieces().size(), 2u);
}

// Star-shaped rings of random radii: simple, and mostly with many reflex
// vertices; both orientations.
Ring random_star(std::mt19937& rng, int n, bool clockwise) {
  std::uniform_real_distribution<double> radius(1, 10), jitter(0.05, 0.95);
  Ring ring;
  for (int k = 0; k < n; ++k) {
    // The jitter stays below 1, so the angles rise from vertex to vertex and the ring cannot cross
    // itself. Neighbours are at most 1.9 steps apart; with 4 vertices that is 171 degrees, below
    // 180, so the origin stays inside.
    const double angle = (k + jitter(rng)) * 2 * 3.141592653589793 / n;
    const double r = radius(rng);
    ring.push_back({r * std::cos(angle), r * std::sin(angle), 0});
  }
  if (clockwise) std::reverse(ring.begin(), ring.end());
  return ring;
}

TEST(PolygonSplit, RandomSimplePolygonsSplitIntoConvexPiecesOfTheSameArea) {
  std::mt19937 rng(2024);
  for (int trial = 0; trial < 300; ++trial) {
    // From 4 to 43 vertices, with odd trials clockwise.
    const int n = 4 + trial % 40;
    const Ring ring = random_star(rng, n, trial % 2 == 1);
    Chain chain(polygon_rec_new(ring.data(), n, nullptr, nullptr));
    expect_convex_cover(ring, chain, "random star");
    EXPECT_EQ(polygon_stays_whole(ring.data(), n), chain.pieces().size() == 1);
    // The first failing ring is printed with its pieces, and the test stops there, because
    // HasFailure would stay true for all later trials.
    if (HasFailure()) {
      std::string dump;
      for (const ScenePoint& p : ring) dump += " (" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
      for (const PolygonRec* r : chain.pieces()) {
        dump += "\n piece:";
        for (int k = 0; k < r->count; ++k) dump += " (" + std::to_string(r->points[k].x) + "," + std::to_string(r->points[k].y) + ")";
      }
      ADD_FAILURE() << "trial " << trial << " with " << n << " vertices:" << dump;
      return;
    }
  }
}

// Rings that are not simple still end in pieces of at least three vertices,
// never more pieces than triangles.
TEST(PolygonSplit, EndsOnRingsThatAreNotSimple) {
  const struct {
    const char* name;
    Ring ring;
  } cases[] = {
      {"bow tie", {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}},
      {"star through itself", {{0, 0, 0}, {4, 2, 0}, {0, 4, 0}, {3, -1, 0}, {3, 5, 0}}},
      {"all on one line", {{0, 0, 0}, {1, 1, 0}, {3, 3, 0}, {2, 2, 0}, {5, 5, 0}}},
      {"repeated points", {{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {1, 1, 0}, {2, 2, 0}, {0, 2, 0}}},
      {"one point", {{1, 1, 0}}},
  };
  for (const auto& c : cases) {
    const int n = static_cast<int>(c.ring.size());
    Chain chain(polygon_rec_new(c.ring.data(), n, nullptr, nullptr));
    ASSERT_NE(chain.first, nullptr) << c.name;
    const auto pieces = chain.pieces();
    // A triangulation of n vertices has n - 2 triangles: at most 2 pieces for the bow tie. The
    // lower bound of 1 serves the single point, which still gets a record.
    EXPECT_LE(static_cast<int>(pieces.size()), std::max(1, n - 2)) << c.name;
    EXPECT_EQ(polygon_stays_whole(c.ring.data(), n), pieces.size() == 1) << c.name;
    // A ring of one point cannot reach three vertices, so its own count is the limit.
    for (const PolygonRec* r : pieces) EXPECT_GE(r->count, std::min(n, 3)) << c.name;
  }
}

TEST(PolygonDiagonal, InnerDiagonalsOnly) {
  // Two teeth, at x from 0 to 1 and from 3 to 4, stand on a base of height 1.
  const Ring comb{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {3, 3, 0}, {3, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}};
  const Ring collinear{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  const struct {
    const Ring* ring;
    // i and j are vertex numbers. In the comb, 1 to 7 runs from (4, 0) to (0, 3) and meets the
    // left tooth's inner side at (1, 2.25), so it is refused. In the collinear ring, 0 to 2 passes
    // over vertex 1 along the border and does not divide anything.
    int i, j, ok;
    const char* why;
  } cases[] = {
      {&kLShape, 3, 0, 1, "reflex corner to the opposite corner"},
      {&kLShape, 3, 1, 1, "reflex corner to a convex corner"},
      {&kLShape, 2, 4, 0, "across the notch, outside the ring"},
      {&comb, 4, 0, 1, "inner corner to a bottom corner"},
      {&comb, 3, 6, 0, "across the gap between the teeth"},
      {&comb, 1, 7, 0, "crosses the left tooth"},
      {&collinear, 0, 2, 0, "runs along two edges"},
      {&collinear, 1, 3, 1, "plain diagonal"},
      {&kLShape, 3, 3, 0, "no segment"},
      {&kLShape, 3, 9, 0, "vertex out of range"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(poly_diagonal_ok(c.ring->data(), static_cast<int>(c.ring->size()), c.i, c.j), c.ok) << c.why;
}

}  // namespace
