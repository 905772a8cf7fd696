#pragma once
// One linear dimension as it travels through a ".DIM" file, the engine-wide
// table of such records, and the conversions between store units and the
// drawing units the file is written in.

#include <cstddef>
#include <string_view>

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

// The value text and its number format.
struct DimTextPart {
  int layer, color, ltype, width, group;
  double x, y, takasa, haba, kankaku, kaiten, katamuki;
  int genten, nodec, unit, delzero, round, marume_type, dgdisp;
  double value;
  char* text;  // owned, may be null
  char* font;  // owned, may be null
  int italic, bold, strikeout;
};

// An extension line: its far end and two unused lengths.
struct DimExtension {
  double xext, yext, offset, ext;
};

// The dimension line, its extension lines and end marks.
struct DimLinePart {
  int layer, color, ltype, width, group;
  int dimflag, arrowstyle1, arrowstyle2, arrowdir1, arrowdir2, textpos;
  double textoffset, rotate, oblique;
  int dimid;
  double xdim1, ydim1, xdim2, ydim2, ext1, ext2;
  DimExtension hojo1, hojo2;
  double arrow1x, arrow1y, arrow2x, arrow2y;
};

struct DimRecord {
  DimTextPart text;
  DimLinePart line;
};

constexpr int kDimNoFirstExtension = 8;
constexpr int kDimNoSecondExtension = 16;
constexpr int kDimWritten = 32;

// The records of one dimension read or write. The engine keeps a single
// table, so no two such operations may overlap.
class KOBUFIG_API DimTable {
 public:
  static constexpr int kGrowStep = 1000;

  DimTable() = default;
  ~DimTable() { clear(); }
  DimTable(const DimTable&) = delete;
  DimTable& operator=(const DimTable&) = delete;

  // Empties the table and makes room for capacity zero-filled records.
  bool start(int capacity);
  // A new zero-filled record at the end (growing by kGrowStep when fewer
  // than ten spare records remain afterwards); null when memory runs out.
  DimRecord* append();
  // Frees every record's strings and the array.
  void clear();

  int count() const { return count_; }
  int capacity() const { return capacity_; }
  DimRecord& operator[](int i) { return records_[i]; }
  DimRecord* last() { return count_ > 0 ? &records_[count_ - 1] : nullptr; }

 private:
  bool grow_to(int capacity);

  DimRecord* records_ = nullptr;
  int count_ = 0;
  int capacity_ = 0;
};

KOBUFIG_API DimTable& engine_dim_table();

// Clears the engine-wide table when a read or write ends, however it ends.
class DimTableSession {
 public:
  DimTableSession() = default;
  ~DimTableSession() { engine_dim_table().clear(); }
  DimTableSession(const DimTableSession&) = delete;
  DimTableSession& operator=(const DimTableSession&) = delete;
};

// Store points and lengths in drawing units and back (the drawing y axis
// points up). The model results are clamped to the int32 range.
struct DrawingPoint {
  double x, y;
};
KOBUFIG_API DrawingPoint model_to_drawing(const FigureContext* ctx, double x, double y);
KOBUFIG_API DrawingPoint drawing_to_model(const FigureContext* ctx, double x, double y);
KOBUFIG_API double drawing_length_to_model(const FigureContext* ctx, double length);
