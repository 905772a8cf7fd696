#pragma once
// Where the pose window's controls stand for a client size: the upper part
// takes the top half below the tabs, the lower part the rest. Controls keep
// the left edges and sizes the window was built with.

#include "panels/layout_box.h"

namespace pose {

using panels::Box;

// The controls as built; the rest of each box is ignored.
struct PoseTemplate {
  Box group;              // height of the group boxes
  Box name_edit;          // left and height
  Box row_list;           // left
  Box play_stage, refresh;  // left and size
  Box stage_button;       // left and size of the five stage buttons
  Box stage_list;         // left
  Box font_size;          // top and size
};

struct PoseLayout {
  int mid = 0;
  Box upper_group, lower_group, name_edit, row_list, play_stage, refresh, stage_list, font_size;
  Box stage_buttons[5];  // new, rewrite, rewrite and add, delete, rename
};

// Valid only for a client of at least 1 x 1 (the caller keeps the old
// places otherwise).
PoseLayout layout_pose(int cx, int cy, const PoseTemplate& built);

}  // namespace pose
