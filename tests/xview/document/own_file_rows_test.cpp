// The rows a part puts on its reference ahead of its first trunk stay in
// the part: a save of the part alone keeps them, a save of the model does
// not repeat them after the reference's line (a pose row would come back
// twice), and what the user changes on the reference is written where it
// is read again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/prompts.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/pose_row.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/document/drive_k_fixture.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

using xview_test::OwnerWindow;

struct SilentPrompter : platform::Prompter {
  int message_box(std::string_view, std::string_view, unsigned) override { return platform::kIdOk; }
};

// A part whose own item, attribute rows (one a system key) and pose row
// stand ahead of its first trunk, and a room naming it and overriding one
// of its rows after the reference's line, in a model.
const std::string kPart =
    "box,name=arm,camera=4\r\n"
    "atr\tmaker\tACME\t\t[a]\tcolor\tgreen\t\t[a]\t#id\t77\t\t[a]\r\n"
    "pose3\t0\t1\t0\twave\tarm\t7\t0\t0\t0\t0\t0\t[p]\r\n"
    "trunk,name=leg\r\nbox,name=foot\r\n";
const std::string kRoom = "trunk,name=floor\r\n" + xview_test::Refer("chair", "part.fig") +
                          "atr\tcolor\tblue\t\t[a]\r\n";

class OwnFileRows : public xview_test::DriveKFixture {
 protected:
  void SetUp() override {
    DriveKFixture::SetUp();
    platform::set_prompter(&prompts);
    view.m_image_make_sw = 0;
    Write("part.fig", kPart);
    Write("room.fig", kRoom);
    Write("main.fig", xview_test::Refer("room", "room.fig"));
    Open();
  }
  void TearDown() override {
    platform::set_prompter(nullptr);
    DriveKFixture::TearDown();
  }
  std::string Read(const std::string& name) const { return platform::read_file(dir.path() / name).value_or(""); }
  void Open() { ASSERT_EQ(view.OpenModelAndShow("K:\\main.fig"), 1); }
  // As Ctrl+S saves.
  void Save() {
    view.SetRootModified();
    ASSERT_EQ(view.SaveModel("K:\\main.fig", 1), 1);
  }
  std::vector<XTrunk*> AllNamed(const char* name) const {
    std::vector<XTrunk*> found;
    for (int i = 0; i < view.trunk_count; ++i) {
      const char* own = view.GetTrunk(i)->head_record().name;
      if (own != nullptr && std::string(own) == name) found.push_back(view.GetTrunk(i));
    }
    return found;
  }
  XTrunk& Named(const char* name) const {
    const std::vector<XTrunk*> found = AllNamed(name);
    if (!found.empty()) return *found.front();
    ADD_FAILURE() << "no trunk " << name;
    return *view.root;
  }
  // The trunk's id, attribute and pose rows.
  static std::string Rows(const XTrunk& t) {
    std::string rows = "#" + std::to_string(t.id);
    for (int i = 0; i < t.attributes.count(); ++i) rows += " " + t.attributes.at(i).name + "=" + t.attributes.at(i).value;
    for (int i = 0; i < t.pose_rows.count(); ++i) rows += " pose:" + t.pose_rows.at(i).name;
    return rows;
  }
  std::string Rows() const { return Rows(Named("chair")); }
  void MoveLeg() { view.MoveItemBy(Named("leg").item(1), 0, 0, 50); }

  SilentPrompter prompts;
  OwnerWindow owner;
  XView view{owner.handle(), nullptr};
};

TEST_F(OwnFileRows, ASaveOfThePartAloneKeepsItsRows) {
  ASSERT_EQ(Rows(), "#77 maker=ACME color=blue pose:wave");
  MoveLeg();
  Save();
  EXPECT_EQ(Read("room.fig"), kRoom) << "the room holds no changed record";
  const std::string part = Read("part.fig");
  EXPECT_NE(part.find("atr\tmaker\tACME\t\t[a]\tcolor\tgreen\t\t[a]\t#id\t77\t\t[a]\r\n"), std::string::npos) << part;
  EXPECT_LT(part.find("pose3"), part.find("trunk")) << part;
  Open();
  EXPECT_EQ(Rows(), "#77 maker=ACME color=blue pose:wave");
}

