// Subdivision of coarse triangles into equal smaller ones.
#include "lib3d/mesh/o3du_auto_mesh.h"

#include <cmath>

// Spaces the new nodes evenly and leaves out both ends: length 8 with 3 divisions puts them at 2,
// 4 and 6. types grows in step with nodes, so one index serves both. Coincident ends leave the
// direction zero and put each new node on the start.
int CO3duAutoMesh::AddMiddleNode(int start, int end, int divisions, int type, Ints& edgeNodes, Nodes& nodes,
                                 Ints& types) {
  const OfuVector2 a = nodes[start];
  const OfuVector2 b = nodes[end];
  double ux = b.x - a.x, uy = b.y - a.y;
  const double length = std::sqrt(ux * ux + uy * uy);
  if (length > 0.0) {
    ux /= length;
    uy /= length;
  }
  for (int g = 1; g <= divisions; ++g) {
    const double step = length * g / (divisions + 1);
    edgeNodes.Add(nodes.Add(OfuVector2(a.x + ux * step, a.y + uy * step)));
    types.Add(type);
  }
  return 1;
}

// Takes the type 0 nodes to come first as one ring and the rest as the other. With 7 nodes, 4 of
// them type 0, edge 3-0 closes a ring and gives 1, while 3-4 joins the rings and gives 2. The
// bound s keeps out the types already appended for earlier edges.
int CO3duAutoMesh::CheckVertexType(int a, int b, const Nodes& source, const Ints& types) {
  const int s = source.GetSize();
  int k = 0;
  for (int i = 0; i < s && i < types.GetSize(); ++i) {
    if (types[i] == 0) ++k;
  }
  // Ring 0 … k − 1 and ring k … s − 1, each closed.
  const auto neighbours = [a, b](int first, int last) {
    for (int i = first; i <= last; ++i) {
      const int j = i == last ? first : i + 1;
      if ((a == i && b == j) || (a == j && b == i)) return true;
    }
    return false;
  };
  return neighbours(0, k - 1) || neighbours(k, s - 1) ? 1 : 2;
}

// edgeNodes holds runs of divisions + 2 indices: one end, the added nodes, the other end. A run
// stored the other way round is copied backwards, so out goes from a to b; it is left empty when 0
// is returned.
int CO3duAutoMesh::GetOneLineIndex(int a, int b, int divisions, const Ints& edgeNodes, Ints& out) {
  out.RemoveAll();
  const int width = divisions + 2;
  for (int r = 0; r + width <= edgeNodes.GetSize(); r += width) {
    const int first = edgeNodes[r], last = edgeNodes[r + width - 1];
    if (first == a && last == b) {
      for (int i = 0; i < width; ++i) out.Add(edgeNodes[r + i]);
      return 1;
    }
    if (first == b && last == a) {
      for (int i = width - 1; i >= 0; --i) out.Add(edgeNodes[r + i]);
      return 1;
    }
  }
  return 0;
}

void CO3duAutoMesh::ConvertDivideType(const Nodes& source, const Ints& coarse, Nodes& nodes, Ints& types,
                                      Ints& edgeNodes, Ints& scratch, int divisions) {
  nodes.Copy(source);
  for (int t = 0; t + 2 < coarse.GetSize(); t += 3) {
    for (int e = 0; e < 3; ++e) {
      const int a = coarse[t + e], b = coarse[t + (e + 1) % 3];
      // An edge shared with an earlier triangle reuses its nodes, so the neighbours meet without
      // doubled nodes.
      if (GetOneLineIndex(a, b, divisions, edgeNodes, scratch)) continue;
      edgeNodes.Add(a);
      AddMiddleNode(a, b, divisions, CheckVertexType(a, b, source, types), edgeNodes, nodes, types);
      edgeNodes.Add(b);
    }
  }
}

void CO3duAutoMesh::ElementDivide(Nodes& nodes, Ints& types, const Ints& edge0, const Ints& edge1, const Ints& edge2,
                                  Ints& triangles, int divisions) {
  const int m = divisions + 1;
  if (edge0.GetSize() != m + 1 || edge1.GetSize() != m + 1 || edge2.GetSize() != m + 1) return;
  const OfuVector2 c1 = nodes[edge1[0]];
  const OfuVector2 c2 = nodes[edge1[m]];
  double ux = c2.x - c1.x, uy = c2.y - c1.y;
  const double side = std::sqrt(ux * ux + uy * uy);
  if (side > 0.0) {
    ux /= side;
    uy /= side;
  }
  // Rows run parallel to edge0, from edge2 to edge1, and row r has m - r + 1 nodes. Two divisions
  // give m = 3 and rows of 4, 3, 2 and 1 nodes, hence 6 upright and 3 inverted triangles.
  Ints below(edge0);
  Ints above;
  for (int r = 1; r <= m; ++r) {
    above.RemoveAll();
    above.Add(edge2[m - r]);
    const double lift = side * r / m;
    for (int c = 1; c <= m - r - 1; ++c) {
      const OfuVector2 base = nodes[edge0[r + c]];
      above.Add(nodes.Add(OfuVector2(base.x + ux * lift, base.y + uy * lift)));
      types.Add(2);
    }
    // The last row is the apex alone, already added as edge2[0].
    if (r < m) above.Add(edge1[r]);
    const int l = above.GetSize();
    for (int j = 0; j < l; ++j) {
      triangles.Add(below[j]);
      triangles.Add(below[j + 1]);
      triangles.Add(above[j]);
    }
    for (int j = 0; j + 1 < l; ++j) {
      triangles.Add(below[j + 1]);
      triangles.Add(above[j + 1]);
      triangles.Add(above[j]);
    }
    below.Copy(above);
  }
}

void CO3duAutoMesh::Subdivide(const Nodes& source, Nodes& nodes, Ints& types, Ints& triangles, int divisions,
                              int interiorSource) {
  Ints edgeNodes, scratch;
  ConvertDivideType(source, triangles, nodes, types, edgeNodes, scratch, divisions);
  // Must follow the edge split: CheckVertexType counts type 0 entries to find where the rings
  // part, and changing one earlier would move that border.
  if (interiorSource >= 0 && interiorSource < types.GetSize()) types[interiorSource] = 2;
  const Ints coarse(triangles);
  triangles.RemoveAll();
  Ints e0, e1, e2;
  for (int t = 0; t + 2 < coarse.GetSize(); t += 3) {
    const int a = coarse[t], b = coarse[t + 1], c = coarse[t + 2];
    if (GetOneLineIndex(a, b, divisions, edgeNodes, e0) && GetOneLineIndex(b, c, divisions, edgeNodes, e1) &&
        GetOneLineIndex(c, a, divisions, edgeNodes, e2)) {
      ElementDivide(nodes, types, e0, e1, e2, triangles, divisions);
    }
  }
}
