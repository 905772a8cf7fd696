/*
 * Stores a sequence of colour blocks as runs of equal neighbours, so many faces of one colour cost
 * a single block. The first run lives in the object and later ones in a vector, which stays empty
 * while the colour never changes. Readers walk the runs to turn an index back into its block.
 */
#include "scene/tree/face_colours.h"

#include <cstring>
#include <stdexcept>

namespace {

// Bit for bit, so that a run hands back exactly the blocks it stands for.
template <class T>
bool same(const T& a, const T& b) {
  // Unlike ==, this keeps 0.0 and -0.0 apart and matches a NaN with identical bits.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool same_block(const MaterialColor& a, const MaterialColor& b) {
  // Going field by field keeps padding bytes out of the comparison.
  return same(a.rgb, b.rgb) && same(a.ambient, b.ambient) && same(a.diffuse, b.diffuse) &&
         same(a.specular, b.specular) && same(a.trans, b.trans) && same(a.red, b.red) && same(a.green, b.green) &&
         same(a.blue, b.blue) && same(a.texture_id, b.texture_id) && same(a.paste_kind, b.paste_kind);
}

}  // namespace

FaceColours::FaceColours(std::initializer_list<MaterialColor> blocks) {
  for (const MaterialColor& block : blocks) push_back(block);
}

void FaceColours::push_back(const MaterialColor& block) {
  if (size_ == 0) {
    first_ = Run{block, 1};
  } else if (Run& last = more_.empty() ? first_ : more_.back(); same_block(last.block, block)) {
    ++last.count;
  } else {
    more_.push_back(Run{block, 1});
  }
  ++size_;
}

void FaceColours::clear() {
  first_ = Run{};
  // Swapping with an empty vector releases the storage, which clear() may keep.
  std::vector<Run>().swap(more_);
  size_ = 0;
}

const MaterialColor& FaceColours::operator[](std::size_t index) const {
  // With runs of 3 and 2, index 4 becomes 1 in the second run. An index past the end yields the
  // last block; at() throws instead.
  if (index < first_.count || more_.empty()) return first_.block;
  index -= first_.count;
  for (const Run& run : more_) {
    if (index < run.count) return run.block;
    index -= run.count;
  }
  return more_.back().block;
}

const MaterialColor& FaceColours::at(std::size_t index) const {
  if (index >= size_) throw std::out_of_range("face colour index");
  return (*this)[index];
}

std::vector<MaterialColor> FaceColours::blocks() const {
  std::vector<MaterialColor> out;
  out.reserve(size_);
  if (size_ == 0) return out;
  out.insert(out.end(), first_.count, first_.block);
  for (const Run& run : more_) out.insert(out.end(), run.count, run.block);
  return out;
}
