#pragma once
// The current native figure file: the 4,096-byte header block, then the
// seven columns c1..c7 as N int32 each (N follows from the file size).

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

constexpr int kMpwSlotBytes = 28;

// 1 when the file was read into the store from slot start, else 0.
KOBUFIG_API int read_mpw(FigureContext* ctx, const char* path, int start);
// 1 when every slot from start to the end marker was written, else 0; the
// previous file stays whole unless the write succeeded.
KOBUFIG_API int write_mpw(FigureContext* ctx, const char* path, int start);
// The header of an .MPP or .MPW file: 513 values (element k + 1 is header
// value k), layer-on and layer-lock flags (256 ints each), the creator
// text (at least 81 bytes); each output only when given. 1, or 0 for
// another extension or a file that cannot be opened or is short.
KOBUFIG_C int xfc_read_mem(const char* path, double* values, int* layer_on, int* layer_lock, char* text);
