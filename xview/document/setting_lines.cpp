// The "set" lines of a model: the background, lights, sun shadows and the
// start eye point, read and written.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "common/files/calendar.h"
#include "common/geometry/small_geometry.h"
#include "common/text/heap_string.h"
#include "common/text/number_text.h"
#include "common/text/tokenizer.h"
#include "platform/clock.h"
#include "xview/core/xview.h"

namespace {

const TokSeps& FieldSeps() {
  static const TokSeps seps("\t", ",");
  return seps;
}

// Reads the next number when the field is there and finite; the current
// value stays otherwise.
struct ValueReader {
  const char* text;
  int pos;
  bool Next(double* value) {
    int len = 0;
    if (pos < 0) return false;
    return tok_next_finite(text, &pos, &len, FieldSeps(), value);
  }
  double NextOr(double fallback) {
    double value = fallback;
    Next(&value);
    return value;
  }
};

// Beyond the 64-bit range a value has no low byte: it counts as the nearer
// end of the colour range.
int LowByte(double value) {
  const double rounded = value + 0.5;
  if (rounded < -0x1p63) return 0;
  if (rounded >= 0x1p63) return 255;
  return static_cast<int>(static_cast<long long>(rounded) & 0xFF);
}

// Months wrap round the year, as the calendar takes them; a finite value
// of any size keeps its place in the cycle.
int MonthOf(double value) {
  double month = std::fmod(std::trunc(value) - 1, 12.0);
  if (month < 0) month += 12;
  return static_cast<int>(month) + 1;
}

// Rounded minutes reach 60 in the last half minute of an hour; written so,
// they would read back as the next hour and write differently. The minute
// goes into the hour, except that 23 stays on its day as 23:59.
void ShadowClockTime(double time_of_day, int* hour, int* minute) {
  deg_to_deg_min(time_of_day, hour, minute);
  if (*minute != 60) return;
  if (*hour == 23) {
    *minute = 59;
  } else if (*hour < INT_MAX) {
    ++*hour;
    *minute = 0;
  }
}

// A day outside this range gives the same day of the year as its end.
constexpr int kDayReach = 400;

// True when the field, as the last of a set line, reads back as the text.
bool ReadsBackAs(const std::string& field, const std::string& text) {
  if (field.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) return false;
  int pos = 0, len = 0;
  const int next = tok_next_span(field.c_str(), &pos, &len, FieldSeps());
  return next < 0 && field.compare(static_cast<std::size_t>(pos), static_cast<std::size_t>(len), text) == 0;
}

// The text as a set line's field: bare, or in double quotes when it holds
// a TAB or ",". Nothing for a text no field reads back as: a line end,
// blanks or quotes at its ends, separators both inside and outside its
// own quotes.
std::optional<std::string> TextField(const std::string& text) {
  for (const std::string& field : {text, "\"" + text + "\""})
    if (ReadsBackAs(field, text)) return field;
  return std::nullopt;
}

}  // namespace

