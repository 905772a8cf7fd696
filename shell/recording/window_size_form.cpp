/*
 * Turns the dialog's texts into numbers and back, and decides which part of the data an OK takes.
 * The take functions assign changes anew, so the flags describe only the last close. Sizes are
 * forced into range without complaint, while parse_number can refuse its text.
 */
#include "shell/recording/window_size_form.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/text/decimal_parse.h"
#include "shell/text_fit.h"

namespace {

constexpr std::size_t kFolderField = 1023;

}  // namespace

// With a minimum of 16, 10 gives 16, 500 stays 500 and 9000 gives 8192.
int size_in_range(int value, int minimum) { return value <= minimum ? minimum : std::min(value, kSideMax); }

int size_from_edit(std::string_view text, int minimum) { return size_in_range(text_to_int(text), minimum); }

WindowSizeEdits edits_of(const WindowSizeData& d) {
  const auto n = [](int value) { return std::to_string(value); };
  // The order must match WindowSizeEdit, which indexes these texts.
  return {n(d.window_width), n(d.window_height), d.image_folder, n(d.image_width),
          n(d.image_height), n(d.auto_width),    n(d.auto_height)};
}

void take_window_size(WindowSizeData& d, const WindowSizeEdits& e) {
  d.window_width = size_from_edit(e[kEditWindowX], kWindowSideMin);
  d.window_height = size_from_edit(e[kEditWindowY], kWindowSideMin);
  d.changes = kChangedWindowSize;
}

void take_image(WindowSizeData& d, const WindowSizeEdits& e) {
  d.image_width = size_from_edit(e[kEditImageX], kImageSideMin);
  d.image_height = size_from_edit(e[kEditImageY], kImageSideMin);
  d.image_folder = std::string(fit_sjis(e[kEditFolder], kFolderField));
  d.auto_width = size_from_edit(e[kEditAutoX], kWindowSideMin);
  d.auto_height = size_from_edit(e[kEditAutoY], kWindowSideMin);
  d.changes = kChangedImage;
}

void take_all(WindowSizeData& d, const WindowSizeEdits& e) {
  take_window_size(d, e);
  take_image(d, e);
  // Comes last because both calls above overwrite changes; the result is 1 | 2 | 4 = 7.
  d.changes = kChangedWindowSize | kChangedImage | kChangedStereo;
}

// Refuses blank text, trailing characters as in "65mm", and the infinities and NaN that strtod
// accepts. The copy supplies the terminating NUL that strtod needs and a string_view may lack.
std::optional<double> parse_number(std::string_view text) {
  const std::string copy(text);
  const char* begin = copy.c_str();
  while (*begin == ' ' || *begin == '\t') ++begin;
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  if (end == begin || !std::isfinite(value)) return std::nullopt;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0') return std::nullopt;
  return value;
}

int stereo_choice_of(int mode) { return mode >= 0 && mode <= 2 ? mode : kNoStereoChoice; }

// With current 1, a choice of -1 keeps 1 and a choice of 2 gives 2.
int stereo_mode_after(int choice, int current) { return choice >= 0 && choice <= 2 ? choice : current; }
