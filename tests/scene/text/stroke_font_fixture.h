#pragma once
// The built stroke font: its bytes, little-endian fields in them, and the
// process-wide font loaded from the build tree.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "scene/text/stroke_font.h"

namespace stroke_font_test {

inline std::filesystem::path built_font_folder() { return KOBU_STROKE_FONT_FOLDER; }

inline std::vector<unsigned char> built_font_bytes() {
  std::ifstream in(built_font_folder() / kStrokeFontFileName, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::uint32_t u32_at(const std::vector<unsigned char>& d, std::size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}

inline void put_u32(std::vector<unsigned char>& d, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) d[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

class LoadedFont : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NE(load_stroke_font(built_font_folder()), nullptr); }
};

}  // namespace stroke_font_test
