/*
 * Holds the dimension records of one read or write in a growable array and converts points and
 * lengths between store and drawing units. The array is raw C memory, zero-filled as it grows, so
 * a new record starts with null strings. Growing may move the array, so a record pointer holds
 * only until the next append.
 */
#include "figure2d/io/dim/dim_record.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "common/text/free_swap.h"

// capacity must not be below capacity_, or the byte count of the memset wraps round. If realloc
// fails, the old array and its capacity stay in use.
bool DimTable::grow_to(int capacity) {
  void* grown = std::realloc(records_, static_cast<std::size_t>(capacity) * sizeof(DimRecord));
  if (grown == nullptr) return false;
  records_ = static_cast<DimRecord*>(grown);
  std::memset(records_ + capacity_, 0, static_cast<std::size_t>(capacity - capacity_) * sizeof(DimRecord));
  capacity_ = capacity;
  return true;
}

bool DimTable::start(int capacity) {
  clear();
  return grow_to(std::max(capacity, 1));
}

DimRecord* DimTable::append() {
  // Grown before the record is handed out, so that the pointer stays valid.
  if (count_ + 1 + 10 > capacity_ && !grow_to(capacity_ + kGrowStep) && count_ >= capacity_) return nullptr;
  return &records_[count_++];
}

void DimTable::clear() {
  for (int i = 0; i < count_; ++i) {
    records_[i].text.text = free_null(records_[i].text.text);
    records_[i].text.font = free_null(records_[i].text.font);
  }
  std::free(records_);
  records_ = nullptr;
  count_ = 0;
  capacity_ = 0;
}

DimTable& engine_dim_table() {
  static DimTable table;
  return table;
}

namespace {

double clamp_int32(double value) { return std::clamp(value, -2147483648.0, 2147483647.0); }

}  // namespace

// With gentenx 100 and plot_scale 0.5, x 300 becomes 100, and drawing_to_model turns 100 back into
// 300.
DrawingPoint model_to_drawing(const FigureContext* ctx, double x, double y) {
  return {(x - ctx->gentenx) * ctx->plot_scale, (ctx->genteny - y) * ctx->plot_scale};
}

DrawingPoint drawing_to_model(const FigureContext* ctx, double x, double y) {
  return {clamp_int32(x / ctx->plot_scale + ctx->gentenx), clamp_int32(-y / ctx->plot_scale + ctx->genteny)};
}

double drawing_length_to_model(const FigureContext* ctx, double length) {
  return std::min(length / ctx->plot_scale, 2147483647.0);
}
