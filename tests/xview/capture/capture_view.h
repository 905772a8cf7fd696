#pragma once
// A 640 x 480 view on real EGL pictures: a red box at the look-at point on
// a green background, seen along +y from 2000 away; readers of pictures.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/memory_blocks.h"
#include "tests/support/temp_dir.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace capture_test {

using Rgb = std::array<int, 3>;

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;
inline constexpr int kRed = 0x0000FF;    // packed: red in the low byte
inline constexpr int kGreen = 0x00FF00;

bool reddish(const Rgb& c);
bool greenish(const Rgb& c);

// (x, y) from the top-left corner of a packed 24-bit DIB's pixels.
Rgb dib_pixel(const std::uint8_t* packed, int x, int y);
Rgb dib_pixel(platform::MemHandle dib, int x, int y);
// The centre column of the reddish pixels along the row; -1 when none.
double red_centre(platform::MemHandle dib, int row, int from, int to);

// The output of a program run to its end with exit code 0.
std::string run_checked(const std::vector<std::string>& argv);

class CaptureView : public ::testing::Test {
 protected:
  CaptureView();
  // A box of the side centred on the point, as an item's shape.
  void box(ScenePoint centre, double side, int colour);
  // (x, y) of the window's last frame.
  Rgb window_pixel(int x, int y) const;
  // The stored path of a file in the scratch folder.
  std::string path(const std::string& name) const { return (folder.path() / name).string(); }

  test_support::TempDir folder;
  xview_test::OwnerWindow owner{kWidth, kHeight};
  XView view;
};

}  // namespace capture_test
