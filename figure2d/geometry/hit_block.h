#pragma once
// A hit list kept in a movable memory block, locked while it lives. Hits
// of elements the selection filter rejects are not entered; the filter is
// asked only for hits that would enter the list, which keeps it off the
// hot path of a search.

#include <cstddef>

#include "figure2d/core/figure_store.h"
#include "figure2d/geometry/distance_tests.h"
#include "platform/memory_blocks.h"

class HitBlock {
 public:
  HitBlock(FigureContext* ctx, int capacity) : ctx_(ctx) {
    if (capacity <= 0) return;
    handle_ = platform::mem_alloc(platform::kMemMoveable | platform::kMemZeroInit | platform::kMemShare,
                                  static_cast<std::size_t>(capacity) * sizeof(HitRecord));
    if (handle_ != nullptr) records_ = static_cast<HitRecord*>(platform::mem_lock(handle_));
    if (records_ != nullptr) capacity_ = capacity;
  }
  ~HitBlock() {
    if (records_ != nullptr) platform::mem_unlock(handle_);
    if (handle_ != nullptr) platform::mem_free(handle_);
  }
  HitBlock(const HitBlock&) = delete;
  HitBlock& operator=(const HitBlock&) = delete;

  bool ok() const { return records_ != nullptr; }
  int count() const { return count_; }
  const HitRecord& operator[](int i) const { return records_[i]; }
  void insert(int kind, int slot, double distance, double x, double y) {
    if (!(distance >= 0.0) || (count_ == capacity_ && !(distance < records_[count_ - 1].distance))) return;
    if (passes_filter(ctx_, slot) == 0) return;
    count_ = hit_list_insert(records_, capacity_, count_, kind, slot, distance, x, y);
  }

 private:
  FigureContext* ctx_;
  platform::MemHandle handle_ = nullptr;
  HitRecord* records_ = nullptr;
  int capacity_ = 0;
  int count_ = 0;
};
