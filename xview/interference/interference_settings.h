#pragma once
// The conditions of an interference check as the settings dialog fills
// them: rows 1-3 pick group A, rows 4-6 group B. A row matches a trunk
// whose attribute (item name) equals the content; rows after the first of
// each group take part when checked and join the result so far by their
// and/or flag. The layout is the dialog's and its files', so it stays a
// plain block of fixed-size texts and 32-bit integers.

#include <cstdint>

inline constexpr int kInterferenceRows = 6;
inline constexpr int kInterferenceTextSize = 256;

struct InterferenceSettings {
  char item_names[kInterferenceRows][kInterferenceTextSize] = {};
  char contents[kInterferenceRows][kInterferenceTextSize] = {};
  std::int32_t checked[kInterferenceRows] = {};
  std::int32_t or_join[kInterferenceRows] = {1, 1, 1, 1, 1, 1};  // 0 AND, other OR
  std::int32_t method = 1;                                       // 0 every trunk in both groups, 1 by the rows
  std::int32_t a_against_a = 0;                                  // 1 group A is also tested within itself
  std::int32_t b_mode = 1;                                       // 0 none, 1 rows 4-6, 2 every trunk outside group A
};

static_assert(sizeof(InterferenceSettings) == 2 * kInterferenceRows * kInterferenceTextSize + 15 * 4);
