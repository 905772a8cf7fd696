#pragma once
// Line work collected while an item is built or a screen text is laid out:
// lists of segments (points 2k and 2k + 1 form segment k), each with the
// colour, width, ambient factor and transparency of its material. The list
// at index count() is the one being filled; committing it moves count on.
// The bridge to the 3D model owns one store and turns its lists into line
// polygons.

#include <vector>

#include "common/geometry/scene_point.h"

struct StrokeList {
  int colour = 0xffffff;  // packed r + g * 256 + b * 65536
  int width = 1;          // pixels
  double ambient = 1.0;
  int point_count = 0;
  std::vector<ScenePoint> points;  // zeroed room; its size is the point capacity
  double transparency = 0;

  int point_capacity() const { return static_cast<int>(points.size()); }
};

class StrokeListStore {
 public:
  // Makes room for the list at index count(): when count + 2 reaches the
  // capacity, 10 new lists; then, when that list's point count + 10 reaches
  // its point capacity, 100 more zeroed points. Returns its point capacity.
  // Called before each appended stroke (the 10-point margin covers one).
  int AddStrokeList();
  // Frees every list; count and capacity 0.
  void FreeStrokeLists();

  // Lays out a Shift-JIS text in the stroke font into the list being
  // filled and commits it; returns its index. r is the share of each
  // advance a glyph fills, (sx, sy, sz) the first pen position, h the
  // character height (0 or below flips the glyphs for a downward y axis),
  // c the character width (single bytes take c / 2), d the gap, e the line
  // step of "__". Points are turned by ay, ax, az degrees (about y, x, z in
  // that order) and moved by (tx, ty, tz). With leader 1 the two points of
  // leader_segment (when given) are appended as they are.
  int AddStrokeTextLines(const char* text, double r, double sx, double sy, double sz, double h, double c,
                         double d, double e, double tx, double ty, double tz, double ax, double ay, double az,
                         int leader, const ScenePoint* leader_segment);

  // A stroke-font paste "[tobfont=placement:text:height:width:gap:line
  // gap:direction:line width:colour:x:y:z:rx:ry:rz:leader:lx:ly:lz:ratio:
  // transparency" (fields also ended by tab or comma) becomes one list with
  // its colour and ambient factor 5.0; transparency defaults to the item's.
  // 0 when a list was added; 1 for an empty text or a height or width below
  // 1 in magnitude. The scratch buffer is not used.
  int AddStrokeText3D(const char* paste, char* buffer, double transparency);

  int count() const { return count_; }
  int capacity() const { return static_cast<int>(lists_.size()); }
  const StrokeList& list(int index) const { return lists_.at(index); }
  StrokeList& list(int index) { return lists_.at(index); }

  // Appends a point to the list being filled, making room first when the
  // caller has not.
  void add_point(const ScenePoint& point);
  // Commits the list being filled and returns its index.
  int commit();

 private:
  std::vector<StrokeList> lists_;  // its size is the capacity
  int count_ = 0;
};
