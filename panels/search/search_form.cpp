// The search window's steps on its values and controls.
#include "panels/search/search_form.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "shell/text_fit.h"
#include "panels/values/trunk_values.h"
#include "platform/prompts.h"
#include "xview/core/xview.h"

namespace {

// 数値を入力してください。
constexpr char kNotANumber[] =
    "\x90\x94\x92\x6c\x82\xf0\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81\x42";
// 検索
constexpr char kCaption[] = "\x8c\x9f\x8d\xf5";

// Fifteen significant digits show 0.1 as "0.1" and 2.0 as "2"; a value needing more digits comes
// back rounded when the text is read again.
std::string number_text(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

// A whole number text, blanks around it allowed; nothing else.
bool parse_number(const std::string& text, double* value) {
  const char* start = text.c_str();
  char* end = nullptr;
  errno = 0;
  const double parsed = std::strtod(start, &end);
  // Refuses text with no number at its start, such as "" or "abc", a value out of range, and the
  // "inf" and "nan" that strtod itself accepts.
  if (end == start || errno == ERANGE || !std::isfinite(parsed)) return false;
  while (*end == ' ' || *end == '\t') ++end;
  // Anything left after the blanks refuses the text: "1.5 " passes, "1.5x" does not. The output is
  // untouched on refusal.
  if (*end != '\0') return false;
  *value = parsed;
  return true;
}

}  // namespace

SearchForm::SearchForm(XView& view, KeyList keys) : view_(view), keys_(std::move(keys)) { WriteControls(); }

bool SearchForm::ReadControls(bool tell) {
  const int k = controls.key_selection;
  // With nothing selected, or an index beyond the list, the key becomes empty.
  key = k >= 0 && static_cast<std::size_t>(k) < controls.keys.size() ? controls.keys[static_cast<std::size_t>(k)]
                                                                      : std::string();
  value = controls.value_text;
  size_switch = controls.size_switch;
  // Parsed aside first, so that one bad box cannot leave the three values half updated.
  double numbers[3] = {};
  if (!parse_number(controls.pan_time, &numbers[0]) || !parse_number(controls.width, &numbers[1]) ||
      !parse_number(controls.height, &numbers[2])) {
    if (tell) platform::message_box(kNotANumber, kCaption, platform::kMbOk | platform::kMbIconWarning);
    return false;
  }
  pan_time = numbers[0];
  width = numbers[1];
  height = numbers[2];
  return true;
}

void SearchForm::WriteControls() {
  int k = -1;
  for (std::size_t i = 0; i < controls.keys.size() && k < 0; ++i)
    if (controls.keys[i] == key) k = static_cast<int>(i);
  // A key that is not in the list leaves the selection as it was; with duplicates the first one is
  // selected.
  if (k >= 0) controls.key_selection = k;
  controls.value_text = value;
  controls.pan_time = number_text(pan_time);
  controls.width = number_text(width);
  controls.height = number_text(height);
  controls.size_switch = size_switch;
}

void SearchForm::ReloadKeys() {
  controls.keys = keys_ ? keys_() : std::vector<std::string>{};
  controls.key_selection = controls.keys.size() > 2 ? 2 : -1;
  ReloadValues();
}

void SearchForm::ReloadValues() {
  // Needed before the lookup, because key still names the earlier selection. The answer is
  // ignored: a bad number must not stop the value list from following the key.
  ReadControls(false);
  controls.values = visible_trunk_values(view_, key);
  controls.value_text.clear();
}

void SearchForm::StoreSearch(bool tell) {
  const bool numbers = ReadControls(tell);
  view_.search_value = fit_sjis(value, kMaxSearchText);
  view_.search_name = fit_sjis(key, kMaxSearchText);
  // The three numbers are accepted together, so a width of "abc" also keeps a good pan time from
  // reaching the view.
  if (numbers) view_.m_eye_maxmsec = pan_time;
}

void SearchForm::StoreImageSize(bool tell) {
  if (!ReadControls(tell)) return;
  view_.m_check_dsize_sw = size_switch;
  view_.m_edit_dsize_w = width;
  view_.m_edit_dsize_h = height;
}

void SearchForm::TakePanTimeFromView() { pan_time = view_.m_eye_maxmsec; }

// Changes the values alone; the caller runs WriteControls to bring them into the control texts.
void SearchForm::TakeImageSizeFromView() {
  size_switch = view_.m_check_dsize_sw;
  width = view_.m_edit_dsize_w;
  height = view_.m_edit_dsize_h;
}
