// Colours that commands give trunks in the picture: a site-work state's
// colour and an interference check's marks outlive the colours each redraw
// hands down.
#include <QImage>

#include "scene/tree/xtrunk.h"
#include "shell/command_ids.h"
#include "shell/main_view.h"
#include "tests/shell/two_boxes.h"
#include "xview/core/xview.h"
#include "xview/interference/interference_marks.h"

namespace {

bool greenish(QRgb p) { return qGreen(p) > 80 && qGreen(p) > 2 * qRed(p) && qGreen(p) > 2 * qBlue(p); }
bool yellowish(QRgb p) { return qRed(p) > 80 && qGreen(p) > 80 && qRed(p) > 2 * qBlue(p) && qGreen(p) > 2 * qBlue(p); }

class SiteStateColours : public shell_test::TwoBoxes {
 protected:
  QRgb pixel_over(int trunk) {
    const platform::LParam point = point_over(trunk);
    return picture().pixel(platform::point_x(point), platform::point_y(point));
  }
};

TEST_F(SiteStateColours, AStateColourShowsAfterTheCommandAndStaysOverRedraws) {
  ASSERT_TRUE(shell_test::reddish(pixel_over(1)));
  view().popup_pick = {xview().GetTrunk(1), 1, 1, 0, {0, 0, 0}};
  run(cmd::kSiteState1);
  EXPECT_TRUE(greenish(pixel_over(1)));
  xview().Redraw(0);
  EXPECT_TRUE(greenish(pixel_over(1)));
  run(cmd::kSiteState5);
  xview().Redraw(0);
  EXPECT_TRUE(shell_test::reddish(pixel_over(1))) << "no colour gives the box its own back";
  // A state the model already carries shows once the site-state display is on.
  xview().GetTrunk(2)->PutAttribute("ganba_3", "20260101", nullptr, 1);
  xview().Redraw(0);
  EXPECT_FALSE(yellowish(pixel_over(2)));
  run(cmd::kShowSiteState);
  EXPECT_TRUE(yellowish(pixel_over(2)));
  xview().Redraw(0);
  EXPECT_TRUE(yellowish(pixel_over(2)));
}

TEST_F(SiteStateColours, InterferenceMarksStayUntilTheNextCheck) {
  InterferenceSettings every_trunk;
  every_trunk.method = 0;
  ASSERT_EQ(xview().CheckInterference(&every_trunk), 1);
  xview().Redraw(0);
  xview().SelectTrunk(1, 1, 0);
  xview().Redraw(0);
  for (int t : {1, 2}) EXPECT_EQ(xview().GetTrunk(t)->colour_override, kInterferencePale) << t;
  EXPECT_FALSE(shell_test::reddish(pixel_over(1))) << "the red box is tinted pale";
}

}  // namespace
