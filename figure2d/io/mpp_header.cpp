/*
 * Maps header values to and from the block of the older file, where most are 4-byte MBF numbers
 * and the layer flags and creator text are raw bytes. Reading goes up by version and stops at the
 * first group the file is too old to have, leaving the remaining values as the caller set them.
 * The scale function picks the unit and offsets with which a figure's extents fit the 16-bit
 * range.
 */
#include "figure2d/io/mpp_header.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "figure2d/io/mbf_float.h"
#include "figure2d/io/mpp_file.h"
#include "figure2d/core/mpw_header.h"

namespace {

const unsigned char* mpp_at(const unsigned char* block, int byte) { return block + 4 + byte; }
unsigned char* mpp_at(unsigned char* block, int byte) { return block + 4 + byte; }
double mpp_float(const unsigned char* block, int k) { return mbf_to_double(mpp_at(block, 4 * k)); }

void take_floats(double* values, const unsigned char* block, int first, int last) {
  for (int k = first; k <= last; ++k) header_value(values, k) = mpp_float(block, k);
}
void put_floats(const double* values, unsigned char* block, int first, int last) {
  for (int k = first; k <= last; ++k) double_to_mbf(values[k + 1], mpp_at(block, 4 * k));
}

// Must stay in ascending order for the binary search in mpp_scale_for_box.
constexpr double kLadder[] = {0.01, 0.0125, 0.02, 0.025, 0.05, 0.1, 0.125, 0.2, 0.25, 0.5, 1,  1.25,
                              2,    2.5,    5,    10,    20,   25,  50,    100, 125,  200, 250, 500};
// The width from -32000 to 31900, the limits tested for the offsets below.
constexpr double kMppRange = 63900.0;

}  // namespace

void header_from_mpp(double* values, const unsigned char* block) {
  const double version = mpp_float(block, 0);
  // The flags and text are addressed as bytes inside the array of doubles, counted from element 1.
  auto* header = reinterpret_cast<unsigned char*>(&values[1]);
  if (version < 1.0) return;
  // A single cannot hold 0.001 exactly; rounding to six digits removes the noise that widening to
  // double would show.
  header_value(values, 1) = round_6_digits(mpp_float(block, 1));
  take_floats(values, block, 2, 42);
  if (version < 3.0) return;
  take_floats(values, block, 43, 46);
  if (version < 4.0) return;
  take_floats(values, block, 47, 49);
  std::memcpy(header + kLayerOnByte, mpp_at(block, 200), 32);
  // Version 4 fills only the copy of the lock flags; from version 5 on the same bytes also set the
  // flags themselves.
  std::memcpy(header + kLayerLockCopyByte, mpp_at(block, 248), 32);
  take_floats(values, block, 59, 61);
  if (version < 5.0) return;
  std::memcpy(header + kLayerLockByte, mpp_at(block, 248), 32);
  take_floats(values, block, 70, 96);
  std::memcpy(header + kCreatorByte, mpp_at(block, 388), kCreatorMax);
}

void header_to_mpp(const double* values, unsigned char* block) {
  const auto* header = reinterpret_cast<const unsigned char*>(&values[1]);
  std::memset(block, 0, kMppBlockBytes);
  put_floats(values, block, 0, 49);
  std::memcpy(mpp_at(block, 200), header + kLayerOnByte, 32);
  put_floats(values, block, 59, 61);
  std::memcpy(mpp_at(block, 248), header + kLayerLockByte, 32);
  put_floats(values, block, 70, 96);
  std::memcpy(mpp_at(block, 388), header + kCreatorByte, kCreatorMax);
}

MppScale mpp_scale_for_box(double xmin, double ymin, double xmax, double ymax, double plot_scale,
                           double requested_unit) {
  MppScale scale;
  const double dx = xmax - xmin;
  const double dy = ymax - ymin;
  if (std::max(dx, dy) == 0.0) return scale;
  // A side of length 0 divides to infinity, so the other side decides. A width of 127800 gives
  // 0.5.
  const double limit = std::min(kMppRange / dx, kMppRange / dy);
  if (requested_unit > 0.0) {
    scale.m = plot_scale / requested_unit;
    scale.unit = requested_unit;
    // A requested unit too fine for the range is replaced by the finest one that fits.
    if (scale.m > limit) {
      scale.m = limit;
      scale.unit = plot_scale / limit;
    }
  } else {
    scale.m = std::min(1.0, limit);
    if (scale.m == 1.0) {
      scale.unit = 1.0;
    } else {
      scale.unit = plot_scale / scale.m;
      if (scale.unit >= 0.001) {
        // Takes the next larger step, even from an exact one: with plot_scale 1 and limit 0.5 the
        // unit goes from 2 to 2.5 and m becomes 0.4. A larger unit only lowers m, so the figure
        // still fits. Above the last step the unit is kept.
        const double* next = std::upper_bound(std::begin(kLadder), std::end(kLadder), scale.unit);
        if (next != std::end(kLadder)) scale.unit = *next;
      }
      scale.m = plot_scale / scale.unit;
    }
  }
  // Shifted only when an edge would leave the range: 0 to 40000 at m 1 gets ox -20000 and runs
  // from -20000 to 20000.
  if (xmin * scale.m < -32000.0 || xmax * scale.m > 31900.0) scale.ox = -(xmin + xmax) / 2.0;
  if (ymin * scale.m < -32000.0 || ymax * scale.m > 31900.0) scale.oy = -(ymin + ymax) / 2.0;
  return scale;
}
