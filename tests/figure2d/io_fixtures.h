#pragma once
// Helpers for the figure-file tests: laying out texts directly in the
// store, and file bytes.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "figure2d/core/figure_context.h"
#include "figure2d/core/figure_store.h"

// A single-byte text element at slot on layer 200; the slot after it.
inline int lay_text(FigureContext* ctx, int slot, std::string_view text) {
  const int n = static_cast<int>(text.size());
  ctx->c1[slot] = kKindAnk << 8 | 200;
  ctx->c2[slot] = 1;
  ctx->c3[slot] = 1 << 8 | 1;
  ctx->c4[slot] = 10;
  ctx->c5[slot] = 20;
  ctx->c6[slot] = n;
  ctx->c7[slot] = 0;
  ctx->c1[slot + 1] = kContinuation;
  int row = slot + 2;
  for (int k = 0; k < n; k += 6, ++row) {
    ctx->c1[row] = kContinuation;
    for (int c = 0; c < 6; ++c)
      (ctx->*kColumns[c + 1])[row] = k + c < n ? static_cast<unsigned char>(text[k + c]) : 0;
  }
  return row;
}

inline std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
