#pragma once
// A figure opened and locked for the length of one benchmark.

#include "figure2d/core/figure_handle.h"

class Figure {
 public:
  Figure() : handle_(riru_open()), ctx_(riru_lock(handle_)) {}
  ~Figure() {
    riru_unlock(handle_);
    riru_close(handle_);
  }
  Figure(const Figure&) = delete;
  Figure& operator=(const Figure&) = delete;
  FigureContext* get() const { return ctx_; }

 private:
  FigureHandle handle_;
  FigureContext* ctx_;
};
