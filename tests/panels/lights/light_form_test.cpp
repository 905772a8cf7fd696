// The light window's handlers on a real view: slider arithmetic, change
// detection, places, the date and time fields and the recommended values.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>

#include "panels/lights/light_form.h"
#include "panels/lights/light_places.h"
#include "platform/clock.h"
#include "scene/tree/xtrunk.h"
#include "tests/panels/panel_fixture.h"

namespace {

using namespace std::chrono;

// Runs a LightForm on a real view and counts the redraws it asks for. Shadows are on and the model
// is unmarked at the start, so each test sees only the effects of its own calls.
class LightFormTest : public panels_test::PanelTest {
 protected:
  LightFormTest() : form(view, [this] { ++redraws; }) {
    view.shadow.on = 1;
    // The controls are filled from the view first. The mark is cleared afterwards, so that nothing
    // done in setting up counts as a change.
    form.UpdateFromView();
    view.root->modified = 0;
  }
  bool modified() const { return view.root->modified != 0; }
  // Clears the mark and the redraw count together, so that the next step can be judged alone.
  void unmark() {
    view.root->modified = 0;
    redraws = 0;
  }

  // A clock that stands still makes the "now" button testable. It is declared before the
  // ScopedClock that refers to it, so it is also destroyed after it.
  platform::ManualClock clock{sys_days{2026y / 3 / 14} + 9h + 41min};
  platform::ScopedClock use_clock{clock};
  // Declared before the form, whose callback counts it up, so it is already initialised when the
  // form is constructed.
  int redraws = 0;
  LightForm form;
};

TEST_F(LightFormTest, TimeSliderShowsFourToTwentyHours) {
  struct Case {
    int position;
    const char* hour;
    const char* minute;
    double time;
  };
  // The position counts minutes from 4:00. Position 90 is 4 + 90 / 60 = 5.5, shown as 5 and 30,
  // and the top end 960 is 20:00.
  for (const Case& c : {Case{0, "4", "0", 4.0}, Case{960, "20", "0", 20.0}, Case{90, "5", "30", 5.5},
                        Case{1, "4", "1", 4 + 1 / 60.0}}) {
    unmark();
    form.SliderMoved(kTime, c.position);
    EXPECT_EQ(form.controls.hour, c.hour) << c.position;
    EXPECT_EQ(form.controls.minute, c.minute) << c.position;
    EXPECT_DOUBLE_EQ(view.shadow.time_of_day, c.time) << c.position;
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(modified());
  }
}

TEST_F(LightFormTest, DaySliderShowsMonthAndDay) {
  struct Case {
    int position;
    const char* month;
    const char* day;
  };
  // The position is the day of a 365-day year counted from 0. January and February have 59 days,
  // so 58 is 28 February and 59 is 1 March.
  for (const Case& c : {Case{0, "1", "1"}, Case{364, "12", "31"}, Case{59, "3", "1"}, Case{58, "2", "28"}}) {
    form.SliderMoved(kDay, c.position);
    EXPECT_EQ(form.controls.month, c.month) << c.position;
    EXPECT_EQ(form.controls.day, c.day) << c.position;
    EXPECT_EQ(view.shadow.day, c.position);
  }
}

TEST_F(LightFormTest, ARepaintAtTheSamePositionChangesNothing) {
  view.lights.sun_factors[0] = 0.25;
  view.shadow.time_of_day = 12.5;
  form.UpdateFromView();
  unmark();
  // Every slider reports the position it was just given.
  for (int i = 0; i < kLightSliderCount; ++i) form.SliderMoved(static_cast<LightSlider>(i), form.controls.sliders[i]);
  EXPECT_EQ(redraws, 0);
  EXPECT_FALSE(modified());
  EXPECT_EQ(view.lights.sun_factors[0], 0.25) << "the shown value is never written back";
  // 12:30 lies (12.5 - 4) * 60 = 510 minutes after the slider's start.
  EXPECT_EQ(form.controls.sliders[kTime], 510);
  form.SliderMoved(kTime, 510);
  EXPECT_EQ(view.shadow.time_of_day, 12.5);
}

// Lighting files may hold any finite number: the sliders and fields
// saturate instead of overflowing.
TEST_F(LightFormTest, HugeSettingsSaturateTheSliders) {
  view.lights.sun_factors[0] = 1e300;
  view.lights.head_factors[0] = -1e300;
  view.shadow.time_of_day = 1e300;
  form.UpdateFromView();
  EXPECT_EQ(form.controls.sliders[kTime], INT_MAX);
  int hour = 0, minute = 0;
  split_time_of_day(-1e300, &hour, &minute);
  EXPECT_EQ(hour, INT_MIN);
  // 0.999 of an hour is 59.94 minutes, which rounds to 60 and carries into the next hour, so 13:00
  // is shown and not 12:60.
  split_time_of_day(12.999, &hour, &minute);
  EXPECT_EQ(hour, 13);
  EXPECT_EQ(minute, 0);
}

TEST_F(LightFormTest, LightSlidersPassThroughSinglePrecision) {
  form.SliderMoved(kAmbient, 33);
  // The slider's 33 becomes a float before it is stored as a double, so the result is not the
  // double 0.33. A comparison with the plain literal would fail.
  EXPECT_EQ(view.lights.sun_factors[0], static_cast<double>(0.33f));
  EXPECT_NE(view.lights.sun_factors[0], 0.33);
  EXPECT_EQ(form.controls.value_texts[kAmbient], "0.33");
  EXPECT_TRUE(modified());
  EXPECT_EQ(redraws, 1);

  // The sliders are shared by the two lights. Choosing light 1 makes them show and change the head
  // light's factors.
  form.ChooseLight(1);
  // Adding 0.5 before the cast rounds to the nearest position instead of cutting off.
  EXPECT_EQ(form.controls.sliders[kAmbient], static_cast<int>(view.lights.head_factors[0] * 100 + 0.5));
  form.SliderMoved(kMirror, 100);
  EXPECT_EQ(view.lights.head_factors[2], 1.0);
  EXPECT_EQ(form.controls.value_texts[kMirror], "1.00");
  EXPECT_EQ(view.lights.sun_factors[2], 0.0) << "the sun is left alone";
}

TEST_F(LightFormTest, DensityRedrawsOnlyWithShadowsShown) {
  view.shadow.on = 0;
  unmark();
  // The setting is stored and the model marked even with shadows off. Only the redraw is left out,
  // as nothing on screen depends on the density then.
  form.SliderMoved(kDensity, 40);
  EXPECT_DOUBLE_EQ(view.shadow.translucency, 0.4);
  EXPECT_EQ(redraws, 0);
  EXPECT_TRUE(modified());
  view.shadow.on = 1;
  form.SliderMoved(kDensity, 41);
  EXPECT_EQ(redraws, 1);
}

TEST_F(LightFormTest, PlacesSetAndRecogniseLatitudeAndLongitude) {
  ASSERT_EQ(light_places().size(), 19u);
  // No place has this pair, so the list falls back to entry 0. Choosing that entry must not change
  // the coordinates.
  view.shadow.latitude = 1;
  view.shadow.longitude = 2;
  form.UpdateFromView();
  EXPECT_EQ(form.controls.place, 0);
  unmark();
  form.PlaceChosen(0);
  EXPECT_EQ(view.shadow.latitude, 1.0);
  EXPECT_EQ(view.shadow.longitude, 2.0);
  EXPECT_FALSE(modified());

  form.PlaceChosen(4);
  EXPECT_EQ(light_places()[4].name, "東京都");
  EXPECT_EQ(view.shadow.latitude, 35.6894);
  EXPECT_EQ(view.shadow.longitude, 139.6917);
  EXPECT_EQ(form.controls.latitude, "35.6894");
  EXPECT_EQ(form.controls.longitude, "139.6917");
  EXPECT_EQ(form.controls.place, 4);
  EXPECT_TRUE(modified());

  // Typed numbers: the place shows at the next refresh only on an exact pair.
  form.controls.latitude = "35.6894";
  form.controls.longitude = "139.6917";
  form.ApplyFields();
  // An index that no entry has is put in first, so the 4 has to come from the refresh.
  form.controls.place = -1;
  form.UpdateFromView();
  EXPECT_EQ(form.controls.place, 4);
  // A difference in the last decimal is enough for the place not to be recognised.
  form.controls.longitude = "139.6918";
  form.ApplyFields();
  form.UpdateFromView();
  EXPECT_EQ(form.controls.place, 0);
}

TEST_F(LightFormTest, EnterReadsTheFieldsClampingTheDate) {
  form.controls.month = "12";
  // December has 31 days, so day 40 is taken as 31 December, which is day 364 counted from 0.
  form.controls.day = "40";
  form.controls.hour = "7";
  form.controls.minute = "15";
  form.controls.north = "30.5";
  form.controls.latitude = "abc";
  view.shadow.on = 0;
  unmark();
  form.ApplyFields();
  EXPECT_EQ(view.shadow.day, 364);
  EXPECT_DOUBLE_EQ(view.shadow.time_of_day, 7.25);
  EXPECT_EQ(view.shadow.north, 30.5);
  EXPECT_EQ(view.shadow.latitude, 0.0) << "a field without a number counts as 0";
  EXPECT_EQ(redraws, 0) << "no redraw with shadows off";
  EXPECT_TRUE(modified());
  // The slider follows the typed time: (7.25 - 4) * 60 = 195.
  EXPECT_EQ(form.controls.sliders[kTime], 195);
  EXPECT_EQ(form.controls.month, "12");
}

TEST_F(LightFormTest, NowTakesTheClockWithoutRedrawing) {
  unmark();
  form.TakeNow();
  // The expected fields come from the same clock through the same local conversion, so the test
  // holds in any time zone.
  const platform::LocalTime now = platform::to_local_time(clock.now());
  EXPECT_EQ(form.controls.month, std::to_string(now.month));
  EXPECT_EQ(form.controls.day, std::to_string(now.day));
  EXPECT_EQ(form.controls.hour, std::to_string(now.hour));
  EXPECT_EQ(form.controls.minute, std::to_string(now.minute));
  EXPECT_DOUBLE_EQ(view.shadow.time_of_day, now.hour + now.minute / 60.0);
  EXPECT_EQ(form.controls.sliders[kDay], view.shadow.day);
  // This is the slider's rounding again. A local time of 9:41, for example, gives position 341.
  EXPECT_EQ(form.controls.sliders[kTime], static_cast<int>((view.shadow.time_of_day - 4) * 60 + 0.5));
  EXPECT_EQ(redraws, 0);
  EXPECT_TRUE(modified());
}

TEST_F(LightFormTest, RecommendedValuesComeBack) {
  // The sliders and north are moved off their recommended values first, so that the reset has
  // something to undo.
  form.SliderMoved(kAmbient, 90);
  form.SliderMoved(kDiffuse, 10);
  view.shadow.north = 45;
  form.ResetToRecommended();
  // The sliders show the sun's factors 0.2, 0.7 and 0.0 as percentages. The head light is reset
  // too, and its values appear once it is chosen.
  EXPECT_EQ((std::array{form.controls.sliders[kAmbient], form.controls.sliders[kDiffuse],
                        form.controls.sliders[kMirror]}),
            (std::array{20, 70, 0}));
  form.ChooseLight(1);
  EXPECT_EQ((std::array{form.controls.sliders[kAmbient], form.controls.sliders[kDiffuse],
                        form.controls.sliders[kMirror]}),
            (std::array{0, 70, 100}));
  EXPECT_EQ(form.controls.place, 4);
  EXPECT_EQ(form.controls.north, "0");
}

TEST_F(LightFormTest, RegisteredColourComesBack) {
  view.background_colour = 0x102030;
  form.RegisterColour();
  EXPECT_FALSE(modified()) << "registering changes no model setting";
  // The current colour is cleared, so the recall has to take it from what was registered.
  view.background_colour = 0;
  form.RecallRegisteredColour();
  EXPECT_EQ(view.background_colour, 0x102030);
  EXPECT_TRUE(modified());
}

TEST(LightTime, MinutesRoundIntoTheNextHour) {
  int hour = 0, minute = 0;
  // 0.9999 of an hour is 59.994 minutes, which rounds to 60 and so gives 5:00.
  split_time_of_day(4.9999, &hour, &minute);
  EXPECT_EQ(hour, 5);
  EXPECT_EQ(minute, 0);
}

}  // namespace
