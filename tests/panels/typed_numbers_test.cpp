// Numbers typed into the tool windows that are not finite read as a field
// without a number: the settings and the recorded commands stay finite.
#include <gtest/gtest.h>

#include <string>

#include "panels/excom/excom_form.h"
#include "panels/lights/light_form.h"
#include "tests/panels/panel_fixture.h"
#include "xview/core/xview.h"

namespace {

constexpr const char* kNotFinite[] = {"nan", "inf", "-nan", "1e309"};

using TypedNumbers = panels_test::PanelTest;

TEST_F(TypedNumbers, LightFieldsReadThemAsZero) {
  LightForm form(view);
  for (const char* text : kNotFinite) {
    form.controls.latitude = text;
    form.controls.longitude = text;
    form.controls.north = text;
    form.ApplyFields();
    EXPECT_EQ(view.shadow.latitude, 0.0) << text;
    EXPECT_EQ(view.shadow.longitude, 0.0) << text;
    EXPECT_EQ(view.shadow.north, 0.0) << text;
  }
}

TEST_F(TypedNumbers, RecordedViewpointTakesThemAsNoTime) {
  ExcomForm form{view};
  view.SetCamera({10, -20, 5}, {0, 0, 2}, 35, 0);
  for (const char* text : kNotFinite) {
    view.ClearExcomSets();
    form.controls.eye_time = text;
    const int index = form.RecordViewpoint();
    ASSERT_GE(index, 0);
    EXPECT_EQ(view.excom_sets[static_cast<std::size_t>(index)].lines.at(0), "chcpos\t10\t-20\t5\t0\t0\t2\t0\t35\t;")
        << text;
  }
}

}  // namespace