int XView::ReadSettingLine(const char* text) {
  if (text == nullptr) return 0;
  char key[64] = {};
  int pos = 0, len = 0;
  const int next = tok_next(text, &pos, &len, FieldSeps());
  if (len <= 0 || len >= static_cast<int>(sizeof key)) return 0;
  std::memcpy(key, text + pos, static_cast<std::size_t>(len));
  ValueReader values{text, next};
  auto is = [&](const char* word) { return str_compare_nocase(key, word) == 0; };

  if (is("haikei") || is("bgcolor")) {
    const int red = LowByte(values.NextOr(0)), green = LowByte(values.NextOr(0)), blue = LowByte(values.NextOr(0));
    background_colour = red + green * 256 + blue * 65536;
  } else if (is("sun amb") || is("sun dif") || is("sun spe")) {
    values.Next(&lights.sun_factors[is("sun amb") ? 0 : is("sun dif") ? 1 : 2]);
  } else if (is("head amb") || is("head dif") || is("head spe")) {
    values.Next(&lights.head_factors[is("head amb") ? 0 : is("head dif") ? 1 : 2]);
  } else if (is("eye point")) {
    file_eye = {values.NextOr(0), values.NextOr(0), values.NextOr(0)};
    file_look_at = {values.NextOr(0), values.NextOr(0), values.NextOr(0)};
    if (projection != nullptr) file_lens = projection->lens;
    values.Next(&file_lens);
    eye_from_file = 1;
  } else if (is("mesh world")) {
    world_mesh = values.NextOr(1) != 0 ? 1 : 0;
  } else if (is("menu_screen_height")) {
    values.Next(&menu_screen_height);
  } else if (is("shadow_disp_sw")) {
    shadow.on = double_to_int_saturated(values.NextOr(shadow.on));
  } else if (is("shadow_seisai")) {
    shadow_accuracy = double_to_int_saturated(values.NextOr(shadow_accuracy));
  } else if (is("shadow_trans")) {
    values.Next(&shadow.translucency);
  } else if (is("shadow_hokui")) {
    values.Next(&shadow.latitude);
    values.Next(&shadow.longitude);
  } else if (is("shadow_month")) {
    const platform::LocalTime now = platform::to_local_time(platform::clock().now());
    const int month = MonthOf(values.NextOr(now.month));
    const int day = std::clamp(double_to_int_saturated(values.NextOr(now.day)), -kDayReach, kDayReach);
    const double hour = values.NextOr(now.hour);
    const double minute = values.NextOr(now.minute);
    shadow.day = month_day_to_day(month, day);
    shadow.time_of_day = hour + minute / 60.0;
  } else if (is("north_angle")) {
    values.Next(&shadow.north);
  } else if (is("last_light_path")) {
    // Taken whole, however long: a path cut short names another folder.
    if (next >= 0) {
      int p = next, l = 0;
      tok_next_span(text, &p, &l, FieldSeps());
      lights.last_light_path.assign(text + p, static_cast<std::size_t>(l));
    }
  }
  return 0;
}

void XView::WriteSettingLines(std::string* text, const char* separator) {
  if (text == nullptr) return;
  const std::string sep = separator != nullptr ? separator : "\t";
  char buffer[256];
  auto line = [&](const char* key, const std::string& values) {
    text->append("set").append(sep).append(key).append(values).append("\r\n");
  };
  auto fixed = [&](const char* format, double value) {
    std::snprintf(buffer, sizeof buffer, format, value);
    return sep + buffer;
  };
  auto integer = [&](int value) { return sep + std::to_string(value); };
  line("haikei", integer(background_colour & 0xFF) + integer((background_colour >> 8) & 0xFF) +
                     integer((background_colour >> 16) & 0xFF));
  const char* sun_keys[] = {"sun amb", "sun dif", "sun spe"};
  for (int i = 0; i < 3; ++i) line(sun_keys[i], fixed("%5.3f", lights.sun_factors[i]));
  const char* head_keys[] = {"head amb", "head dif", "head spe"};
  for (int i = 0; i < 3; ++i) line(head_keys[i], fixed("%5.3f", lights.head_factors[i]));
  if (projection != nullptr) {
    std::string eye;
    const double numbers[] = {projection->eye.x,     projection->eye.y,     projection->eye.z, projection->look_at.x,
                              projection->look_at.y, projection->look_at.z, projection->lens};
    for (double number : numbers) eye += sep + num_to_text_snapped(number, buffer);
    line("eye point", eye);
  }
  line("mesh world", integer(world_mesh));
  line("menu_screen_height", fixed("%7.1f", menu_screen_height));
  line("shadow_disp_sw", integer(shadow.on));
  line("shadow_seisai", integer(shadow_accuracy));
  line("shadow_trans", fixed("%4.2f", shadow.translucency));
  line("shadow_hokui", fixed("%9.4f", shadow.latitude) + fixed("%9.4f", shadow.longitude));
  int month = 1, day = 1, hour = 0, minute = 0;
  day_to_month_day(shadow.day, &month, &day);
  ShadowClockTime(shadow.time_of_day, &hour, &minute);
  line("shadow_month", integer(month) + integer(day) + integer(hour) + integer(minute));
  line("north_angle", fixed("%9.4f", shadow.north));
  // A path no field can hold is left out rather than read back as another.
  if (const std::optional<std::string> path = TextField(lights.last_light_path)) line("last_light_path", sep + *path);
}
