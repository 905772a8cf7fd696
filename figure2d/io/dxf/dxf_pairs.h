#pragma once
// The group pairs of a DXF file: a code line and a value line each.

#include <cstddef>
#include <string_view>

namespace dxf {

// A group pair read from the file; value points into the file's bytes.
struct Pair {
  int code = -1;
  std::string_view value;
};

// Pairs of the file's bytes from an offset on.
class PairReader {
 public:
  PairReader(std::string_view data, std::size_t offset = 0) : data_(data), at_(offset) {}
  // The next pair; false at the end of the bytes.
  bool next(Pair& pair);
  std::size_t offset() const { return at_; }

 private:
  std::string_view line();
  std::string_view data_;
  std::size_t at_;
};

}  // namespace dxf
