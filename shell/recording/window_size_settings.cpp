/*
 * Carries the picture and window-size settings between the stored image settings, the live view
 * and the plain data a dialog edits. One function gathers that data from the first two; the other
 * takes it back, touching just the groups whose bits are set in the change flags.
 */
#include "shell/recording/window_size_settings.h"

#include "common/ini/inirw.h"
#include "shell/recording/image_settings.h"
#include "shell/recording/window_size_form.h"
#include "xview/core/xview.h"

WindowSizeData window_size_data(const ImageFileSettings& s, const XView& v) {
  WindowSizeData d;
  d.window_width = s.window_width;
  d.window_height = s.window_height;
  d.image_folder = s.folder;
  d.image_width = s.width;
  d.image_height = s.height;
  d.bmp = s.make_bmp;
  d.png = s.make_png;
  d.transparent = s.transparent;
  d.same_name = s.same_name;
  d.auto_picture = v.m_image_make_sw;
  d.auto_width = v.m_image_width;
  d.auto_height = v.m_image_height;
  d.eye_distance = v.m_sub_base_kyori;
  d.stereo_mode = stereo_choice_of(v.stereo_mode);
  return d;
}

bool apply_window_size(const WindowSizeData& d, Cinirw& ini, XView& v) {
  // Starting from the stored settings means that a group without its flag keeps its file values
  // when another group is written.
  ImageFileSettings s = read_image_settings(ini);
  if ((d.changes & kChangedWindowSize) != 0) {
    s.window_width = d.window_width;
    s.window_height = d.window_height;
    write_window_size(ini, s);
  }
  if ((d.changes & kChangedImage) != 0) {
    s.folder = d.image_folder;
    s.width = d.image_width;
    s.height = d.image_height;
    s.make_png = d.png;
    s.make_bmp = d.bmp;
    s.transparent = d.transparent;
    s.same_name = d.same_name;
    // The automatic picture values live in the view, so they are set before the view is handed to
    // the write.
    v.m_image_make_sw = d.auto_picture;
    v.m_image_width = d.auto_width;
    v.m_image_height = d.auto_height;
    write_image_settings(ini, s, v);
  }
  if ((d.changes & kChangedStereo) != 0) {
    const int mode = stereo_mode_after(d.stereo_mode, v.stereo_mode);
    // The same mode and eye distance as before cost no new layout or redraw, even with the flag
    // set.
    if (mode != v.stereo_mode || d.eye_distance != v.m_sub_base_kyori) {
      v.stereo_mode = mode;
      v.m_sub_base_kyori = d.eye_distance;
      v.LayoutWindows(0, v.layout.laid_out_width, v.layout.laid_out_height);
      v.Redraw(0);
    }
  }
  return (d.changes & kChangedWindowSize) != 0;
}
