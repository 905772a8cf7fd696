/*
 * Opens, locks and reads in that order; the destructor undoes only the steps that succeeded,
 * unlocking before closing.
 */
#include "scene/figures/loaded_figure.h"

LoadedFigure::LoadedFigure(const char* path) : handle_(riru_open()) {
  if (handle_ == nullptr) return;
  context_ = riru_lock(handle_);
  if (context_ != nullptr) read_ = xtob_read(context_, path, 0) == 1;
}

LoadedFigure::~LoadedFigure() {
  if (handle_ == nullptr) return;
  if (context_ != nullptr) riru_unlock(handle_);
  riru_close(handle_);
}
