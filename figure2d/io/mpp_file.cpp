/*
 * Moves figures between the store's 32-bit columns and the 16-bit columns of the older file.
 * Reading loads the header and all columns, copies the rows into the store and then repairs the
 * fields that are unsigned or kept in coarser units. Writing works the other way: a scale is
 * fitted or given, the header copy is adjusted to it, and SlotWriter turns each element into one
 * or two rows before the file is written in one go. Both directions must agree on the units of
 * second slots.
 */
#include "figure2d/io/mpp_file.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "figure2d/core/engine_utils.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/geometry/extents.h"
#include "figure2d/io/file_access.h"
#include "figure2d/core/mpw_header.h"
#include "platform/atomic_file.h"

namespace {

constexpr int kTailFrom = 512;  // block bytes 512..1,027 travel from read to write

using Columns = std::array<std::vector<std::int16_t>, 7>;

// Together these two carry 0 to 65,535 through a signed column: 40000 is stored as -25536 and read
// back as 40000.
std::int32_t unsigned_half(std::int16_t value) { return static_cast<std::uint16_t>(value); }
std::int16_t low_half(std::int32_t value) { return static_cast<std::int16_t>(value & 0xFFFF); }

// The second pass of a read: multi-slot elements take their unsigned angle
// and count columns from the file's next row.
void restore_second_slots(FigureContext* ctx, const Columns& col, int start, int n) {
  // Runs after every row is in the store, because it writes to slot s + 1, which the loading loop
  // would otherwise overwrite.
  for (int i = 0; i < n; ++i) {
    const int s = start + i;
    // The file keeps only the low 16 bits of the marker, so only those are compared. Rows behind
    // the marker stay as loaded.
    if ((ctx->c1[s] & 0xFFFF) == kEndMarker) {
      ctx->end_index = s;
      return;
    }
    const int code = slot_code(ctx, s);
    if (code <= 0) continue;
    // These were loaded with their sign; an element's own slot needs them as unsigned halves.
    ctx->c2[s] &= 0xFFFF;
    ctx->c3[s] &= 0xFFFF;
    // An element in the last row has no second row to take values from.
    if (i + 1 >= n) continue;
    const int t = s + 1;
    switch (code_kind(code)) {
      case kKindArc:
        // Hundredths of a degree in the file become millionths in the store: 9000 turns into
        // 90,000,000.
        ctx->c6[t] = unsigned_half(col[5][i + 1]) * 10000;
        ctx->c7[t] = unsigned_half(col[6][i + 1]) * 10000;
        break;
      case kKindAnk:
      case kKindKanji:
        ctx->c5[t] = unsigned_half(col[4][i + 1]) * 10000;
        ctx->c6[t] = unsigned_half(col[5][i + 1]) * 10000;
        ctx->c7[t] = unsigned_half(col[6][i + 1]);
        break;
      case kKindFrame:
        ctx->c4[t] = unsigned_half(col[3][i + 1]) * 10000;
        ctx->c5[t] = unsigned_half(col[4][i + 1]);
        break;
      default:
        break;
    }
  }
  // A file without an end marker still leaves the run ended.
  ctx->c1[start + n] = kEndMarker;
  ctx->end_index = start + n;
}

struct SlotWriter {
  const FigureContext* ctx;
  const MppScale& scale;
  Columns& col;

  // The offset is in store units and is added before scaling: value 60000 with ox -50000 and m 0.5
  // gives 5000. Results beyond 16 bits wrap in low_half, so the scale must fit the figure.
  std::int16_t x(double value) const { return low_half(round_int((value + scale.ox) * scale.m)); }
  std::int16_t y(double value) const { return low_half(round_int((value + scale.oy) * scale.m)); }
  std::int16_t size(double value) const { return low_half(round_int(value * scale.m)); }
  // From millionths to hundredths of a degree: 45,500,000 becomes 4550.
  static std::int16_t angle(double millionths) {
    return low_half(round_int(normalize_degrees(millionths / 1e6) * 100.0));
  }
  // Fills row i from the first column on; columns without a value keep the zero they were
  // assigned.
  void put(int i, std::initializer_list<std::int16_t> values) const {
    int k = 0;
    for (std::int16_t v : values) col[k++][i] = v;
  }
  // Copies the low halves without scaling, which also carries the end marker through.
  void plain(int i, int s) const {
    const FigureContext& c = *ctx;
    put(i, {low_half(c.c1[s]), low_half(c.c2[s]), low_half(c.c3[s]), low_half(c.c4[s]), low_half(c.c5[s]),
            low_half(c.c6[s]), low_half(c.c7[s])});
  }

