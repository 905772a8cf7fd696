#pragma once
// The native file header block kept in the context: 512 doubles, header
// value k at mem[k + 1]. The transfers between the block and the context's
// working settings: filled before a write, applied after a read.

#include "figure2d/export.h"

struct FigureContext;

constexpr int kHeaderBytes = 4096;
constexpr int kHeaderCountValue = 143;  // element count of a clipboard block
constexpr int kLayerOnByte = 400;
constexpr int kLayerLockCopyByte = 432;
constexpr int kLayerLockByte = 496;
constexpr int kCreatorByte = 776;
constexpr int kCreatorMax = 80;

// Header bytes from offset 0 of the block (byte 8k is value k).
KOBUFIG_API unsigned char* header_bytes(FigureContext* ctx);
// Header value k (0..511).
inline double& header_value(double* mem, int k) { return mem[k + 1]; }
// Sets the header block and the context's version to their defaults; 1.
KOBUFIG_API int header_set_defaults(FigureContext* ctx);
// Copies the context's settings into the block (before a write).
KOBUFIG_API void header_from_context(FigureContext* ctx);
// Applies the block to the context's settings (after a read), as far as
// the block's version carries them.
KOBUFIG_API void header_to_context(FigureContext* ctx);
// 256 ints of 0 or 1 from 32 bytes (layer 8j + k is bit 7 - k of byte j);
// 0 when bits is null.
KOBUFIG_API int unpack_layer_bits(int* flags, const unsigned char* bits);
// 32 bytes from 256 ints; 0 when bits is null.
KOBUFIG_API int pack_layer_bits(const int* flags, unsigned char* bits);
