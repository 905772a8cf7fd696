#pragma once
// Meshing of a plane region with holes into nodes, node types and
// triangles, by three ways of placing the nodes, followed by removal of
// what lies outside and Laplacian smoothing of the interior nodes.
//
// Node types: 0 corner of the outer ring, 1 on an outline edge, 2 interior.
// Triangles are three node indices each. Only interior nodes move or go.

#include "lib3d/core/o3du_primitive.h"  // completes the list classes
#include "lib3d/core/ofu_array.h"
#include "lib3d/core/ofu_records.h"
#include "lib3d/export.h"
#include "lib3d/shape/ofu_geometry.h"

struct DEF_DXYZ {
  double x;
  double y;
  double z;
};

class KOBU3D_API CO3duAutoMesh {
 public:
  using Nodes = COfuArray<OfuVector2>;
  using Ints = COfuArray<int>;

  CO3duAutoMesh();
  CO3duAutoMesh(const CO3duAutoMesh& other);
  CO3duAutoMesh& operator=(const CO3duAutoMesh& other);
  virtual ~CO3duAutoMesh();

  // Smoothing levels: 1 → divisions / 4 passes, 2 → divisions / 2, 3 →
  // divisions, others none. The outputs should be empty; each returns 0.

  // A square grid over the bounding box, its crossings with the outline and
  // the corners, triangulated by Delaunay.
  int DivisionType01(COfuHolePolygon2D& region, Nodes& nodes, Ints& types, Ints& triangles, long divisions, long level);
  // The corners' Delaunay triangles, each cut into equal smaller ones.
  int DivisionType02(COfuHolePolygon2D& region, Nodes& nodes, Ints& types, Ints& triangles, long divisions, long level);
  // A fan from the corners' centroid, each triangle cut into equal smaller
  // ones.
  int DivisionType03(COfuHolePolygon2D& region, Nodes& nodes, Ints& types, Ints& triangles, long divisions, long level);
  // The same on the outer ring alone, into the library's lists.
  int DivisionType03(COfuHolePolygon2D& region, CO3duPoint2List& nodes, CO3duIntegerList& types,
                     CO3duIntegerList& triangles, long divisions, long level);

 protected:
  // Replaces the triangles by a Delaunay triangulation of the nodes mapped
  // onto the unit square; the triangles run counter-clockwise.
  void DelaunayTriangulation(Nodes& nodes, Ints& types, Ints& triangles);
  // Resets nodes to the source nodes and adds the middle nodes of every
  // edge of the coarse triangles, one record of n + 2 entries per edge in
  // edgeNodes.
  void ConvertDivideType(const Nodes& source, const Ints& coarse, Nodes& nodes, Ints& types, Ints& edgeNodes,
                         Ints& scratch, int divisions);
  int AddMiddleNode(int start, int end, int divisions, int type, Ints& edgeNodes, Nodes& nodes, Ints& types);
  int CheckVertexType(int a, int b, const Nodes& source, const Ints& types);
  // The record of edge a–b oriented from a to b; 0 when there is none.
  int GetOneLineIndex(int a, int b, int divisions, const Ints& edgeNodes, Ints& out);
  // Cuts one coarse triangle, given by its three oriented edge records,
  // into (n + 1)² triangles.
  void ElementDivide(Nodes& nodes, Ints& types, const Ints& edge0, const Ints& edge1, const Ints& edge2,
                     Ints& triangles, int divisions);
  // Drops the triangles whose centroid lies outside the region.
  void RemoveTriangle(const Nodes& nodes, Ints& triangles, const COfuHolePolygon2D& region);
  // Drops the interior nodes outside the region, with the triangles that
  // use them; the remaining triangles are renumbered.
  void RemovePoint(Nodes& nodes, Ints& types, Ints& triangles, const COfuHolePolygon2D& region);
  // One smoothing pass.
  void LapraceanMethod(Nodes& nodes, const Ints& types, const Ints& triangles);
  // Crossing of segments 1–2 and 3–4: 1 within both, -1 outside, 0
  // parallel (outputs untouched).
  static int GetIntersection(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                             double& x, double& y, int useTolerance, double tolerance);
  // 1 when the open ring turns one way throughout.
  static int CheckNormalPolygon(int count, const DEF_DXYZ* ring);
  static void Normalize(DEF_DXYZ& v);
  static DEF_DXYZ P2Vector(const DEF_DXYZ& a, const DEF_DXYZ& b);
  static int VectorCros(const DEF_DXYZ& a, const DEF_DXYZ& b, DEF_DXYZ& out);
  static double VectorDot(const DEF_DXYZ& a, const DEF_DXYZ& b);

 private:
  static long SmoothingPasses(long divisions, long level);
  void Smooth(Nodes& nodes, const Ints& types, const Ints& triangles, long passes);
  // The fan and Delaunay forms share their subdivision; interiorSource
  // names a source node that becomes interior once the edges are typed
  // (-1 none).
  void Subdivide(const Nodes& source, Nodes& nodes, Ints& types, Ints& triangles, int divisions, int interiorSource);
  // Subdivides, drops what lies outside the region and smooths.
  void SubdivideInRegion(const COfuHolePolygon2D& region, const Nodes& source, Nodes& nodes, Ints& types,
                         Ints& triangles, long divisions, int interiorSource, long level);

  int m_pointCap;  // most points triangulated at once; 0 no cap
};
