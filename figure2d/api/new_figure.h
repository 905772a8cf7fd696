#pragma once
// Emptying a figure for a new drawing.

#include "figure2d/core/figure_handle.h"
#include "figure2d/export.h"

// Empties the store (capacity 5,000), names the figure "untitled.MPW" and
// shows and unlocks every layer; names, active values and settings stay.
// Always 0.
KOBUFIG_C int xtob_new(FigureContext* ctx);
// 0 after emptying; 1 when the handle cannot be locked.
KOBUFIG_C int riru_new(FigureHandle handle);