  // Writes row i (slot s) and, for a two-slot element, row i + 1; the rows used.
  int write(int i, int s, bool has_next) const {
    const FigureContext& c = *ctx;
    const int code = slot_code(ctx, s);
    if (code <= 0) {
      plain(i, s);
      return 1;
    }
    const std::int16_t h1 = low_half(c.c1[s]), h2 = low_half(c.c2[s]), h3 = low_half(c.c3[s]);
    const int kind = code_kind(code);
    if (kind == kKindLine) {
      put(i, {h1, h2, h3, x(c.c4[s]), y(c.c5[s]), x(c.c6[s]), y(c.c7[s])});
      return 1;
    }
    const bool two_slot = kind == kKindArc || kind == kKindAnk || kind == kKindKanji || kind == kKindFrame;
    // Other kinds have no form in this file; a zero row holds their place so that later rows keep
    // their positions.
    if (!two_slot) {
      put(i, {0, 0, 0, 0, 0, 0, 0});
      return 1;
    }
    // A two-slot element without a following row is copied as it stands, since row i + 1 would lie
    // past the columns.
    if (!has_next) {
      plain(i, s);
      return 1;
    }
    const int t = s + 1;
    const auto cont = static_cast<std::int16_t>(kContinuation);
    if (kind == kKindArc) {
      // The second slot holds the centre's multiples of 2^31: 5 in the first and 1 in the second
      // make 2147483653.
      const double cx = c.c4[s] + c.c4[t] * 2147483648.0;
      const double cy = c.c5[s] + c.c5[t] * 2147483648.0;
      // Read as unsigned, so a radius above the signed range stays positive. After scaling it is
      // kept at 1 or more.
      int radius = round_int(static_cast<std::uint32_t>(c.c6[s]) * scale.m);
      if (radius < 1) radius = 1;
      put(i, {h1, h2, h3, x(cx), y(cy), low_half(radius), low_half(c.c7[s])});
      put(i + 1, {cont, 0, 0, 0, 0, low_half(round_int(c.c6[t] / 10000.0)), low_half(round_int(c.c7[t] / 10000.0))});
    } else if (kind == kKindFrame) {
      put(i, {h1, h2, h3, x(c.c4[s]), y(c.c5[s]), size(c.c6[s]), size(c.c7[s])});
      put(i + 1, {cont, low_half(c.c2[t]), low_half(c.c3[t]), low_half(round_int(c.c4[t] / 10000.0)),
                  low_half(c.c5[t]), size(c.c6[t]), size(c.c7[t])});
    } else {
      put(i, {h1, h2, h3, x(c.c4[s]), y(c.c5[s]), low_half(c.c6[s]), 0});
      // Scaling down must not shrink these two sizes to nothing, so they stop at 5 units.
      auto at_least_5 = [](std::int16_t v) { return v < 5 ? std::int16_t{5} : v; };
      put(i + 1, {cont, at_least_5(size(c.c2[t])), at_least_5(size(c.c3[t])), size(c.c4[t]), angle(c.c5[t]),
                  angle(c.c6[t]), low_half(c.c7[t])});
    }
    return 2;
  }
};

}  // namespace

int read_mpp(FigureContext* ctx, const char* path, int start) {
  if (start < 0) start = 0;
  auto opened = open_slot_file(path, start, ctx->mat, kMppHeaderBytes, kMppSlotBytes);
  if (!opened) return 0;
  const int n = opened->slots;
  unsigned char block[kMppBlockBytes] = {};
  if (!read_exact(opened->file.get(), block + 4, kMppHeaderBytes)) return 0;
  // Defaults come first because older header versions fill only part of the values. From here on,
  // a failure returns 0 with the header values already replaced.
  header_set_defaults(ctx);
  header_from_mpp(ctx->mem, block);
  if (ctx->mpp_tail != nullptr) std::memcpy(ctx->mpp_tail + kTailFrom, block + kTailFrom, kMppBlockBytes - kTailFrom);
  if (resize_store(ctx, start + n + kGrowStep) != 1) return 0;
  Columns col;
  // All columns are read in full before a slot is written, so a short file does not leave
  // half-loaded rows in the store.
  for (auto& column : col) {
    column.resize(static_cast<std::size_t>(n));
    if (!read_exact(opened->file.get(), column.data(), sizeof(std::int16_t) * n)) return 0;
  }
  for (int i = 0; i < n; ++i) {
    const int s = start + i;
    // The first column is loaded unsigned, the others with their sign, which coordinates need.
    ctx->c1[s] = unsigned_half(col[0][i]);
    for (int k = 1; k < 7; ++k) (ctx->*kColumns[k])[s] = col[k][i];
  }
  restore_second_slots(ctx, col, start, n);
  return 1;
}

