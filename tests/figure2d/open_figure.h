#pragma once
// A figure opened for one test, locked while the test runs, plus helpers
// that lay out store codes directly.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "figure2d/core/figure_handle.h"
#include "figure2d/core/figure_store.h"

class OpenFigure {
 public:
  OpenFigure() : handle_(riru_open()), ctx_(riru_lock(handle_)) {}
  ~OpenFigure() {
    riru_unlock(handle_);
    EXPECT_EQ(riru_close(handle_), 1);
  }
  OpenFigure(const OpenFigure&) = delete;
  OpenFigure& operator=(const OpenFigure&) = delete;
  FigureContext* operator->() const { return ctx_; }
  FigureContext* get() const { return ctx_; }
  FigureHandle handle() const { return handle_; }

 private:
  FigureHandle handle_;
  FigureContext* ctx_;
};

// Codes used by the layouts below.
constexpr std::int32_t kLine = kKindLine << 8 | 1;  // a line on layer 1
constexpr std::int32_t kEnd = kEndMarker;
constexpr std::int32_t kCont = kContinuation;

// Writes the codes into c1 from slot 0; each line gets its index as c4 so
// that moved slots can be told apart.
inline void lay_codes(FigureContext* ctx, std::initializer_list<std::int32_t> codes) {
  int i = 0;
  for (std::int32_t code : codes) {
    ctx->c1[i] = code;
    ctx->c2[i] = 1;
    ctx->c3[i] = 5 << 8 | 1;
    ctx->c4[i] = i;
    ++i;
  }
}
