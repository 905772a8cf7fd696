#pragma once
// Setting a zeroed context to the defaults of a new figure, and releasing
// the heap blocks a context owns.

#include "figure2d/export.h"

struct FigureContext;

// Every default of a new figure, with a store of 3,000 slots; false when a
// heap block cannot be had (what was allocated is then released).
KOBUFIG_API bool setup_context(FigureContext* ctx);
// Frees every block the context owns and nulls the pointers.
KOBUFIG_API void release_context(FigureContext* ctx);
