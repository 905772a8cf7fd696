#pragma once
// The picture keys of the settings file that only the image command and
// the window-size dialog use: read by each use, written by the dialog.

#include <string>

class Cinirw;
class XView;

struct ImageFileSettings {
  int window_width = 640, window_height = 480;  // "wx", "wy"
  std::string folder = ".";                      // relative to the model's folder
  int width = 100, height = 200;
  int make_png = 1, make_bmp = 0, transparent = 1, same_name = 1;
};

// Sizes keep to the dialog's limits (window_size_form.h).
ImageFileSettings read_image_settings(Cinirw& ini);
// The view's automatic-picture fields, straight from the file (sizes kept
// to the dialog's limits).
void read_auto_picture(Cinirw& ini, XView& view);
void write_window_size(Cinirw& ini, const ImageFileSettings& settings);
// The image keys and the view's automatic-picture fields.
void write_image_settings(Cinirw& ini, const ImageFileSettings& settings, const XView& view);