int write_mpp_scaled(FigureContext* ctx, const char* path, int start, const MppScale& scale) {
  if (start < 0) start = 0;
  if (!slot_in_store(ctx, start)) return 0;
  const int end = find_end(ctx, start);
  if (end < start) return 0;
  // Counts the end marker's slot too, so the marker goes into the file.
  const int n = end - start + 1;
  Columns col;
  for (auto& column : col) column.assign(static_cast<std::size_t>(n), 0);
  const auto host = host_for_writing(path);
  if (!host) return 0;

  double mem[kHeaderValues + 1];
  // The changes below are made to a copy; the context keeps its own header.
  std::memcpy(mem, ctx->mem, sizeof mem);
  // Version 5 makes header_from_mpp take every group of values back.
  header_value(mem, 0) = 5.0;
  header_value(mem, 1) = ctx->plot_scale / scale.m;
  for (int i = 0; i < 9; ++i) {
    for (int k = 0; k < 3; ++k) {
      // Values 70 to 96 are nine triples placed like coordinates: the second of each takes the y
      // offset, the other two the x offset. They are clamped to the range used for fitting.
      double& v = header_value(mem, 70 + 3 * i + k);
      v = (v + (k == 1 ? scale.oy : scale.ox)) * scale.m;
      if (v < -32000.0) v = -32000.0;
      if (v > 31900.0) v = 31900.0;
    }
  }
  unsigned char block[kMppBlockBytes];
  header_to_mpp(mem, block);
  // Must follow header_to_mpp, which zeroes the whole block.
  if (ctx->mpp_tail != nullptr) std::memcpy(block + kTailFrom, ctx->mpp_tail + kTailFrom, kMppBlockBytes - kTailFrom);

  const SlotWriter writer{ctx, scale, col};
  // write returns the rows it used, so the second slot of an element is not visited on its own.
  for (int i = 0; i < n;) i += writer.write(i, start + i, i + 1 < n);

  platform::AtomicFileWriter file(*host);
  file.write({reinterpret_cast<const char*>(block + 4), kMppHeaderBytes});
  for (const auto& column : col)
    file.write({reinterpret_cast<const char*>(column.data()), sizeof(std::int16_t) * column.size()});
  return file.commit() ? 1 : 0;
}

namespace {

// Switches select_all on so that the extents cover every element, not just selected ones, and
// leaves it at 0 whatever it was before.
MppScale fit_scale(FigureContext* ctx, int start) {
  double xmin, ymin, xmax, ymax;
  ctx->select_all = 1;
  figure_extents(ctx, start, &xmin, &ymin, &xmax, &ymax, 0);
  ctx->select_all = 0;
  return mpp_scale_for_box(xmin, ymin, xmax, ymax, ctx->plot_scale, ctx->mpp_unit);
}

}  // namespace

double mpp_fit_scale(FigureContext* ctx, int start, double* scale, double* ox, double* oy) {
  const MppScale fitted = fit_scale(ctx, start);
  if (fitted.unit == 0.0) return 0.0;
  if (scale != nullptr) *scale = fitted.m;
  if (ox != nullptr) *ox = fitted.ox;
  if (oy != nullptr) *oy = fitted.oy;
  return fitted.unit;
}

int write_mpp(FigureContext* ctx, const char* path, int start) {
  // Written this way the test also catches NaN. The corrected value stays in the context.
  if (!(ctx->plot_scale > 0.0)) ctx->plot_scale = 1.0;
  MppScale scale = fit_scale(ctx, start);
  // Every element at one point: written unscaled.
  if (scale.unit == 0.0) scale = MppScale{ctx->plot_scale, 1.0, 0.0, 0.0};
  return write_mpp_scaled(ctx, path, start, scale);
}
