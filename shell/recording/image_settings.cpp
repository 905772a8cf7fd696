/*
 * Moves the picture and window-size settings between the ini file and two places:
 * ImageFileSettings and the view's automatic-picture fields. Sizes pass through the dialog's
 * limits on reading, while switches are taken as they stand. Writing applies no limits, so the
 * values must be in range before they get here.
 */
#include "shell/recording/image_settings.h"

#include "common/ini/inirw.h"
#include "shell/recording/window_size_form.h"
#include "shell/text_fit.h"
#include "xview/core/xview.h"

namespace {

constexpr const char* kSettei = "settei";

// value starts as the fallback, so that is also the result if GetInt leaves it untouched.
int read_int(Cinirw& ini, const char* key, int fallback) {
  int value = fallback;
  ini.GetInt(key, &value, kSettei, fallback);
  return value;
}

// A size as the dialog would have taken it.
int read_size(Cinirw& ini, const char* key, int fallback, int minimum) {
  return size_in_range(read_int(ini, key, fallback), minimum);
}

void write_int(Cinirw& ini, const char* key, int value) { ini.SetDouble(key, value, kSettei); }

}  // namespace

ImageFileSettings read_image_settings(Cinirw& ini) {
  ImageFileSettings s;
  // With the window minimum of 16, a stored 5 becomes 16 and a stored 20000 becomes 8192.
  s.window_width = read_size(ini, "wx", 640, kWindowSideMin);
  s.window_height = read_size(ini, "wy", 480, kWindowSideMin);
  // Read whole, then cut at a character so the field never ends in half of one.
  std::string folder(4 * kViewTextSize, '\0');
  ini.GetString("bmp_folder", folder.data(), static_cast<int>(folder.size()), kSettei, ".");
  // c_str() ends the text at its first NUL, which drops the unused rest of the zero-filled buffer.
  s.folder = std::string(fit_sjis(folder.c_str(), kViewTextSize - 1));
  s.width = read_size(ini, "bx", 100, kImageSideMin);
  s.height = read_size(ini, "by", 200, kImageSideMin);
  s.make_png = read_int(ini, "make_png_sw", 1);
  s.make_bmp = read_int(ini, "make_bmp_sw", 0);
  s.transparent = read_int(ini, "png_touka", 1);
  s.same_name = read_int(ini, "same_name_sw", 1);
  return s;
}

// Fills the view directly, so a dialog cancelled afterwards does not undo it. These sizes use the
// window minimum, not the smaller image minimum.
void read_auto_picture(Cinirw& ini, XView& v) {
  v.m_image_make_sw = read_int(ini, "m_image_make_sw", 1);
  v.m_image_width = read_size(ini, "m_image_width", 100, kWindowSideMin);
  v.m_image_height = read_size(ini, "m_image_height", 250, kWindowSideMin);
}

void write_window_size(Cinirw& ini, const ImageFileSettings& s) {
  write_int(ini, "wx", s.window_width);
  write_int(ini, "wy", s.window_height);
}

// Leaves "wx" and "wy" alone; write_window_size handles those.
void write_image_settings(Cinirw& ini, const ImageFileSettings& s, const XView& v) {
  ini.SetString("bmp_folder", s.folder.c_str(), kSettei);
  write_int(ini, "bx", s.width);
  write_int(ini, "by", s.height);
  write_int(ini, "make_png_sw", s.make_png);
  write_int(ini, "make_bmp_sw", s.make_bmp);
  write_int(ini, "png_touka", s.transparent);
  write_int(ini, "same_name_sw", s.same_name);
  write_int(ini, "m_image_make_sw", v.m_image_make_sw);
  write_int(ini, "m_image_width", v.m_image_width);
  write_int(ini, "m_image_height", v.m_image_height);
}
