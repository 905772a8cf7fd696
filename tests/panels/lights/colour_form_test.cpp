// The background colour dialog's arithmetic, and its colours reaching the
// view through the view's own message.
#include <gtest/gtest.h>

#include "panels/lights/colour_form.h"
#include "platform/window/window.h"
#include "scene/tree/xtrunk.h"
#include "tests/panels/panel_fixture.h"

namespace {

// Joins a form to a real view: each colour the form reports goes as a message to the view's main
// window, so the tests can read the result from background_colour.
class ColourFormTest : public panels_test::PanelTest {
 protected:
  ColourFormTest()
      : form([this](int colour) {
          platform::send_message(view.main_window, JCOM_SET_BACK_COLOR, 0, static_cast<platform::LParam>(colour));
        }) {}
  ColourForm form;
};

TEST_F(ColourFormTest, OpensOnTheColourWithGreenUpsideDown) {
  // The packed colour splits into 96, 64 and 32. The green slider runs the other way, so 64 stands
  // at 255 - 64 = 191.
  form.SetColour(96 + 64 * 256 + 32 * 65536);
  EXPECT_EQ(form.red, 96);
  EXPECT_EQ(form.green, 64);
  EXPECT_EQ(form.blue, 32);
  EXPECT_EQ(form.RedPosition(), 96);
  EXPECT_EQ(form.GreenPosition(), 191);
  EXPECT_EQ(form.BluePosition(), 32);
  form.GreenMoved(0);
  EXPECT_EQ(form.green, 255) << "the top end is full green";
}

TEST_F(ColourFormTest, SpinClampsEachComponentOnItsOwn) {
  form.SetColour(250 + 100 * 256 + 5 * 65536);
  // One step of -1 adds 10 to each component, and 250 stops at 255. The step of 2 then takes 20
  // from each, so 15 stops at 0.
  form.Spin(-1);
  EXPECT_EQ(form.red, 255);
  EXPECT_EQ(form.green, 110);
  EXPECT_EQ(form.blue, 15);
  form.Spin(2);
  EXPECT_EQ(form.red, 235);
  EXPECT_EQ(form.green, 90);
  EXPECT_EQ(form.blue, 0);
  EXPECT_EQ(view.background_colour, 235 + 90 * 256);
}

TEST_F(ColourFormTest, CancelRestoresExactlyAndLeavesTheModelAlone) {
  const int start = 0x123456;
  view.background_colour = start;
  // The default colour differs from the start colour, so the test can tell which of the two Cancel
  // restores.
  view.m_default_back_color = 0x654321;
  view.root->modified = 0;
  form.SetColour(start);
  form.RedMoved(1);
  form.BlueMoved(200);
  EXPECT_EQ(view.background_colour, 1 + 0x34 * 256 + 200 * 65536) << "each change reaches the view at once";
  form.Cancel();
  EXPECT_EQ(view.background_colour, start);
  EXPECT_EQ(view.m_default_back_color, 0x654321);
  EXPECT_EQ(view.root->modified, 0);
}

}  // namespace
