/*
 * Loads a model of two boxes set apart along x and finds window points over them by asking the
 * view's own picking, so no pixel position is written down here.
 */
#include "tests/shell/two_boxes.h"

#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/program_paths.h"
#include "xview/core/xview.h"
#include "xview/input/input_point.h"

namespace shell_test {

void TwoBoxes::SetUp() {
  const std::string model =
      "trunk\t-2000\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t\t\t0\t0\t0\t\t\t\t\t\t\t\t\t\tleft\r\n"
      "box\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1500\t1500\t1500\t0\t0\t0\t0\t0\t1\t200\t40\t40\r\n"
      "trunk\t2000\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t\t\t0\t0\t0\t\t\t\t\t\t\t\t\t\tright\r\n"
      "box\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1500\t1500\t1500\t0\t0\t0\t0\t0\t1\t40\t40\t200\r\n";
  ASSERT_EQ(start({stored_path(temp.write("models/two_boxes.fig", model))}), 1);
  // The root and the two trunks of the model.
  ASSERT_EQ(xview().trunk_count, 3);
}

platform::LParam point_over(XView& view, int trunk_index) {
  const platform::WindowRect r = platform::window_rect(view.main_window);
  // Tries every fourth pixel, row by row from the top; a target narrower than 4 pixels can be
  // missed.
  for (int y = 2; y < r.height; y += 4)
    for (int x = 2; x < r.width; x += 4) {
      const platform::LParam point = platform::pack_point(x, y);
      // Set back to -1 for each point, so a pick that hits nothing leaves no result of the point
      // before.
      int t = -1, i = -1, f = -1;
      ScenePoint hit{};
      view.PickAt(pick_point_of(point), &t, &i, &f, 1, 0, &hit);
      // Empty space needs only trunk 0, while a box also needs f to be 0 or more.
      if (t == trunk_index && (trunk_index == 0 || f >= 0)) return point;
    }
  ADD_FAILURE() << "no point over trunk " << trunk_index;
  return 0;
}

void TwoBoxes::run(int id) { EXPECT_TRUE(frame().commands().Run(id)) << id; }

}  // namespace shell_test
