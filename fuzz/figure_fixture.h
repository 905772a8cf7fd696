#pragma once
// A fresh figure for one input, closed afterwards.

#include "figure2d/core/figure_handle.h"

namespace fuzz {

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
  FigureHandle handle() const { return handle_; }

 private:
  FigureHandle handle_;
  FigureContext* ctx_;
};

}  // namespace fuzz
