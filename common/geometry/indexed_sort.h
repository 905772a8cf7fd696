#pragma once
// A descending sort that carries an index array (faces ordered by depth).

#include <cstdint>

// Sorts values[start, end) largest first and applies every exchange to index
// (which may be null) too. Nothing unless 0 <= start < end. A range of equal
// values is left as it is; ranges holding NaN terminate.
void sort_desc_indexed(double* values, std::int32_t* index, int start, int end);
// Splits about the mean until ranges of cut_off elements or fewer remain.
void sort_desc_partition(double* values, std::int32_t* index, int start, int end, int cut_off);
// Exchange sort for short ranges.
void sort_desc_simple(double* values, std::int32_t* index, int start, int end);
