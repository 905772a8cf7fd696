/*
 * Keeps the light window's displayed values and the view's settings in step. UpdateFromView copies
 * the view into controls and last_; the handlers go the other way, changing the view and
 * refreshing the fields that depend on it. SliderMoved compares with last_, so a position that
 * merely shows a stored value does not replace it with a rounded one. The text fields work
 * differently: the caller fills them in controls, and ApplyFields takes them together.
 */
#include "panels/lights/light_form.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/files/calendar.h"
#include "common/geometry/small_geometry.h"
#include "common/text/decimal_parse.h"
#include "common/text/number_text.h"
#include "panels/lights/light_places.h"
#include "platform/clock.h"
#include "xview/core/xview.h"

namespace {

std::string factor_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%4.2f", value);
  return text;
}

// Settings read from files may be far outside any slider: they saturate.
int rounded_position(double value) { return double_to_int_saturated(value + 0.5); }

double field_number(const std::string& text) { return text_to_double(text); }
// Empty text or text with no leading number gives 0.
int field_integer(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

}  // namespace

// Position 30 gives about 0.300000012, so the result may differ from the double literal 0.3.
double slider_factor(int position) { return static_cast<double>(static_cast<float>(position / 100.0)); }

void split_time_of_day(double hours, int* hour, int* minute) {
  int h = double_to_int_saturated(hours);
  // Rounded because a stored fraction such as 20/60 may come back slightly under 20 minutes.
  // 9.9999 hours gives 9 and 60, which the carry below turns into 10:00.
  int m = double_to_int_saturated(std::round((hours - h) * 60));
  // 59.5 minutes and more round up into the next hour.
  if (m >= 60 && h < INT_MAX) {
    ++h;
    m -= 60;
  }
  *hour = h;
  *minute = m;
}

LightForm::LightForm(XView& view, std::function<void()> redraw) : view_(view), redraw_(std::move(redraw)) {
  // No slider has position -1, so a first notification is not mistaken for a repeat, even at 0.
  last_.fill(-1);
}

void LightForm::Redraw() const {
  if (redraw_) {
    redraw_();
  } else {
    view_.Redraw(0);
  }
}

double* LightForm::ChosenFactors() const {
  // Points into the view's own array, so a write through it changes the view directly. Indexes are
  // kAmbient to kMirror, 0 to 2.
  return chosen_light == 0 ? view_.lights.sun_factors : view_.lights.head_factors;
}

void LightForm::SetLightSliders() {
  const double* factors = ChosenFactors();
  for (int i = kAmbient; i <= kMirror; ++i) {
    // Sets last_ together with the control, so the position shown counts as already known. A
    // factor of 0.57 kept in single precision is about 56.9999993 after the multiplication and
    // still gives 57.
    controls.sliders[i] = last_[i] = rounded_position(factors[i] * 100);
    controls.value_texts[i] = factor_text(factors[i]);
  }
}

void LightForm::ChooseLight(int light) {
  // Switches which factors the three sliders show and edit. The view is unchanged, so no redraw or
  // modified mark follows.
  chosen_light = light == 0 ? 0 : 1;
  SetLightSliders();
}

void LightForm::ShowDateFields() {
  int month = 1, day = 1;
  day_to_month_day(view_.shadow.day, &month, &day);
  controls.month = std::to_string(month);
  controls.day = std::to_string(day);
}

void LightForm::ShowTimeFields() {
  int hour = 0, minute = 0;
  split_time_of_day(view_.shadow.time_of_day, &hour, &minute);
  controls.hour = std::to_string(hour);
  controls.minute = std::to_string(minute);
}

void LightForm::ShowPlaceFields() {
  controls.latitude = num_text(view_.shadow.latitude, 1);
  controls.longitude = num_text(view_.shadow.longitude, 1);
  controls.place = light_place_row(view_.shadow.latitude, view_.shadow.longitude);
}

