#pragma once
// What the picks keep of the shapes between picks: for every shape, in
// depth order, whether a pick draws it at all and its world box (its bounds
// under its matrix) with the room its widest line or point needs, in one
// flat array. A pick tests the pixel against these compact boxes and visits
// only the few shapes that can reach it, instead of every shape record.
// Adding, removing or reordering shapes makes the whole array stale; a
// changed shape (matrix, draw mode, geometry) is brought up to date alone.

#include "lib3d/export.h"
#include "lib3d/model/o3du_modelar.h"

#include <cstdint>
#include <vector>

class KOBU3D_API CO3duGLPickIndex {
 public:
  enum class Reach : std::uint8_t {
    kNever,  // not pickable, or nothing to draw
    kBox,    // may reach a pixel its box reaches
    kAlways  // drawn in screen space, or a box that cannot be trusted
  };
  struct Entry {
    float lo[3];  // world box, rounded outwards
    float hi[3];
    float width;  // widest line or point
    Reach reach;
    _OfuPosition* node;
  };

  // Stale entries are made again, all or one by one, before a pick.
  void Invalidate();
  void ShapeChanged(_OfuPosition* node);
  bool Stale() const { return m_stale; }
  // Starts the array again; entries then come in depth order.
  void Restart();
  // Adds an entry; its slot, to be kept with the shape.
  std::int32_t Add(const Entry& entry);
  Entry& At(std::int32_t slot) { return m_entries[static_cast<std::size_t>(slot)]; }
  // The shapes changed since the last call, once or more each.
  std::vector<_OfuPosition*> TakeChanged();
  const std::vector<Entry>& Entries() const { return m_entries; }

  // The world box of bounds under a model matrix (column order), or
  // kAlways when the matrix projects or the box is not finite.
  static Reach WorldBox(const float lo[3], const float hi[3], const double matrix[16], Entry& entry);

 private:
  std::vector<Entry> m_entries;
  std::vector<_OfuPosition*> m_changed;
  bool m_stale = true;
};

// Whether an entry can reach one window pixel under a view: true for a box
// reaching behind the eye; else false when the box lies wholly beside the
// pixel (with room for its line width, one pixel more than the pick's own
// test of a shape allows, against rounding) or wholly before the near or
// beyond the far plane. Wherever the pick's test of the shape itself says
// true, this says true too: the shape's box under its matrix lies inside
// the world box, and a projection keeps a box in front of the eye convex.
class KOBU3D_API CO3duGLPixelReach {
 public:
  // toClip: projection times view, column order; row counted from the
  // bottom.
  CO3duGLPixelReach(const double toClip[16], const int viewport[4], int x, int row);
  bool MayReach(const CO3duGLPickIndex::Entry& entry);

 private:
  void Widen(float width);

  double m_rows[4][4];  // the rows of toClip
  double m_viewport[4];
  double m_x, m_row;
  // Each plane p: the box lies wholly outside when max over the box of
  // p . (v, 1) is below 0. Left, right, bottom, top for m_width, near, far.
  double m_planes[6][4];
  float m_width = -1;
};
