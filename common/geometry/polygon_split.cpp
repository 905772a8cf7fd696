#include "common/geometry/polygon_split.h"

#include <cstdlib>

#include "common/geometry/polygon_hit.h"
#include "common/geometry/polygon_measure.h"
#include "common/geometry/small_geometry.h"

namespace {

// Blocks are calloc blocks, like the other heap blocks of the utilities.
template <typename T>
T* zeroed(int n) {
  return static_cast<T*>(std::calloc(static_cast<std::size_t>(n), sizeof(T)));
}

void free_arrays(PolygonRec* rec) {
  std::free(rec->points);
  std::free(rec->normals);
  std::free(rec->texture_coords);
}

// Fresh arrays holding the vertices from, from + 1, ..., wrapping, and the
// closing copy.
void take_run(const PolygonRec& src, int from, int count, PolygonRec* dst) {
  dst->points = zeroed<ScenePoint>(count + 1);
  dst->normals = zeroed<ScenePoint>(count + 1);
  dst->texture_coords = zeroed<double>(2 * (count + 1));
  for (int k = 0; k <= count; ++k) {
    const int s = index_wrap(from + (k == count ? 0 : k), src.count);
    dst->points[k] = src.points[s];
    dst->normals[k] = src.normals[s];
    dst->texture_coords[2 * k] = src.texture_coords[2 * s];
    dst->texture_coords[2 * k + 1] = src.texture_coords[2 * s + 1];
  }
  dst->count = count;
  dst->capacity = count + 1;
}

// 2 when the ring turns left at vertex k, 1 right, 0 straight on.
int turn_at(const ScenePoint* points, int n, int k) {
  const ScenePoint& prev = points[k > 0 ? k - 1 : n - 1];
  const ScenePoint& v = points[k];
  const ScenePoint& next = points[k + 1 < n ? k + 1 : 0];
  return seg2_point_side(next.x, next.y, prev.x, prev.y, v.x, v.y, 0);
}

// The first vertex where the ring takes the turn; n when it never does.
int first_turn(const ScenePoint* points, int n, int turn) {
  int i = 0;
  while (i < n && turn_at(points, n, i) != turn) ++i;
  return i;
}

// The reflex turn of the ring: right for a counter-clockwise ring.
int reflex_turn(const ScenePoint* points, int n) {
  ScenePoint normal;
  poly_normal_area(points, n, &normal, nullptr);
  return normal.z < 0 ? 2 : 1;
}

}  // namespace

bool polygon_stays_whole(const ScenePoint* points, int n) {
  return n <= 3 || first_turn(points, n, reflex_turn(points, n)) == n;
}

int polygon_rec_split(PolygonRec* rec, int turn) {
  const int n = rec->count;
  if (n <= 3) return 1;
  const int i = first_turn(rec->points, n, turn);
  if (i == n) return 1;

  int j = -1;
  for (int k = 0; k < n && j < 0; ++k) {
    if (k == i || k == index_wrap(i - 1, n) || k == index_wrap(i + 1, n)) continue;
    if (poly_diagonal_ok(rec->points, n, i, k)) j = k;
  }
  if (j < 0) j = index_wrap(i + n / 2, n);

  PolygonRec kept{};
  auto* piece = zeroed<PolygonRec>(1);
  take_run(*rec, j, index_wrap(i - j, n) + 1, &kept);
  take_run(*rec, i, index_wrap(j - i, n) + 1, piece);
  free_arrays(rec);
  rec->points = kept.points;
  rec->normals = kept.normals;
  rec->texture_coords = kept.texture_coords;
  rec->count = kept.count;
  rec->capacity = kept.capacity;

  PolygonRec* last = rec;
  while (last->next) last = last->next;
  last->next = piece;
  return 0;
}

PolygonRec* polygon_rec_new(const ScenePoint* points, int n, const ScenePoint* normals,
                            const double* texture_coords) {
  if (!points || n < 1) return nullptr;
  auto* rec = zeroed<PolygonRec>(1);
  rec->capacity = n + 10;
  rec->count = n;
  rec->points = zeroed<ScenePoint>(rec->capacity);
  rec->normals = zeroed<ScenePoint>(rec->capacity);
  rec->texture_coords = zeroed<double>(2 * rec->capacity);
  for (int k = 0; k <= n; ++k) {
    const int s = k == n ? 0 : k;
    rec->points[k] = points[s];
    if (normals) rec->normals[k] = normals[s];
    if (texture_coords) {
      rec->texture_coords[2 * k] = texture_coords[2 * s];
      rec->texture_coords[2 * k + 1] = texture_coords[2 * s + 1];
    }
  }

  const int reflex = reflex_turn(points, n);
  // Every split leaves two pieces smaller than the one split, so this ends.
  for (PolygonRec* r = rec; r; r = r->next) {
    while (polygon_rec_split(r, reflex) == 0) {
    }
  }
  return rec;
}

void polygon_rec_free(PolygonRec* first) {
  while (first) {
    PolygonRec* next = first->next;
    free_arrays(first);
    std::free(first);
    first = next;
  }
}
