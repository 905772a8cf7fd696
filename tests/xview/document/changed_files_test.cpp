// A file another program replaced or changed between the read and the save
// is written over only when the user says so; left, it keeps its bytes and
// time and its change stays in the model. A file gone since, one the
// program wrote itself and one as it was read are written without a word.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_identity.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/document/saving_view_fixture.h"
#include "xview/core/xview.h"

namespace {

namespace fs = std::filesystem;

// m/main.fig reads its part through the folder link m/lnk -> A.
const std::string kPart = "trunk,name=QpartAZ\r\nbox,name=b\r\n";
const std::string kOtherPart = "trunk,name=QotherBZ\r\nbox,name=b\r\n";
const std::string kOtherMain = "trunk,name=QmainOtherZ\r\n";
const std::string kPartSameSize = "trunk,name=QpartXZ\r\nbox,name=b\r\n";

enum class Change {
  kRenamed,
  kRewritten,
  kRewrittenSameSize,
  kLinkTurned,
  kOwnFileRenamed,
  kRemoved,
  kSavedTwice,
  kTouched,
  kNone
};
enum class Choice { kWriteOver, kLeave, kClose };

struct Box {
  std::string text;
  std::string caption;
};

// Answers every question as the test chose; a plain message is an error.
struct Answering : platform::Prompter {
  int message_box(std::string_view text, std::string_view caption, unsigned style) override {
    boxes.push_back({std::string(text), std::string(caption)});
    if ((style & platform::kMbButtonsMask) == platform::kMbOk) return platform::kIdOk;
    if (choice == Choice::kWriteOver) return platform::kIdYes;
    if (choice == Choice::kLeave) return platform::kIdNo;
    // Escape or the close box: what the prompter gives for no button.
    return platform::last_answer(style);
  }
  Choice choice = Choice::kLeave;
  std::vector<Box> boxes;
};

class ChangedFiles : public xview_test::SavingViewFixture {
 protected:
  void SetUp() override {
    SavingViewFixture::SetUp();
    platform::set_prompter(&answers);
  }
  // The model read, its part and its floor edited, and the files as they
  // are on disk (dated an hour back) before anything else touches them.
  void OpenAndEdit() {
    fs::remove_all(dir.path() / "m");
    dir.write("m/main.fig", "trunk,name=floor\r\n" + xview_test::Refer("Part", "lnk/p.fig") +
                                xview_test::Refer("Other", "o.fig"));
    dir.write("m/A/p.fig", kPart);
    dir.write("m/B/p.fig", kOtherPart);
    dir.write("m/o.fig", "trunk,name=Qo\r\n");
    fs::create_directory_symlink("A", dir.path() / "m/lnk");
    for (const char* name : {"m/main.fig", "m/A/p.fig", "m/B/p.fig", "m/o.fig"})
      fs::last_write_time(dir.path() / name, kOld);
    ASSERT_EQ(view.OpenModelAndShow("K:\\m\\main.fig"), 1);
    ASSERT_NE(InReading("Part"), nullptr);
    EditRow(InReading("Part"), "part_edit");
    EditRow(Named("floor"), "floor_edit");
  }
  // What another program does between the read and the save; the file it
  // leaves changed, or empty.
  std::string Apply(Change change) {
    switch (change) {
      case Change::kRenamed:
        dir.write("m/A/.new", kOtherPart);
        fs::rename(dir.path() / "m/A/.new", dir.path() / "m/A/p.fig");
        return "m/A/p.fig";
      case Change::kRewritten:
      case Change::kRewrittenSameSize: {
        const auto before = platform::file_id(dir.path() / "m/A/p.fig");
        std::ofstream(dir.path() / "m/A/p.fig", std::ios::binary | std::ios::trunc)
            << (change == Change::kRewritten ? kOtherPart : kPartSameSize);
        EXPECT_EQ(platform::file_id(dir.path() / "m/A/p.fig"), before) << "not rewritten in place";
        return "m/A/p.fig";
      }
      case Change::kLinkTurned:
        // ln -sfn B lnk
        fs::remove(dir.path() / "m/lnk");
        fs::create_directory_symlink("B", dir.path() / "m/lnk");
        return "m/B/p.fig";
      case Change::kOwnFileRenamed:
        dir.write("m/.new", kOtherMain);
        fs::rename(dir.path() / "m/.new", dir.path() / "m/main.fig");
        return "m/main.fig";
      case Change::kRemoved:
        fs::remove(dir.path() / "m/A/p.fig");
        return {};
      case Change::kSavedTwice:
        EXPECT_EQ(view.SaveModel("K:\\m\\main.fig", 0), 1);
        EditRow(InReading("Part"), "part_edit2");
        EditRow(Named("floor"), "floor_edit2");
        return {};
      case Change::kTouched:
        fs::last_write_time(dir.path() / "m/A/p.fig", fs::file_time_type::clock::now());
        fs::last_write_time(dir.path() / "m/main.fig", fs::file_time_type::clock::now());
        return {};
      case Change::kNone:
        return {};
    }
    return {};
  }
  bool Holds(const std::string& name, const std::string& text) const {
    return Read(name).find(text) != std::string::npos;
  }
  Answering answers;
  const fs::file_time_type kOld = fs::file_time_type::clock::now() - std::chrono::hours(1);
};

TEST_F(ChangedFiles, AFileChangedSinceTheReadIsWrittenOverOnlyWhenTheUserSays) {
  const struct {
    const char* shape;
    Change change;
  } cases[] = {
      {"the part replaced by rename", Change::kRenamed},
      {"the part rewritten in place", Change::kRewritten},
      {"the part rewritten in place to the same size", Change::kRewrittenSameSize},
      {"the part's folder link turned", Change::kLinkTurned},
      {"the model's own file replaced", Change::kOwnFileRenamed},
  };
  for (const auto& c : cases) {
    for (const Choice choice : {Choice::kLeave, Choice::kClose, Choice::kWriteOver}) {
      SCOPED_TRACE(std::string(c.shape) + (choice == Choice::kWriteOver ? ", written over"
                                           : choice == Choice::kLeave   ? ", left"
                                                                        : ", box closed"));
      OpenAndEdit();
      const std::string changed = Apply(c.change);
      const bool own = c.change == Change::kOwnFileRenamed;
      const std::string part = c.change == Change::kLinkTurned ? "m/B/p.fig" : "m/A/p.fig";
      const std::string changed_bytes = Read(changed);
      const auto changed_time = fs::last_write_time(dir.path() / changed);
      answers.choice = choice;
      answers.boxes.clear();
      const int saved = view.SaveModel("K:\\m\\main.fig", 0);

      EXPECT_EQ(answers.boxes.size(), 1u);
      if (answers.boxes.size() != 1) continue;
      EXPECT_EQ(answers.boxes[0].caption, platform::utf8_to_cp932("上書きの確認"));
      EXPECT_NE(answers.boxes[0].text.find(own ? "main.fig" : "p.fig"), std::string::npos) << answers.boxes[0].text;
      EXPECT_EQ(Read("m/o.fig"), "trunk,name=Qo\r\n");
      EXPECT_EQ(fs::last_write_time(dir.path() / "m/o.fig"), kOld);
      if (choice != Choice::kWriteOver) {
        EXPECT_EQ(Read(changed), changed_bytes);
        EXPECT_EQ(fs::last_write_time(dir.path() / changed), changed_time);
        // The other files of the save are written.
        EXPECT_TRUE(own ? Holds(part, "part_edit") : Holds("m/main.fig", "floor_edit"));
        EXPECT_EQ(saved, own ? 0 : 1);
        // The change left stays, and the quit asks for it.
        EXPECT_NE((own ? view.root : Named("Part"))->modified, 0);
        EXPECT_EQ(view.HasModifiedRefers(view.root), 1);
        continue;
      }
      EXPECT_EQ(saved, 1);
      EXPECT_TRUE(Holds(part, "QpartAZ") && Holds(part, "part_edit")) << Read(part);
      EXPECT_FALSE(Holds(part, "QotherBZ") || Holds(part, "QpartXZ")) << Read(part);
      EXPECT_TRUE(Holds("m/main.fig", "floor_edit") && !Holds("m/main.fig", "QmainOther")) << Read("m/main.fig");
      EXPECT_EQ(view.HasModifiedRefers(view.root), 0);
      // The files as written are the program's own: the next save asks nothing.
      EditRow(InReading("Part"), "part_edit3");
      EditRow(Named("floor"), "floor_edit3");
      answers.boxes.clear();
      EXPECT_EQ(view.SaveModel("K:\\m\\main.fig", 0), 1);
      EXPECT_TRUE(answers.boxes.empty()) << answers.boxes[0].text;
      EXPECT_TRUE(Holds(part, "part_edit3"));
    }
  }
}

TEST_F(ChangedFiles, FilesAsTheProgramKnowsThemAreWrittenWithoutABox) {
  const struct {
    const char* shape;
    Change change;
    const char* part_edit;
  } cases[] = {
      {"the part removed since the read", Change::kRemoved, "part_edit"},
      {"the part saved twice by the program", Change::kSavedTwice, "part_edit2"},
      {"the part and the model's file touched, their texts unchanged", Change::kTouched, "part_edit"},
      {"the part unchanged", Change::kNone, "part_edit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    OpenAndEdit();
    Apply(c.change);
    answers.boxes.clear();
    EXPECT_EQ(view.SaveModel("K:\\m\\main.fig", 0), 1);
    EXPECT_TRUE(answers.boxes.empty()) << answers.boxes[0].text;
    EXPECT_TRUE(Holds("m/A/p.fig", "QpartAZ") && Holds("m/A/p.fig", c.part_edit)) << Read("m/A/p.fig");
    EXPECT_TRUE(Holds("m/main.fig", "floor_edit")) << Read("m/main.fig");
    EXPECT_EQ(Read("m/B/p.fig"), kOtherPart);
    EXPECT_EQ(view.HasModifiedRefers(view.root), 0);
  }
}

}  // namespace
