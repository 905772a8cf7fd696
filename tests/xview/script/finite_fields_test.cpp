// Statements whose number fields are not finite are not taken: the camera,
// the actions, the poses and the colours stay as they were; nor is a camera
// move that would take the eye past the finite numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/media/mmtimer.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xleaves.h"
#include "tests/xview/script/script_view.h"

namespace {

using script_test::ScriptView;

constexpr const char* kNotFinite[] = {"nan", "inf", "-nan", "1e309"};

const char* const kModel =
    "trunk,name=wall,camera=4\r\n{\r\nbox,name=panel,camera=4\r\n"
    "pose3\t0\t1.5\t1\topen\tpanel\t1\t2\t3\t4\t5\t6\t[p]\r\n}\r\n"
    "trunk,1e308,0,0,,,,,,,,,,,,,,,,,,,,,,,,,,far\r\n{\r\nbox,name=rim\r\n}\r\n";

class FiniteFields : public ScriptView {
 protected:
  FiniteFields() { Read(kModel); }
  // The statement run at offset 3 changed nothing this fixture can see.
  void ExpectNotTaken(const std::string& statement) {
    SCOPED_TRACE(statement);
    const ScenePoint eye = view.projection->eye, look = view.projection->look_at;
    const double lens = view.projection->lens;
    const MaterialColor colour = Named("wall")->item(1)->record().colour;
    EXPECT_EQ(Run(statement.c_str(), 3), 3);
    EXPECT_EQ(view.projection->eye.x, eye.x);
    EXPECT_EQ(view.projection->eye.y, eye.y);
    EXPECT_EQ(view.projection->eye.z, eye.z);
    EXPECT_EQ(view.projection->look_at.x, look.x);
    EXPECT_EQ(view.projection->look_at.y, look.y);
    EXPECT_EQ(view.projection->look_at.z, look.z);
    EXPECT_EQ(view.projection->lens, lens);
    EXPECT_EQ(view.camera.flight.on, 0);
    EXPECT_TRUE(view.actions.scheduled_events.empty());
    EXPECT_FALSE(mmtimer_running(view.timer_slot));
    const MaterialColor& now = Named("wall")->item(1)->record().colour;
    EXPECT_EQ(now.red, colour.red);
    EXPECT_EQ(now.green, colour.green);
    EXPECT_EQ(now.blue, colour.blue);
  }
};

TEST_F(FiniteFields, ChcposLeavesTheCameraAsItWas) {
  ExpectNotTaken("chcpos,1e309,nan,inf,0,0,0,0,-1,0");
  const std::string fields[9] = {"1", "2", "3", "4", "5", "6", "0", "50", "0"};
  for (int at = 0; at < 9; ++at)
    for (const std::string t : kNotFinite) {
      std::string statement = "chcpos";
      for (int i = 0; i < 9; ++i) statement += "," + (i == at ? t : fields[i]);
      ExpectNotTaken(statement);
    }
  // The same statement with finite numbers moves it.
  Run("chcpos,1,2,3,4,5,6,0,50,0");
  EXPECT_EQ(view.projection->eye.x, 1);
  EXPECT_EQ(view.projection->look_at.z, 6);
}

TEST_F(FiniteFields, OtherStatementsAreNotTakenEither) {
  for (const std::string t : kNotFinite) {
    for (const std::string& statement :
         {"popview," + t, "popview,0," + t, "popview,0,-1," + t, "eyepos,#name=wall(panel)," + t,
          "eyepos,#name=wall(panel),0,-100,0," + t, "eyepos,#name=wall(panel),0,-100,0,0,0,0," + t,
          "eyepos,#name=wall(panel),0,-100,0,0,0,0,0," + t, "hit,bell," + t, "eye,#name=wall,0," + t,
          "eye,#name=wall,0,0," + t, "pose,#name=wall,open," + t, "pose,#name=wall,open,+" + t.substr(t[0] == '-' ? 1 : 0),
          "pose,#name=wall,open,0," + t, "stage,#name=wall,open,0,1," + t, "chcol,#name=wall(panel),1." + t + ".3",
          "chcol,#name=wall(panel)," + t + ".1.1,1"})
      ExpectNotTaken(statement);
  }
  // The finite forms are taken.
  EXPECT_EQ(Run("pose,#name=wall,open", 3), 4.5);
  Run("chcol,#name=wall(panel),1.2.3");
  EXPECT_EQ(Named("wall")->item(1)->record().colour.green, 2);
}

TEST_F(FiniteFields, AFlightThatOverflowsIsNotFlown) {
  // The item lies at 1e308: 1e308 more is no place for an eye.
  ExpectNotTaken("eyepos,#name=far(rim),1e308,0,0,0,0,0,0,0");
  ExpectNotTaken("eyepos,#name=far(rim),0,-100,0,0,1e308,0,0,0");
  Run("eyepos,#name=far(rim),-1e308,0,0,0,0,0,0,0");
  EXPECT_EQ(view.projection->eye.x, 0);
  EXPECT_EQ(view.projection->look_at.x, 1e308);
}

// Keys, wheel and scripts move the camera by an amount times a factor.
TEST_F(FiniteFields, CameraMovesPastTheFiniteNumbersAreRefused) {
  const ScenePoint eye = view.projection->eye;
  view.WalkForward(1e308, 10, 0);
  view.WalkSideways(1e308, 10);
  view.WalkSideways(-1e308, 10);
  EXPECT_EQ(view.projection->eye.x, eye.x);
  EXPECT_EQ(view.projection->eye.y, eye.y);
  EXPECT_EQ(view.projection->eye.z, eye.z);
  view.WalkSideways(1e307, 10);
  EXPECT_NE(view.projection->eye.x, eye.x) << "1e308 is a place";
  EXPECT_TRUE(std::isfinite(view.projection->eye.x));
}

TEST_F(FiniteFields, CommandSetsRunTheSameRefusal) {
  view.PasteExcomText("excoms,tour,0,0\r\nexcom;chcpos,nan,0,0,0,0,0,0\r\n");
  ASSERT_EQ(view.excom_sets.size(), 1u);
  const ScenePoint eye = view.projection->eye;
  view.RunExcomSet(0);
  EXPECT_EQ(view.projection->eye.x, eye.x);
  EXPECT_EQ(view.projection->eye.y, eye.y);
}

}  // namespace
