#pragma once
// The working state of one DXF read: the file's bytes, the group table,
// the translation tables, the polyline and block state and the working
// points the entity conversions share.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "figure2d/io/dxf/dxf_mapping.h"
#include "figure2d/io/dxf/dxf_numbers.h"
#include "figure2d/io/dxf/dxf_pairs.h"

struct FigureContext;

namespace dxf {

constexpr int kLayerEntries = 201;
constexpr int kStyleEntries = 256;
constexpr int kStringSlots = 10;
constexpr int kNumberSlots = 240;
constexpr int kBlockDepthLimit = 9;
constexpr std::size_t kValueBytes = 1023;
// Pairs that block expansions may read in one file, all levels together:
// a floor for small files (well under a second of work), and more for every
// byte of a larger one.
constexpr long long kBlockBudgetFloor = 1'000'000;
constexpr long long kBlockBudgetPerByte = 8;
// Store slots one file may fill (nested blocks multiply what a few bytes
// make): a floor of about 28 MB of store, and more for every byte.
constexpr long long kSlotBudgetFloor = 1'000'000;
constexpr long long kSlotBudgetPerByte = 64;

struct LayerEntry {
  std::string name;
  bool named = false;
  int color = 0;
  int style = 0;
};

struct TextStyle {
  std::string name;
  int vertical;
};

struct BlockFrame {
  double x = 0, y = 0, sx = 1, sy = 1, angle = 0, sin = 0, cos = 1, base_x = 0, base_y = 0;
};

struct Point {
  double x = 0, y = 0;
};

struct DxfReadState {
  FigureContext* ctx = nullptr;
  std::string_view data;
  int position = 0;
  int poly_state = 0, closed = 0, lw_state = 0;
  double pending_bulge = 0;
  ReadMaps maps;
  LayerEntry layers[kLayerEntries];
  std::vector<TextStyle> styles;
  std::string strings[kStringSlots];
  bool string_set[kStringSlots] = {};
  double numbers[kNumberSlots] = {};
  int depth = 0;
  BlockFrame frames[kBlockDepthLimit + 1];
  double limits[4] = {};  // lower x, lower y, upper x, upper y
  Point current, second, previous, first;
  // Where each block's entities begin, by upper-case name; built at the
  // first expansion instead of rescanning the file for every reference.
  std::unordered_map<std::string, std::size_t> blocks;
  bool blocks_indexed = false;
  long long block_budget = kBlockBudgetFloor;
  // The read may fill the store up to slot start_slot + slot_budget.
  int start_slot = 0;
  long long slot_budget = kSlotBudgetFloor;
  bool budget_exceeded = false;

  double& n(int code) { return numbers[code]; }
  const std::string& s(int code) const { return strings[code]; }
  void set_string(int code, std::string_view value) {
    strings[code].assign(value);
    string_set[code] = true;
  }
  void clear_string(int code) {
    strings[code].clear();
    string_set[code] = false;
  }
};

}  // namespace dxf

