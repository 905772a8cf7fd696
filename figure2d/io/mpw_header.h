#pragma once
// The native file header block kept in the context: 512 doubles, header
// value k at mem[k + 1].

#include "figure2d/export.h"

struct FigureContext;

// Header bytes from offset `byte` of the block (byte 8k is value k).
KOBUFIG_API unsigned char* header_bytes(FigureContext* ctx);
// Sets the header block and the context's version to their defaults; 1.
KOBUFIG_API int header_set_defaults(FigureContext* ctx);
