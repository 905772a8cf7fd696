#pragma once
// The light window without its widgets: what its controls show and the
// handlers that carry a change into the view's lighting, redraw and mark
// the model. The window holds no lighting values of its own.

#include <array>
#include <functional>
#include <string>

class XView;

enum LightSlider : int { kAmbient = 0, kDiffuse, kMirror, kDensity, kTime, kDay, kLightSliderCount };

struct LightControls {
  std::array<int, kLightSliderCount> sliders{};
  std::array<std::string, 4> value_texts;  // ambient, diffuse, mirror, density
  int shadow_check = 0, fine_check = 0;
  std::string latitude, longitude, month, day, hour, minute, north;
  int place = 0;
};

class LightForm {
 public:
  static constexpr int kTimeSteps = 960;  // minutes from 4:00 to 20:00
  static constexpr int kDaySteps = 364;

  explicit LightForm(XView& view, std::function<void()> redraw = {});

  LightControls controls;
  int chosen_light = 0;  // 0 the sun, 1 the head light

  XView& view() const { return view_; }

  // Every control from the view; the last known positions follow, so the
  // values shown are never written back.
  void UpdateFromView();
  void SetLightSliders();
  void ChooseLight(int light);

  // A slider's notification with its position; nothing happens unless the
  // position differs from the last one known.
  void SliderMoved(LightSlider slider, int position);
  void ShadowClicked(int check);
  void FineClicked(int check);
  void PlaceChosen(int row);
  // The local date and time from the clock; no redraw.
  void TakeNow();
  // Sun, shadow and light defaults back (the caller asked first).
  void ResetToRecommended();
  void RegisterColour();
  void RecallRegisteredColour();
  // Enter: latitude, longitude, north, day and time from the fields.
  void ApplyFields();

 private:
  void Redraw() const;
  void ShowDateFields();
  void ShowTimeFields();
  void ShowPlaceFields();
  double* ChosenFactors() const;

  XView& view_;
  std::function<void()> redraw_;
  std::array<int, kLightSliderCount> last_{};
};

// Whole hours and rounded minutes of a time of day in hours.
void split_time_of_day(double hours, int* hour, int* minute);
// Position / 100 through single precision, as the light values are kept.
double slider_factor(int position);
