#pragma once
// The display dialog's three switches of the view.

class XView;

struct DisplayData {
  int comment_display = 0, work_plane_mesh = 0, jump_when_modified = 0;
};

DisplayData display_data_of(const XView& view);
void apply_display_data(const DisplayData& data, XView& view);
