#pragma once
// Stored placements of a trunk: a pose holds one entry per pose item, a
// stage one entry ("trunk") for the trunk's own placement. Rows are named;
// the part of the name before the first ":" identifies the row.

#include <string>
#include <vector>

inline constexpr int kPoseKind = 0;
inline constexpr int kStageKind = 1;

struct PoseEntry {
  int skip = 0;  // 1: not recorded in the row, never played
  std::string name;
  double position[3] = {};
  double rotation[3] = {};  // degrees
  bool operator==(const PoseEntry&) const = default;
};

struct PoseRow {
  int count() const { return static_cast<int>(entries.size()); }
  std::vector<PoseEntry> entries;
  std::string name;
  int kind = kPoseKind;
  double duration = 0.5;  // seconds
  double curve = 0;       // 0 ease-out, 1 constant, 2 ease-in
  // Put on a reference by its own file, ahead of the file's first trunk:
  // written back there, not after the reference's line, as its items are.
  bool from_own_file = false;
  bool operator==(const PoseRow&) const = default;
};

// The rows in order; the array grows by 10 rows whenever count + 2 reaches
// its capacity and is released when the last row goes.
class PoseRows {
 public:
  int count() const { return static_cast<int>(rows_.size()); }
  int capacity() const { return capacity_; }
  PoseRow& at(int index) { return rows_[static_cast<std::size_t>(index)]; }
  const PoseRow& at(int index) const { return rows_[static_cast<std::size_t>(index)]; }
  void Grow();
  // Grows as needed and appends an empty row; its index.
  int Append();
  void Erase(int index);
  void Clear();

 private:
  std::vector<PoseRow> rows_;
  int capacity_ = 0;
};
