#pragma once
// The handle interface of figures: a figure lives in a movable memory
// block; callers hold its handle and lock it to reach the context.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"
#include "platform/memory_blocks.h"

using FigureHandle = platform::MemHandle;

// A new figure's handle, or null when it cannot be made.
KOBUFIG_C FigureHandle riru_open();
// 1 when released; 0 for null, dead or foreign blocks (not from riru_open).
KOBUFIG_C int riru_close(FigureHandle handle);
// The locked context; null for a dead handle or a block riru_open did not make.
KOBUFIG_C FigureContext* riru_lock(FigureHandle handle);
KOBUFIG_C void riru_unlock(FigureHandle handle);
KOBUFIG_C void* tobfont_lock(platform::MemHandle handle);
KOBUFIG_C void tobfont_unlock(platform::MemHandle handle);
// The value when the handle can be locked, else -1.
KOBUFIG_C int riru_test(FigureHandle handle, int value);
// direction 0 copies the layer's name into buffer (size bytes), any other
// direction sets the name from buffer. The length of buffer's string after
// the call; 0 for a layer outside 0..255 or a dead handle.
KOBUFIG_C int riru_layer_name(FigureHandle handle, int layer, char* buffer, int size, int direction);
KOBUFIG_C int riru_layer_group(FigureHandle handle, int layer, char* buffer, int size, int direction);
// Links a stroke font when name begins with "LINK" (any case); the font
// block stays locked. The locked block, or null.
KOBUFIG_C void* riru_link_tobfont(FigureHandle handle, platform::MemHandle font, const char* name);

// A new figure, locked while the object lives and closed with it.
class OpenedFigure {
 public:
  OpenedFigure() : handle_(riru_open()), ctx_(riru_lock(handle_)) {}
  ~OpenedFigure() {
    riru_unlock(handle_);
    riru_close(handle_);
  }
  OpenedFigure(const OpenedFigure&) = delete;
  OpenedFigure& operator=(const OpenedFigure&) = delete;
  FigureContext* get() const { return ctx_; }
  FigureHandle handle() const { return handle_; }

 private:
  FigureHandle handle_;
  FigureContext* ctx_;
};

// Locks a handle for one call and unlocks it when the scope ends.
class LockedFigure {
 public:
  explicit LockedFigure(FigureHandle handle) : handle_(handle), ctx_(riru_lock(handle)) {}
  ~LockedFigure() {
    if (ctx_ != nullptr) riru_unlock(handle_);
  }
  LockedFigure(const LockedFigure&) = delete;
  LockedFigure& operator=(const LockedFigure&) = delete;
  FigureContext* get() const { return ctx_; }
  explicit operator bool() const { return ctx_ != nullptr; }

 private:
  FigureHandle handle_;
  FigureContext* ctx_;
};
