#include "scene/tree/face_colours.h"

#include <cstring>
#include <stdexcept>

namespace {

// Bit for bit, so that a run hands back exactly the blocks it stands for.
template <class T>
bool same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool same_block(const MaterialColor& a, const MaterialColor& b) {
  return same(a.rgb, b.rgb) && same(a.ambient, b.ambient) && same(a.diffuse, b.diffuse) &&
         same(a.specular, b.specular) && same(a.trans, b.trans) && same(a.red, b.red) && same(a.green, b.green) &&
         same(a.blue, b.blue) && same(a.texture_id, b.texture_id) && same(a.paste_kind, b.paste_kind);
}

}  // namespace

FaceColours::FaceColours(std::initializer_list<MaterialColor> blocks) {
  for (const MaterialColor& block : blocks) push_back(block);
}

void FaceColours::push_back(const MaterialColor& block) {
  if (!runs_.empty() && same_block(runs_.back().block, block)) {
    ++runs_.back().count;
  } else {
    runs_.push_back(Run{block, 1});
  }
  ++size_;
}

void FaceColours::clear() {
  std::vector<Run>().swap(runs_);
  size_ = 0;
}

const MaterialColor& FaceColours::operator[](std::size_t index) const {
  for (const Run& run : runs_) {
    if (index < run.count) return run.block;
    index -= run.count;
  }
  return runs_.back().block;
}

const MaterialColor& FaceColours::at(std::size_t index) const {
  if (index >= size_) throw std::out_of_range("face colour index");
  return (*this)[index];
}

std::vector<MaterialColor> FaceColours::blocks() const {
  std::vector<MaterialColor> out;
  out.reserve(size_);
  for (const Run& run : runs_) out.insert(out.end(), run.count, run.block);
  return out;
}
