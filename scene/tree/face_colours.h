#pragma once
// The colour blocks of an item's faces, one per face record of its last
// build. The faces of an item mostly share one block, and a model holds
// many items, so equal neighbours are kept as one run, and the first run
// lives in the object: an item of one colour needs no heap block for it.

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "common/text/colour.h"

class FaceColours {
 public:
  FaceColours() = default;
  FaceColours(std::initializer_list<MaterialColor> blocks);

  void push_back(const MaterialColor& block);
  void clear();
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Unchecked: the index lies below size().
  const MaterialColor& operator[](std::size_t index) const;
  // Throws std::out_of_range past the end.
  const MaterialColor& at(std::size_t index) const;
  // Every block, one after the other.
  std::vector<MaterialColor> blocks() const;

  // Changes each block by itself: blocks alike before stay alike after.
  template <class Change>
  void ChangeEach(Change change) {
    if (size_ == 0) return;
    change(first_.block);
    for (Run& run : more_) change(run.block);
  }

 private:
  struct Run {
    MaterialColor block;
    std::size_t count;
  };
  Run first_{};
  std::vector<Run> more_;  // the runs after the first
  std::size_t size_ = 0;
};
