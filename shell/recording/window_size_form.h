#pragma once
// The window-size, image and stereo dialog's data and its four ways to
// close with OK: each group's own ＯＫ takes that group and says so in the
// change flags, the dialog's OK takes all three.

#include <array>
#include <optional>
#include <string>
#include <string_view>

inline constexpr int kChangedWindowSize = 1, kChangedImage = 2, kChangedStereo = 4;
inline constexpr int kNoStereoChoice = -1;  // no radio button selected

struct WindowSizeData {
  int window_width = 0, window_height = 0;
  std::string image_folder;
  int image_width = 0, image_height = 0;
  int changes = 0;
  int auto_width = 0, auto_height = 0;
  double eye_distance = 0;
  int stereo_mode = 0;
  int bmp = 0, png = 0, transparent = 0, same_name = 0, auto_picture = 0;
};

// The seven size edits 1047..1053 as text, in that order (1049 is the
// folder).
using WindowSizeEdits = std::array<std::string, 7>;
enum WindowSizeEdit { kEditWindowX, kEditWindowY, kEditFolder, kEditImageX, kEditImageY, kEditAutoX, kEditAutoY };

// Lower limits of the window and automatic-picture sizes and of the image
// size; every size keeps to its limit and kSideMax, whether typed or read
// from the settings file, so that no setting costs without bound.
inline constexpr int kWindowSideMin = 16, kImageSideMin = 8, kSideMax = 8192;

// The size raised to minimum when it is minimum or less, at most kSideMax.
int size_in_range(int value, int minimum);
// A size edit's number: text that is no number reads 0 (one past the int
// range saturates); then size_in_range.
int size_from_edit(std::string_view text, int minimum);

WindowSizeEdits edits_of(const WindowSizeData& data);

void take_window_size(WindowSizeData& data, const WindowSizeEdits& edits);
void take_image(WindowSizeData& data, const WindowSizeEdits& edits);
void take_all(WindowSizeData& data, const WindowSizeEdits& edits);

// The eye distance as its edit accepts it: a decimal number with blanks
// around it, or nothing.
std::optional<double> parse_number(std::string_view text);

// The radio button shown for a stereo mode (modes the radio group has no
// button for show none).
int stereo_choice_of(int mode);
// The mode kept after the dialog: no selection keeps the current one.
int stereo_mode_after(int choice, int current);
