#pragma once
// The recording-format dialog's data: taken from the view's capture
// settings, edited, and given back with the frame rate held to 5..30.

#include <optional>
#include <string>
#include <string_view>

struct CaptureSettings;

struct AviFormatData {
  int width = 0, height = 0;
  std::string avi_path, target_content, target_item;
  int target_on = 0;
  std::string series_path;
  int series_on = 0, avi_on = 0, frame_step = 0, skip_on = 0, clean = 0, fps = 0, folder_choice = 0;
  int series_type = 1;  // 0 BMP, 1 PNG
};

struct AviSizePreset {
  int button, width, height;
};
inline constexpr AviSizePreset kAviSizePresets[] = {{1190, 640, 480}, {1191, 320, 240}, {1195, 160, 120}};

AviFormatData avi_format_from(const CaptureSettings& capture);
// Texts longer than the view's fields are cut at a whole character.
void apply_avi_format(const AviFormatData& data, CaptureSettings& capture);
// The ▼ buttons: a save dialog for the movie path or the series path;
// true when a path was chosen (and taken).
bool choose_movie_path(AviFormatData& data);
bool choose_series_path(AviFormatData& data);

// A whole number as the dialogs' integer edits accept it: optional blanks
// and sign around decimal digits, within the range of int.
std::optional<int> parse_whole_number(std::string_view text);
