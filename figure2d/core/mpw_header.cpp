/*
 * Moves settings between the context and its header block, which sits in mem as doubles with layer
 * bits and a text laid over some of them. header_from_context fills the block before a write;
 * header_to_context applies it after a read, as far as the block's version reaches. Both use the
 * same value numbers, so a change in one needs the matching change in the other. Layer flags pass
 * through the pack and unpack pair, 256 ints to 32 bytes and back.
 */
#include "figure2d/core/mpw_header.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "figure2d/core/figure_context.h"

unsigned char* header_bytes(FigureContext* ctx) { return reinterpret_cast<unsigned char*>(&ctx->mem[1]); }

// Clears values 0 to 255 only, so the upper half of the block keeps what it held. Apart from
// version, the context's settings stay as they are until header_to_context is run.
int header_set_defaults(FigureContext* ctx) {
  double* value = &ctx->mem[1];
  for (int k = 0; k < 256; ++k) value[k] = 0.0;
  value[0] = 5.0;
  ctx->version = 5.0;
  value[1] = 0.001;
  for (int k : {11, 12, 21, 22, 31, 32, 45, 46}) value[k] = 10.0;
  value[49] = 1000.0;
  value[59] = 1.0;
  unsigned char* bytes = header_bytes(ctx);
  std::memset(bytes + kLayerOnByte, 0xFF, 32);
  std::memset(bytes + kLayerLockByte, 0, 32);
  static const char kCreator[] = "Made by RIRU32.DLL";
  std::memcpy(bytes + kCreatorByte, kCreator, sizeof kCreator);
  return 1;
}

int unpack_layer_bits(int* flags, const unsigned char* bits) {
  if (bits == nullptr) return 0;
  // Layer 10 is read from byte 1, bit 5: 10 / 8 is 1 and 7 - 10 % 8 is 5.
  for (int layer = 0; layer < kLayers; ++layer) flags[layer] = (bits[layer / 8] >> (7 - layer % 8)) & 1;
  return 1;
}

int pack_layer_bits(const int* flags, unsigned char* bits) {
  if (bits == nullptr) return 0;
  // Bits are only ORed in below, so old ones would survive without this.
  std::memset(bits, 0, 32);
  for (int layer = 0; layer < kLayers; ++layer)
    if (flags[layer] != 0) bits[layer / 8] |= static_cast<unsigned char>(0x80 >> (layer % 8));
  return 1;
}

void header_from_context(FigureContext* ctx) {
  double* mem = ctx->mem;
  ctx->version = 5.0;
  header_value(mem, 0) = 5.0;
  header_value(mem, 1) = ctx->plot_scale;
  header_value(mem, 2) = ctx->gentenx;
  header_value(mem, 3) = ctx->genteny;
  for (int k = 0; k < 7; ++k) header_value(mem, 4 + k) = ctx->kept_values[k];
  for (int g = 0; g < 3; ++g)
    for (int k = 0; k < 10; ++k) header_value(mem, 11 + 10 * g + k) = ctx->kept_groups[g][k];
  for (int k = 0; k < 6; ++k) header_value(mem, 41 + k) = ctx->frame_values[k];
  header_value(mem, 47) = ctx->dwxmin;
  header_value(mem, 48) = ctx->dwymin;
  header_value(mem, 49) = ctx->dwxmax;
  unsigned char* bytes = header_bytes(ctx);
  pack_layer_bits(ctx->disp_layer, bytes + kLayerOnByte);
  pack_layer_bits(ctx->lock_layer, bytes + kLayerLockCopyByte);
  header_value(mem, 59) = ctx->print_scale;
  header_value(mem, 60) = ctx->print_values[0];
  header_value(mem, 61) = ctx->print_values[1];
  pack_layer_bits(ctx->lock_layer, bytes + kLayerLockByte);
  for (int i = 0; i < 9; ++i)
    for (int k = 0; k < 3; ++k) header_value(mem, 70 + 3 * i + k) = ctx->window_memories[i][k];
  // The creator field ends at the guard value 107; a longer text is cut.
  std::memset(bytes + kCreatorByte, 0, kCreatorMax);
  std::memcpy(bytes + kCreatorByte, ctx->creator_text, strnlen(ctx->creator_text, kCreatorMax));
}

void header_to_context(FigureContext* ctx) {
  double* mem = ctx->mem;
  // Reset ahead of the version checks, so a block older than 5 leaves no locks or creator text
  // from earlier settings, and one older than 4 also shows every layer.
  std::fill_n(ctx->disp_layer, kLayers, 1);
  std::fill_n(ctx->lock_layer, kLayers, 0);
  ctx->creator_text[0] = '\0';
  ctx->version = header_value(mem, 0);
  ctx->plot_scale = header_value(mem, 1);
  ctx->gentenx = header_value(mem, 2);
  ctx->genteny = header_value(mem, 3);
  for (int k = 0; k < 7; ++k) ctx->kept_values[k] = header_value(mem, 4 + k);
  for (int g = 0; g < 3; ++g)
    for (int k = 0; k < 10; ++k) ctx->kept_groups[g][k] = header_value(mem, 11 + 10 * g + k);
  for (int k = 0; k < 6; ++k) ctx->frame_values[k] = header_value(mem, 41 + k);
  // The negated test catches NaN as well as zero and negative values.
  for (int k = 4; k < 6; ++k)
    if (!(ctx->frame_values[k] > 0.0)) ctx->frame_values[k] = 1000.0;
  if (ctx->version < 4.0) return;
  ctx->dwxmin = header_value(mem, 47);
  ctx->dwymin = header_value(mem, 48);
  ctx->dwxmax = header_value(mem, 49);
  // The block holds no upper y, so it is derived from the width: 640 across gives 400 up.
  ctx->dwymax = ctx->dwymin + (ctx->dwxmax - ctx->dwxmin) * 40.0 / 64.0;
  unsigned char* bytes = header_bytes(ctx);
  unpack_layer_bits(ctx->disp_layer, bytes + kLayerOnByte);
  ctx->print_scale = header_value(mem, 59);
  if (!(ctx->print_scale > 0.0)) ctx->print_scale = 100.0;
  ctx->print_values[0] = header_value(mem, 60);
  ctx->print_values[1] = header_value(mem, 61);
  if (ctx->version < 5.0) return;
  unpack_layer_bits(ctx->lock_layer, bytes + kLayerLockByte);
  const double width = ctx->dvxmax - ctx->dvxmin;
  ctx->window_ratio = width == 0.0 ? 0.625 : (ctx->dvymax - ctx->dvymin) / width;
  for (int i = 0; i < 9; ++i) {
    double* window = ctx->window_memories[i];
    for (int k = 0; k < 3; ++k) window[k] = header_value(mem, 70 + 3 * i + k);
    window[3] = window[1] + (window[2] - window[0]) * ctx->window_ratio;
  }
  // Zeroes bytes 856 to 863, so the 81 bytes copied below end in a terminator even when all 80
  // creator bytes are filled.
  header_value(mem, 107) = 0.0;
  std::memcpy(ctx->creator_text, bytes + kCreatorByte, kCreatorMax + 1);
}
