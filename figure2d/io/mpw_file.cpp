/*
 * Reads and writes the current native file by copying the header block and the seven columns
 * directly between disk and store, without scaling. The slot count comes from the file size, so
 * the store is grown before the columns are read into it. A separate function reads just the
 * header of either native format into the caller's arrays, with no figure needed.
 */
#include "figure2d/io/mpw_file.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "figure2d/core/engine_utils.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/io/file_access.h"
#include "figure2d/io/figure_paths.h"
#include "figure2d/io/mpp_file.h"
#include "figure2d/core/mpw_header.h"
#include "platform/atomic_file.h"

namespace {


std::string_view bytes_of(const void* data, std::size_t size) {
  return {static_cast<const char*>(data), size};
}

}  // namespace

int read_mpw(FigureContext* ctx, const char* path, int start) {
  if (start < 0) start = 0;
  auto opened = open_slot_file(path, start, ctx->mat, kHeaderBytes, kMpwSlotBytes);
  if (!opened) return 0;
  const int n = opened->slots;
  // Must come before the reads, which write straight into the columns.
  if (resize_store(ctx, start + n + kGrowStep) != 1) return 0;
  if (!read_exact(opened->file.get(), header_bytes(ctx), kHeaderBytes)) return 0;
  bool complete = true;
  for (auto column : kColumns)
    complete = read_exact(opened->file.get(), ctx->*column + start, sizeof(std::int32_t) * n) && complete;
  if (!complete) {
    // Some columns may already be overwritten, so the run is ended at its first slot and reads as
    // empty.
    ctx->c1[start] = kEndMarker;
    return 0;
  }
  // The last slot becomes the end marker whatever the file held there, so a search for the end
  // cannot run past the loaded slots.
  ctx->c1[start + n - 1] = kEndMarker;
  return 1;
}

int write_mpw(FigureContext* ctx, const char* path, int start) {
  if (start < 0) start = 0;
  if (!slot_in_store(ctx, start)) return 0;
  const int end = find_end(ctx, start);
  if (end < start) return 0;
  // Includes the end marker, which read_mpw expects in the last slot.
  const std::size_t n = static_cast<std::size_t>(end - start + 1);
  const auto host = host_for_writing(path);
  if (!host) return 0;
  platform::AtomicFileWriter writer(*host);
  writer.write(bytes_of(header_bytes(ctx), kHeaderBytes));
  for (auto column : kColumns) writer.write(bytes_of(ctx->*column + start, sizeof(std::int32_t) * n));
  return writer.commit() ? 1 : 0;
}

int xfc_read_mem(const char* path, double* values, int* layer_on, int* layer_lock, char* text) {
  const FileKind kind = file_kind(path);
  if (kind != FileKind::kMpp && kind != FileKind::kMpw) return 0;
  auto opened = open_for_reading(path);
  if (!opened) return 0;
  double mem[kHeaderValues + 1] = {};
  if (kind == FileKind::kMpp) {
    unsigned char block[kMppBlockBytes] = {};
    if (!read_exact(opened->file.get(), block + 4, kMppHeaderBytes)) return 0;
    // No defaults are set here, unlike in read_mpp: values that an older version lacks are
    // reported as 0.
    header_from_mpp(mem, block);
  } else if (!read_exact(opened->file.get(), &mem[1], kHeaderBytes)) {
    return 0;
  }
  mem[0] = 0.0;
  const auto* bytes = reinterpret_cast<unsigned char*>(&mem[1]);
  if (layer_on != nullptr) unpack_layer_bits(layer_on, bytes + kLayerOnByte);
  if (layer_lock != nullptr) unpack_layer_bits(layer_lock, bytes + kLayerLockByte);
  // Value 107 is always reported as 0, whatever the file holds.
  header_value(mem, 107) = 0.0;
  if (text != nullptr) {
    const auto* creator = reinterpret_cast<const char*>(bytes + kCreatorByte);
    // The text may fill its field without a terminator, so the search is bounded; the caller's
    // buffer needs one byte more than kCreatorMax.
    const std::size_t length = strnlen(creator, kCreatorMax);
    std::memcpy(text, creator, length);
    text[length] = '\0';
  }
  if (values != nullptr) std::copy(std::begin(mem), std::end(mem), values);
  return 1;
}
