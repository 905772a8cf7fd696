#pragma once
// Incremental Delaunay triangulation of points inside a seed rectangle:
// each point is located, its triangle split in three, and the empty
// circumcircle property restored by edge flips. Points and triangles are
// never removed; the rectangle's corners stay vertices 0 to 3.
// Internal to the library (automatic meshing uses it).

#include "lib3d/core/ofu_records.h"

#include <vector>

class CO3duDelauney {
 public:
  CO3duDelauney();
  CO3duDelauney(const CO3duDelauney&) = default;
  CO3duDelauney& operator=(const CO3duDelauney&) = default;
  virtual ~CO3duDelauney();

  void Reset();
  // Vertices (0, 0), (width, 0), (width, height), (0, height) and the
  // triangles (0, 1, 3) and (1, 2, 3).
  void InitRectangle(double width, double height);
  // 1 when the point was inserted; 0 when no triangle holds it or memory
  // ran out, and then the triangulation is as it was.
  int AddPoint(double x, double y);

  int GetVertexCount() const { return static_cast<int>(m_x.size()); }
  int GetTriangleCount() const { return static_cast<int>(m_triangles.size()); }
  int GetVertex(int index, double& x, double& y) const;
  int GetVertex(int index, OfuVector2& out) const;
  // Corners in stored (counter-clockwise) order.
  int GetTriangle(int index, int& c0, int& c1, int& c2) const;
  // The triangle across the edge opposite corner k; -1 for none or bad
  // arguments.
  int GetNeighbor(int index, int corner) const;

 private:
  struct Triangle {
    int corner[3];
    int neighbor[3];  // across the edge opposite corner k
  };

  int FindTriangle(double x, double y) const;
  int WalkTo(double x, double y) const;
  bool Contains(int t, double x, double y) const;
  int LinkTriangles(int a, int b);
  int FlipEdge(int s, int o);
  void Legalize(int vertex);
  // Start of the walk for a point: a triangle remembered in its cell.
  int StartNear(double x, double y) const;
  void Remember(int triangle, double x, double y);
  void RebuildCells();

  std::vector<double> m_x;
  std::vector<double> m_y;
  std::vector<Triangle> m_triangles;
  std::vector<int> m_stack;
  int m_lastTriangle = 0;  // where a walk starts when no cell knows better
  // A coarse grid over the inserted points, each cell naming a recent
  // triangle there; rebuilt whenever the vertices have doubled.
  std::vector<int> m_cells;
  int m_cellsPerSide = 0;
  double m_cellX = 0.0, m_cellY = 0.0, m_cellWidth = 1.0, m_cellHeight = 1.0;
  int m_rebuildAt = 64;
};
