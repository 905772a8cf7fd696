/*
 * Copies the capture settings into the dialog's data and back, and holds the parts of the dialog
 * that need no widgets: the path choosers and the number parser. Limits are applied on the way
 * back, in apply_avi_format, so the data may hold longer texts or other frame rates while it is
 * edited.
 */
#include "shell/recording/avi_format_form.h"

#include <algorithm>
#include <charconv>

#include "shell/text_fit.h"
#include "platform/text_codec.h"
#include "shell/file_dialogs.h"
#include "xview/core/xview.h"

namespace {

// Returns a part of the caller's text, not a copy, so that text has to outlive the result.
std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string field_text(std::string_view text) { return std::string(fit_sjis(text, kViewTextSize - 1)); }

}  // namespace

// The names differ between the sides: avi_on is write_movie, series_path is image_path and
// series_type is file_type. A new field has to be added here and in apply_avi_format, or an edit
// to it is lost.
AviFormatData avi_format_from(const CaptureSettings& c) {
  AviFormatData d;
  d.width = c.frame_width;
  d.height = c.frame_height;
  d.avi_path = c.movie_file;
  d.target_content = c.target_content;
  d.target_item = c.target_item;
  d.target_on = c.target_switch;
  d.series_path = c.image_path;
  d.series_on = c.write_images;
  d.avi_on = c.write_movie;
  d.frame_step = c.frame_step;
  d.skip_on = c.skip_frames;
  d.clean = c.clean;
  d.fps = c.fps;
  d.folder_choice = c.folder_choice;
  d.series_type = c.file_type;
  return d;
}

void apply_avi_format(const AviFormatData& d, CaptureSettings& c) {
  c.frame_width = d.width;
  c.frame_height = d.height;
  copy_to_field(c.movie_file, d.avi_path);
  c.target_content = field_text(d.target_content);
  c.target_item = field_text(d.target_item);
  c.target_switch = d.target_on;
  copy_to_field(c.image_path, d.series_path);
  c.write_images = d.series_on;
  c.write_movie = d.avi_on;
  c.frame_step = d.frame_step;
  c.skip_frames = d.skip_on;
  c.clean = d.clean;
  // A typed 60 is recorded as 30 and a 1 as 5; d keeps the typed number.
  c.fps = std::clamp(d.fps, 5, 30);
  c.folder_choice = d.folder_choice;
  c.file_type = d.series_type;
}

namespace {

// A cancelled dialog leaves path untouched; a chosen one is cut to the view's text size at once,
// so the edit shows the shortened text.
bool choose_path(std::string& path, const char* extension, std::string_view filter_utf8) {
  const auto chosen = file_dialogs().save_file({path, extension, platform::utf8_to_cp932(filter_utf8)});
  if (!chosen) return false;
  path = field_text(*chosen);
  return true;
}

}  // namespace

bool choose_movie_path(AviFormatData& d) { return choose_path(d.avi_path, "out.avi", "ＡＶＩ|*.avi;|All(*.*)|*.*||"); }

bool choose_series_path(AviFormatData& d) {
  return choose_path(d.series_path, "xxx.xxx", "連続ＢＭＰ|*.xxx|All(*.*)|*.*||");
}

std::optional<int> parse_whole_number(std::string_view text) {
  text = trimmed(text);
  // from_chars accepts a minus but no plus, so "+12" needs its sign removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test refuses trailing text: "12.5" stops at the point and gives nothing, as does
  // 3000000000, which overflows int.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}
