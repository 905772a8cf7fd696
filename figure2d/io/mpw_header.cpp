/*
 * Gives byte access to the header block inside a context and resets it to defaults.
 */
#include "figure2d/io/mpw_header.h"

#include <cstring>
#include <initializer_list>

#include "figure2d/core/figure_context.h"

unsigned char* header_bytes(FigureContext* ctx) { return reinterpret_cast<unsigned char*>(&ctx->mem[1]); }

int header_set_defaults(FigureContext* ctx) {
  double* value = &ctx->mem[1];
  // Clears values 0 to 255 first, since the flags and text set below lie within them.
  for (int k = 0; k < 256; ++k) value[k] = 0.0;
  value[0] = 5.0;
  ctx->version = 5.0;
  value[1] = 0.001;
  for (int k : {11, 12, 21, 22, 31, 32, 45, 46}) value[k] = 10.0;
  value[49] = 1000.0;
  value[59] = 1.0;
  unsigned char* bytes = header_bytes(ctx);
  std::memset(bytes + 400, 0xFF, 32);
  std::memset(bytes + 496, 0, 32);
  static const char kCreator[] = "Made by RIRU32.DLL";
  // The size includes the terminating zero.
  std::memcpy(bytes + 776, kCreator, sizeof kCreator);
  return 1;
}
