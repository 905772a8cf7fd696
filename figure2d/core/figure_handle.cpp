#include "figure2d/core/figure_handle.h"

#include <cstring>

#include "figure2d/core/context_setup.h"
#include "figure2d/core/engine_utils.h"

namespace {
constexpr unsigned kFigureBlockFlags = platform::kMemMoveable | platform::kMemZeroInit | platform::kMemShare;

// A context made by riru_open: the block's size and signature both fit.
bool is_figure_block(FigureHandle handle, const FigureContext* ctx) {
  return platform::mem_size(handle) == sizeof(FigureContext) && ctx->signature == kContextSignature;
}

// Reads or sets one of the two per-layer name tables.
int layer_text(FigureHandle handle, int layer, char* buffer, int size, int direction,
               char* (FigureContext::*names)[kLayers]) {
  if (layer < 0 || layer >= kLayers || buffer == nullptr) return 0;
  LockedFigure figure(handle);
  if (!figure) return 0;
  char*& name = (figure.get()->*names)[layer];
  if (direction != 0) {
    char* kept = dyn_string_set(name, buffer, nullptr, 0);
    if (kept != nullptr) name = kept;
    return static_cast<int>(std::strlen(buffer));
  }
  return copy_sjis_bounded(buffer, size, name != nullptr ? name : "");
}
}  // namespace

FigureHandle riru_open() {
  FigureHandle handle = platform::mem_alloc(kFigureBlockFlags, sizeof(FigureContext));
  if (handle == nullptr) return nullptr;
  auto* ctx = static_cast<FigureContext*>(platform::mem_lock(handle));
  if (ctx == nullptr) {
    platform::mem_free(handle);
    return nullptr;
  }
  std::memset(static_cast<void*>(ctx), 0, sizeof(FigureContext));
  if (!setup_context(ctx)) {
    platform::mem_unlock(handle);
    platform::mem_free(handle);
    return nullptr;
  }
  ctx->signature = kContextSignature;
  platform::mem_unlock(handle);
  return handle;
}

int riru_close(FigureHandle handle) {
  if (handle == nullptr) return 0;
  auto* ctx = static_cast<FigureContext*>(platform::mem_lock(handle));
  if (ctx == nullptr) return 0;
  if (!is_figure_block(handle, ctx)) {
    platform::mem_unlock(handle);
    return 0;
  }
  release_context(ctx);
  ctx->signature = 0;
  platform::mem_unlock(handle);
  platform::mem_free(handle);
  return 1;
}

FigureContext* riru_lock(FigureHandle handle) {
  auto* ctx = static_cast<FigureContext*>(platform::mem_lock(handle));
  if (ctx != nullptr && !is_figure_block(handle, ctx)) {
    // Another kind of block would be read as a context beyond its end.
    platform::mem_unlock(handle);
    return nullptr;
  }
  return ctx;
}

void riru_unlock(FigureHandle handle) {
  if (handle != nullptr) platform::mem_unlock(handle);
}

void* tobfont_lock(platform::MemHandle handle) { return platform::mem_lock(handle); }

void tobfont_unlock(platform::MemHandle handle) {
  if (handle != nullptr) platform::mem_unlock(handle);
}

int riru_test(FigureHandle handle, int value) {
  LockedFigure figure(handle);
  return figure ? value : -1;
}

int riru_layer_name(FigureHandle handle, int layer, char* buffer, int size, int direction) {
  return layer_text(handle, layer, buffer, size, direction, &FigureContext::layer_names);
}

int riru_layer_group(FigureHandle handle, int layer, char* buffer, int size, int direction) {
  return layer_text(handle, layer, buffer, size, direction, &FigureContext::layer_group_names);
}

void* riru_link_tobfont(FigureHandle handle, platform::MemHandle font, const char* name) {
  LockedFigure figure(handle);
  if (!figure || name == nullptr || !ascii_istarts_with(name, "LINK")) return nullptr;
  void* block = tobfont_lock(font);
  if (block != nullptr) figure.get()->linked_font = block;
  return block;
}
