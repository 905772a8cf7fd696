#include "common/geometry/indexed_sort.h"

#include <cmath>
#include <utility>

namespace {

void exchange(double* values, std::int32_t* index, int a, int b) {
  std::swap(values[a], values[b]);
  if (index) std::swap(index[a], index[b]);
}

// Moves the elements for which goes_right holds to the back of the range and
// returns where they start; the walk of the mean split, kept for its order.
template <typename Pred>
int partition_range(double* values, std::int32_t* index, int start, int end, Pred goes_right) {
  int k = end;
  for (int j = start; j < k;) {
    if (goes_right(values[j])) {
      exchange(values, index, j, k - 1);
      --k;
    } else {
      ++j;
    }
  }
  return k;
}

template <typename Pred>
bool divides(const double* values, int start, int end, Pred goes_right) {
  int right = 0;
  for (int j = start; j < end; ++j) right += goes_right(values[j]) ? 1 : 0;
  return right > 0 && right < end - start;
}

// The split point of [start, end), or -1 when the range is in order already.
// The mean splits most ranges. When it does not (rounding, infinities, NaN),
// the largest number splits it instead: NaN goes behind the numbers, and a
// range of one value and NaN only is done.
int split(double* values, std::int32_t* index, int start, int end) {
  double sum = 0;
  for (int j = start; j < end; ++j) sum += values[j];
  const double mean = sum / (end - start);
  auto below_mean = [mean](double v) { return v < mean; };
  if (divides(values, start, end, below_mean)) return partition_range(values, index, start, end, below_mean);

  bool any = false;
  double top = 0;
  for (int j = start; j < end; ++j) {
    if (!std::isnan(values[j]) && (!any || values[j] > top)) {
      top = values[j];
      any = true;
    }
  }
  if (!any) return -1;
  auto below_top = [top](double v) { return std::isnan(v) || v < top; };
  if (divides(values, start, end, below_top)) return partition_range(values, index, start, end, below_top);
  return -1;
}

}  // namespace

void sort_desc_simple(double* values, std::int32_t* index, int start, int end) {
  if (!values || start < 0) return;
  for (int a = start; a < end; ++a) {
    for (int b = a + 1; b < end; ++b) {
      if (values[b] > values[a]) exchange(values, index, a, b);
    }
  }
}

void sort_desc_partition(double* values, std::int32_t* index, int start, int end, int cut_off) {
  if (!values || start < 0) return;
  // Recurses into the smaller part and loops on the larger, so the depth
  // stays logarithmic whatever the values.
  while (end - start > 0) {
    if (end - start <= cut_off) {
      sort_desc_simple(values, index, start, end);
      return;
    }
    const int k = split(values, index, start, end);
    if (k < 0) return;
    if (k - start < end - k) {
      sort_desc_partition(values, index, start, k, cut_off);
      start = k;
    } else {
      sort_desc_partition(values, index, k, end, cut_off);
      end = k;
    }
  }
}

void sort_desc_indexed(double* values, std::int32_t* index, int start, int end) {
  if (!values || start < 0 || start >= end) return;
  sort_desc_partition(values, index, start, end, 200);
}
