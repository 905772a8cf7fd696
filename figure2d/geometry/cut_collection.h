#pragma once
// One collection of a cut: a temporary figure filled from slot 0, its end
// marker always right behind its last element.

#include "figure2d/core/figure_handle.h"

class CutCollection {
 public:
  CutCollection();
  ~CutCollection();
  CutCollection(const CutCollection&) = delete;
  CutCollection& operator=(const CutCollection&) = delete;

  bool ok() const { return ctx_ != nullptr; }
  int size() const { return next_; }
  const FigureContext* figure() const { return ctx_; }

  // Each returns false when the collection cannot take the element.
  bool add_line(const FigureContext* source, int head, double x1, double y1, double x2, double y2, bool keep_link);
  bool add_arc(const FigureContext* source, int head, double cx, double cy, double r, double start, double end);
  bool copy_element(FigureContext* source, int head);

 private:
  bool room(int count);
  void close_run(int count);

  FigureHandle handle_ = nullptr;
  FigureContext* ctx_ = nullptr;
  int next_ = 0;
};
