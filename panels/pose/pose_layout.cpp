/*
 * Computes the pose window's boxes for a client size, halving the height below the tabs and
 * stretching lists and name edit to the right edge.
 */
#include "panels/pose/pose_layout.h"

namespace pose {

PoseLayout layout_pose(int cx, int cy, const PoseTemplate& built) {
  PoseLayout l;
  constexpr int kTabs = 24, kGap = 5, kPitch = 28;
  // A height of 424 leaves 400 below the tabs, so mid is 224.
  l.mid = (cy - kTabs) / 2 + kTabs;
  l.upper_group = {0, kTabs, cx, built.group.height};
  l.lower_group = {0, l.mid, cx, built.group.height};
  const int w = cx - built.name_edit.x - kGap;
  l.name_edit = {built.name_edit.x, l.mid - kGap - built.name_edit.height, w, built.name_edit.height};
  const int list_top = kTabs + 40;
  // Fills what is left above the name edit: with mid 224 and an edit 20 high, the edit starts at
  // 199 and the list is 130 high.
  l.row_list = {built.row_list.x, list_top, w, l.name_edit.y - kGap - list_top};
  l.play_stage = {built.play_stage.x, l.mid + 18, built.play_stage.width, built.play_stage.height};
  l.refresh = {built.refresh.x, l.mid + 18, built.refresh.width, built.refresh.height};
  for (int i = 0; i < 5; ++i)
    l.stage_buttons[i] = {built.stage_button.x, l.mid + 40 + kPitch * i, built.stage_button.width,
                          built.stage_button.height};
  l.stage_list = {built.stage_list.x, l.mid + 40, w, cy - kGap - (l.mid + 40)};
  l.font_size = {cx - 1 - built.font_size.width, built.font_size.y, built.font_size.width, built.font_size.height};
  return l;
}

}  // namespace pose