void LightForm::UpdateFromView() {
  SetLightSliders();
  const ShadowSettings& s = view_.shadow;
  controls.shadow_check = s.on != 0 ? 1 : 0;
  controls.fine_check = view_.shadow_accuracy != 0 ? 1 : 0;
  controls.sliders[kDensity] = rounded_position(s.translucency * 100);
  controls.value_texts[kDensity] = factor_text(s.translucency);
  // Minutes after 4:00: 12:30 gives (12.5 - 4) * 60 = 510. Times outside the slider's span are not
  // clamped here; 22:00 gives 1080.
  controls.sliders[kTime] = rounded_position((s.time_of_day - 4) * 60);
  controls.sliders[kDay] = s.day;
  ShowDateFields();
  ShowTimeFields();
  ShowPlaceFields();
  controls.north = num_text(s.north, 1);
  // SetLightSliders has already done this for the first three.
  for (int i = kDensity; i < kLightSliderCount; ++i) last_[i] = controls.sliders[i];
}

void LightForm::SliderMoved(LightSlider slider, int position) {
  if (slider < 0 || slider >= kLightSliderCount || position == last_[slider]) return;
  last_[slider] = controls.sliders[slider] = position;
  ShadowSettings& s = view_.shadow;
  switch (slider) {
    case kAmbient:
    case kDiffuse:
    case kMirror: {
      const double factor = slider_factor(position);
      controls.value_texts[slider] = factor_text(factor);
      ChosenFactors()[slider] = factor;
      Redraw();
      break;
    }
    case kDensity:
      s.translucency = position / 100.0;
      controls.value_texts[kDensity] = factor_text(s.translucency);
      // Density shows only in a drawn shadow, so the redraw is skipped while shadows are off. The
      // model is still marked as modified below.
      if (s.on != 0) Redraw();
      break;
    case kTime:
      // The inverse of UpdateFromView: position 510 gives 4 + 8.5 = 12.5 hours.
      s.time_of_day = 4 + position / 60.0;
      ShowTimeFields();
      Redraw();
      break;
    case kDay:
      s.day = position;
      ShowDateFields();
      Redraw();
      break;
    default:
      return;
  }
  view_.SetRootModified();
}

void LightForm::ShadowClicked(int check) {
  // Any value other than 1 counts as off.
  controls.shadow_check = check == 1 ? 1 : 0;
  view_.shadow.on = controls.shadow_check;
  Redraw();
  view_.SetRootModified();
}

void LightForm::FineClicked(int check) {
  controls.fine_check = check == 1 ? 1 : 0;
  view_.shadow_accuracy = controls.fine_check;
  Redraw();
  view_.SetRootModified();
}

void LightForm::PlaceChosen(int row) {
  const auto places = light_places();
  // Row 0 keeps the present coordinates. controls.place is also unchanged, so the window's next
  // Push puts the drop-down back on the row that matches them.
  if (row <= 0 || row >= static_cast<int>(places.size())) return;
  view_.shadow.latitude = places[static_cast<std::size_t>(row)].latitude;
  view_.shadow.longitude = places[static_cast<std::size_t>(row)].longitude;
  ShowPlaceFields();
  Redraw();
  view_.SetRootModified();
}

void LightForm::TakeNow() {
  const platform::LocalTime now = platform::to_local_time(platform::clock().now());
  view_.shadow.day = month_day_to_day(now.month, now.day);
  // Seconds are dropped: 14:45:50 becomes 14.75.
  view_.shadow.time_of_day = now.hour + now.minute / 60.0;
  UpdateFromView();
  view_.SetRootModified();
}

void LightForm::ResetToRecommended() {
  view_.InitShadowDefaults();
  Redraw();
  UpdateFromView();
  view_.SetRootModified();
}

void LightForm::RegisterColour() { view_.m_default_back_color = view_.background_colour; }

void LightForm::RecallRegisteredColour() {
  view_.background_colour = view_.m_default_back_color;
  Redraw();
  UpdateFromView();
  view_.SetRootModified();
}

// Expects controls to hold the texts as typed. They must be read before UpdateFromView, which
// overwrites them.
void LightForm::ApplyFields() {
  ShadowSettings& s = view_.shadow;
  s.latitude = field_number(controls.latitude);
  s.longitude = field_number(controls.longitude);
  s.north = field_number(controls.north);
  s.day = month_day_to_day(field_integer(controls.month), field_integer(controls.day));
  s.time_of_day = field_integer(controls.hour) + field_integer(controls.minute) / 60.0;
  if (s.on != 0) Redraw();
  view_.SetRootModified();
  // Shows the values in normal form: hour 9 and minute 75 are stored as 10.25 and come back as 10
  // and 15.
  UpdateFromView();
}
