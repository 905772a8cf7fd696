#pragma once
// The built stroke font: its bytes, and the process-wide font loaded from
// the build tree.

#include <gtest/gtest.h>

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

class LoadedFont : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NE(load_stroke_font(built_font_folder()), nullptr); }
};

}  // namespace stroke_font_test
