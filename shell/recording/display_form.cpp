/*
 * Copies the display switches between the view and the dialog's plain data, unchanged in both
 * directions.
 */
#include "shell/recording/display_form.h"

#include "xview/core/xview.h"

DisplayData display_data_of(const XView& v) { return {v.m_comment_disp_sw, v.work_plane_mesh, v.m_jump_free}; }

void apply_display_data(const DisplayData& d, XView& v) {
  v.m_comment_disp_sw = d.comment_display;
  v.work_plane_mesh = d.work_plane_mesh;
  v.m_jump_free = d.jump_when_modified;
}