// The room's file carries the override, never the part's rows: read
// again, the pose row comes once.
TEST_F(OwnFileRows, ASaveOfTheRoomCarriesOnlyWhatTheRoomSets) {
  view.MoveItemBy(Named("chair").head(), 100, 0, 0);
  Save();
  EXPECT_EQ(Read("part.fig"), kPart);
  const std::string room = Read("room.fig");
  EXPECT_NE(room.find("atr\tcolor\tblue\t\t[a]"), std::string::npos) << room;
  EXPECT_EQ(room.find("maker"), std::string::npos) << room;
  EXPECT_EQ(room.find("pose3"), std::string::npos) << room;
  for (int round = 0; round < 2; ++round) {
    Open();
    EXPECT_EQ(Rows(), "#77 maker=ACME color=blue pose:wave");
    Save();
  }
  EXPECT_EQ(Read("room.fig"), room);
}

// A row the room sets after the reference's line is the room's, also
// where it equals the part's: the part may change its own later, and the
// room's stands over it.
TEST_F(OwnFileRows, ARowTheRoomSetsAsThePartDoesStaysInTheRoom) {
  Write("room.fig", kRoom + "atr\tmaker\tACME\t\t[a]\r\n");
  Open();
  ASSERT_EQ(Rows(), "#77 maker=ACME color=blue pose:wave");
  view.MoveItemBy(Named("chair").head(), 100, 0, 0);
  Save();
  const std::string room = Read("room.fig");
  EXPECT_NE(room.find("atr\tmaker\tACME\t\t[a]"), std::string::npos) << room;
  std::string part = kPart;
  part.replace(part.find("ACME"), 4, "Beta");
  Write("part.fig", part);
  Open();
  EXPECT_EQ(Rows(), "#77 maker=ACME color=blue pose:wave");
}

// Rows changed or erased on the reference are the room's: the part keeps
// its own for every other file naming it. A pose row the part gave is
// the part's, and a change to it is written there.
TEST_F(OwnFileRows, ChangesOnTheReferenceAreWrittenWhereTheyAreReadAgain) {
  XTrunk& chair = Named("chair");
  chair.SetAttribute("maker", "Other", "");
  chair.SetAttribute("color", "#del", "");
  view.MarkModified(&chair);
  MoveLeg();
  Save();
  EXPECT_NE(Read("part.fig").find("maker\tACME"), std::string::npos) << Read("part.fig");
  const std::string room = Read("room.fig");
  EXPECT_NE(room.find("atr\tmaker\tOther\t\t[a]\tcolor\t#del\t\t[a]"), std::string::npos) << room;
  Open();
  EXPECT_EQ(Rows(), "#77 maker=Other pose:wave");

  Named("chair").RenamePoseRow("wave", "swing", 0);
  Save();
  EXPECT_NE(Read("part.fig").find("\tswing\tarm\t"), std::string::npos) << Read("part.fig");
  EXPECT_EQ(Read("room.fig").find("pose3"), std::string::npos) << Read("room.fig");
  Open();
  EXPECT_EQ(Rows(), "#77 maker=Other pose:swing");
}

// A copy of the reference reads the part as the reference does: the part
// gives it its own rows, the room's override stands over them as on the
// reference, and a save writes the part's rows in the part alone.
TEST_F(OwnFileRows, ACopyOfTheReferenceHasThePartsRowsOnce) {
  const std::string room = kRoom + "dup,0,500,0,0,0,0,1,2,1\r\n";
  Write("room.fig", room);
  Open();
  // The reference and its copy, each with the part's pose row once.
  const auto chairs_rows = [&] {
    std::string rows;
    for (const XTrunk* chair : AllNamed("chair")) rows += "[" + Rows(*chair) + "]";
    return rows;
  };
  const std::string both = "[#77 maker=ACME color=blue pose:wave][#77 maker=ACME color=blue pose:wave]";
  ASSERT_EQ(chairs_rows(), both);
  for (int i = 0; i < view.trunk_count; ++i) view.GetTrunk(i)->modified = 1;
  Save();
  EXPECT_NE(Read("part.fig").find("pose3"), std::string::npos) << Read("part.fig");
  const std::string saved_room = Read("room.fig");
  EXPECT_EQ(saved_room.find("pose3"), std::string::npos) << saved_room;
  EXPECT_EQ(saved_room.find("maker"), std::string::npos) << saved_room;
  Open();
  EXPECT_EQ(chairs_rows(), both);
}

// Folded, the reference drops what its file gave, as it drops the file's
// items; expanded, the file gives it once again.
TEST_F(OwnFileRows, FoldingAndExpandingGivesThePartsRowsOnce) {
  XTrunk& chair = Named("chair");
  view.FoldReferAndNotify(&chair);
  EXPECT_EQ(chair.pose_rows.count(), 0);
  view.ExpandReferAndNotify(&chair);
  ASSERT_EQ(chair.pose_rows.count(), 1);
  EXPECT_EQ(chair.pose_rows.at(0).name, "wave");
}

}  // namespace
