// A file another program replaced or changed between the read and the save
// is written over only when the user says so; left, it keeps its bytes and
// time and its change stays in the model. A path that names no plain file
// any more, and a file the user may not write, are left as they are with a
// box. A file gone since, one the program wrote itself and one as it was
// read are written without a word.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <map>
#include <system_error>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/file_identity.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/document/saving_view_fixture.h"
#include "xview/core/xview.h"

namespace {

namespace fs = std::filesystem;

// m/main.fig reads its part through the folder link m/lnk -> A, or
// through the plain folder m/parts_real.
const std::string kPart = "trunk,name=QpartAZ\r\nbox,name=b\r\n";
const std::string kOtherPart = "trunk,name=QotherBZ\r\nbox,name=b\r\n";
const std::string kOtherMain = "trunk,name=QmainOtherZ\r\n";
const std::string kPartSameSize = "trunk,name=QpartXZ\r\nbox,name=b\r\n";
const std::string kVictim = "trunk,name=QvictimZ\r\n";

enum class Change {
  kRenamed,
  kRewritten,
  kRewrittenSameSize,
  kLinkTurned,
  kOwnFileRenamed,
  kRemoved,
  kSavedTwice,
  kTouched,
  kNone,
  kLinkedFileRemoved,
  kDanglingLink,
  kLinkToFifo,
  kLinkToDevice,
  kFifo,
  kDevice,
  kReadOnly,
  kTimePutBack,
  kReplacedAtRename,
  kLinkToSameFile,
  kLinkToOtherFile,
  kLinkRetargeted,
  kFolderToLink,
  kLinkTurnedToFolderWithoutPart,
  kLinkTurnedReadRemoved,
  kLinkTurnedReadReplaced,
  kLinkTurnedReadRewritten,
};
enum class Choice { kWriteOver, kLeave, kClose };

struct Box {
  std::string text;
  std::string caption;
  unsigned style = 0;
};

// Answers every question as the test chose; a plain message is an error.
struct Answering : platform::Prompter {
  int message_box(std::string_view text, std::string_view caption, unsigned style) override {
    boxes.push_back({std::string(text), std::string(caption), style});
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
  // The part's own path may be a link the read goes through; its folder
  // is lnk, or the plain folder parts_real (with m/elsewhere/parts/p.fig
  // beside it).
  void OpenAndEdit(bool part_through_link = false, const std::string& part_folder = "lnk") {
    fs::remove_all(dir.path() / "m");
    dir.write("m/main.fig", "trunk,name=floor\r\n" + xview_test::Refer("Part", part_folder + "/p.fig") +
                                xview_test::Refer("Other", "o.fig"));
    dir.write(part_through_link ? "m/A/real.fig" : "m/A/p.fig", kPart);
    if (part_through_link) fs::create_symlink("real.fig", dir.path() / "m/A/p.fig");
    dir.write("m/B/p.fig", kOtherPart);
    dir.write("m/o.fig", "trunk,name=Qo\r\n");
    dir.write("m/parts_real/p.fig", kPart);
    dir.write("m/elsewhere/parts/p.fig", kOtherPart);
    fs::create_directory_symlink("A", dir.path() / "m/lnk");
    for (const char* name :
         {"m/main.fig", "m/A/p.fig", "m/B/p.fig", "m/o.fig", "m/parts_real/p.fig", "m/elsewhere/parts/p.fig"})
      fs::last_write_time(dir.path() / name, kOld);
    ASSERT_EQ(view.OpenModelAndShow("K:\\m\\main.fig"), 1);
    ASSERT_NE(InReading("Part"), nullptr);
    EditRow(InReading("Part"), "part_edit");
    EditRow(Named("floor"), "floor_edit");
  }
  // Files this program wrote are known as written: a further edit saves
  // without a box.
  void ExpectNextSaveAsksNothing(const std::string& part) {
    EditRow(InReading("Part"), "part_edit3");
    EditRow(Named("floor"), "floor_edit3");
    answers.boxes.clear();
    EXPECT_EQ(view.SaveModel("K:\\m\\main.fig", 0), 1);
    EXPECT_TRUE(answers.boxes.empty()) << answers.boxes[0].text;
    EXPECT_TRUE(Holds(part, "part_edit3")) << Read(part);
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
      case Change::kLinkedFileRemoved:
        fs::remove(dir.path() / "m/A/real.fig");
        return {};
      case Change::kDanglingLink:
        fs::remove(dir.path() / "m/A/p.fig");
        fs::create_directory(dir.path() / "m/victim");
        fs::create_symlink("../victim/new.txt", dir.path() / "m/A/p.fig");
        return {};
      case Change::kLinkToFifo:
      case Change::kFifo:
        fs::remove(dir.path() / "m/A/p.fig");
        EXPECT_EQ(::mkfifo(Host(change == Change::kFifo ? "m/A/p.fig" : "m/fifo").c_str(), 0644), 0);
        if (change == Change::kLinkToFifo) fs::create_symlink("../fifo", dir.path() / "m/A/p.fig");
        return {};
      case Change::kLinkToDevice:
      case Change::kDevice: {
        fs::remove(dir.path() / "m/A/p.fig");
        // Of the null device's kind, but the test's own node.
        const std::string node = Host(change == Change::kDevice ? "m/A/p.fig" : "m/null");
        if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return "no device";
        if (change == Change::kLinkToDevice) fs::create_symlink("../null", dir.path() / "m/A/p.fig");
        return {};
      }
      case Change::kReadOnly:
        fs::permissions(dir.path() / "m/A/p.fig", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        return {};
      case Change::kTimePutBack: {
        // The system's clock of change times is coarse: the change is made
        // once it tells a new change from the file's last.
        while (ChangeTime("m/A/p.fig") == ChangeTime(dir.write("m/probe", "").string())) {
        }
        fs::remove(dir.path() / "m/probe");
        // Written in place to the same size, then touch -r.
        const auto time = fs::last_write_time(dir.path() / "m/A/p.fig");
        std::ofstream(dir.path() / "m/A/p.fig", std::ios::binary | std::ios::trunc) << kPartSameSize;
        fs::last_write_time(dir.path() / "m/A/p.fig", time);
        return "m/A/p.fig";
      }
      case Change::kReplacedAtRename:
        dir.write("m/A/.new", kOtherPart);
        // Once, between the last look and the replace.
        platform::set_before_replace_hook([this, replaced = false](const fs::path& target) mutable {
          if (replaced || target.filename() != "p.fig") return;
          replaced = true;
          fs::rename(dir.path() / "m/A/.new", dir.path() / "m/A/p.fig");
        });
        return "m/A/p.fig";
      case Change::kLinkToSameFile:
        // The part's file under a name of its own, and the path a link to it.
        fs::rename(dir.path() / "m/A/p.fig", dir.path() / "m/A/kept.fig");
        fs::create_symlink("kept.fig", dir.path() / "m/A/p.fig");
        return "m/A/kept.fig";
      case Change::kLinkToOtherFile:
      case Change::kLinkRetargeted:
        // ln -sf ../victim.fig p.fig: in the place of the part's file, or
        // of the link the read went through.
        dir.write("m/victim.fig", kVictim);
        fs::last_write_time(dir.path() / "m/victim.fig", kOld);
        fs::remove(dir.path() / "m/A/p.fig");
        fs::create_symlink("../victim.fig", dir.path() / "m/A/p.fig");
        return "m/victim.fig";
      case Change::kFolderToLink:
        // mv parts_real parts_old; ln -s elsewhere/parts parts_real
        fs::rename(dir.path() / "m/parts_real", dir.path() / "m/parts_old");
        fs::create_directory_symlink("elsewhere/parts", dir.path() / "m/parts_real");
        return "m/elsewhere/parts/p.fig";
      case Change::kLinkTurnedToFolderWithoutPart:
        fs::remove(dir.path() / "m/lnk");
        fs::create_directory(dir.path() / "m/C");
        fs::create_directory_symlink("C", dir.path() / "m/lnk");
        return {};
      case Change::kLinkTurnedReadRemoved:
        Apply(Change::kRemoved);
        return Apply(Change::kLinkTurned);
      case Change::kLinkTurnedReadReplaced:
        Apply(Change::kRenamed);
        return Apply(Change::kLinkTurned);
      case Change::kLinkTurnedReadRewritten:
        Apply(Change::kRewritten);
        return Apply(Change::kLinkTurned);
    }
    return {};
  }
  std::string Host(const std::string& name) const { return (dir.path() / name).string(); }
  std::int64_t ChangeTime(const std::string& name) const {
    struct stat info{};
    EXPECT_EQ(::stat((name.starts_with("/") ? name : Host(name)).c_str(), &info), 0);
    return static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
  }
  // Every entry below m/ but the model's own file, as lstat and readlink
  // see it, with a plain file's bytes.
  std::map<std::string, std::string> Entries() const {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path() / "m")) {
      if (entry.path().filename() == "main.fig") continue;
      struct stat info{};
      EXPECT_EQ(::lstat(entry.path().c_str(), &info), 0);
      std::string seen = std::to_string(info.st_mode) + " " + std::to_string(info.st_uid) + " " +
                         std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
      if (S_ISLNK(info.st_mode)) seen += " -> " + fs::read_symlink(entry.path()).string();
      if (S_ISREG(info.st_mode)) seen += " " + platform::read_file(entry.path()).value_or("?");
      entries[entry.path().lexically_relative(dir.path()).string()] = seen;
    }
    return entries;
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
      {"the model's own file replaced", Change::kOwnFileRenamed},
  };
  const std::string part = "m/A/p.fig";
  for (const auto& c : cases) {
    for (const Choice choice : {Choice::kLeave, Choice::kClose, Choice::kWriteOver}) {
      SCOPED_TRACE(std::string(c.shape) + (choice == Choice::kWriteOver ? ", written over"
                                           : choice == Choice::kLeave   ? ", left"
                                                                        : ", box closed"));
      OpenAndEdit();
      const std::string changed = Apply(c.change);
      const bool own = c.change == Change::kOwnFileRenamed;
      const std::string changed_bytes = Read(changed);
      const auto changed_time = fs::last_write_time(dir.path() / changed);
      answers.choice = choice;
      answers.boxes.clear();
      const int saved = view.SaveModel("K:\\m\\main.fig", 0);

      EXPECT_EQ(answers.boxes.size(), 1u);
      if (answers.boxes.size() != 1) continue;
      EXPECT_EQ(answers.boxes[0].caption, platform::utf8_to_cp932("上書きの確認"));
      // Enter keeps the other program's file.
      EXPECT_EQ(answers.boxes[0].style & platform::kMbDefaultMask, platform::kMbDefaultButton2);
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
      ExpectNextSaveAsksNothing(part);
    }
  }
}

TEST_F(ChangedFiles, FilesAsTheProgramKnowsThemAreWrittenWithoutABox) {
  const struct {
    const char* shape;
    Change change;
    const char* part_edit;
    bool through_link;
  } cases[] = {
      {"the part removed since the read", Change::kRemoved, "part_edit", false},
      {"the part saved twice by the program", Change::kSavedTwice, "part_edit2", false},
      {"the part and the model's file touched, their texts unchanged", Change::kTouched, "part_edit", false},
      {"the part unchanged", Change::kNone, "part_edit", false},
      {"the file a link the read went through named removed since", Change::kLinkedFileRemoved, "part_edit", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    OpenAndEdit(c.through_link);
    Apply(c.change);
    answers.boxes.clear();
    EXPECT_EQ(view.SaveModel("K:\\m\\main.fig", 0), 1);
    EXPECT_TRUE(answers.boxes.empty()) << answers.boxes[0].text;
    EXPECT_EQ(fs::is_symlink(dir.path() / "m/A/p.fig"), c.through_link);
    EXPECT_TRUE(Holds("m/A/p.fig", "QpartAZ") && Holds("m/A/p.fig", c.part_edit)) << Read("m/A/p.fig");
    EXPECT_TRUE(Holds("m/main.fig", "floor_edit")) << Read("m/main.fig");
    EXPECT_EQ(Read("m/B/p.fig"), kOtherPart);
    EXPECT_EQ(view.HasModifiedRefers(view.root), 0);
  }
}

// A path that is no plain file since the read, or a file the user may not
// write, is left as it is with a box; so is a file changed unseen (its
// time put back, or replaced just before the replace) or a path turned
// into a link, when the user says No. The model's file is written all the
// same, and the part's change stays for the quit to ask about.
TEST_F(ChangedFiles, APathNoLongerAPlainFileOrNotWritableIsLeftWithABox) {
  const std::string failed = platform::utf8_to_cp932("書き出し失敗");
  const std::string changed = platform::utf8_to_cp932("上書きの確認");
  const std::string write_over = platform::utf8_to_cp932("上書きしますか");
  const std::string no_plain_file = platform::utf8_to_cp932("通常のファイルを指していない");
  const std::string denied = platform::write_failure_text(std::make_error_code(std::errc::permission_denied));
  const struct {
    const char* shape;
    Change change;
    const std::string& caption;
    const std::string& text;
  } cases[] = {
      {"a link to nothing", Change::kDanglingLink, failed, no_plain_file},
      {"a link to a FIFO", Change::kLinkToFifo, failed, no_plain_file},
      {"a link to a device node", Change::kLinkToDevice, failed, no_plain_file},
      {"a FIFO", Change::kFifo, failed, no_plain_file},
      {"a device node", Change::kDevice, failed, no_plain_file},
      {"a file of mode 0444", Change::kReadOnly, failed, denied},
      {"a same-size change with its time put back", Change::kTimePutBack, changed, write_over},
      {"a file renamed over the part just before the replace", Change::kReplacedAtRename, changed, write_over},
      {"a link to the part's own file under another name", Change::kLinkToSameFile, changed, write_over},
  };
  ASSERT_FALSE(denied.empty());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    OpenAndEdit();
    if (Apply(c.change) == "no device") {
      std::cout << "[  SKIPPED ] " << c.shape << ": no right to make a device node here\n";
      continue;
    }
    const bool at_replace = c.change == Change::kReplacedAtRename;
    const auto before = Entries();
    answers.choice = Choice::kLeave;
    answers.boxes.clear();
    EXPECT_EQ(view.SaveModel("K:\\m\\main.fig", 0), 1);
    platform::set_before_replace_hook({});
    if (at_replace) {
      EXPECT_EQ(Read("m/A/p.fig"), kOtherPart);
    } else {
      EXPECT_EQ(Entries(), before);
    }
    EXPECT_TRUE(Holds("m/main.fig", "floor_edit")) << Read("m/main.fig");
    EXPECT_NE(Named("Part")->modified, 0);
    EXPECT_EQ(view.HasModifiedRefers(view.root), 1);
    EXPECT_EQ(answers.boxes.size(), 1u);
    if (answers.boxes.size() != 1) continue;
    EXPECT_EQ(answers.boxes[0].caption, c.caption);
    EXPECT_NE(answers.boxes[0].text.find(c.text), std::string::npos) << answers.boxes[0].text;
    EXPECT_NE(answers.boxes[0].text.find("p.fig"), std::string::npos) << answers.boxes[0].text;
    if (c.caption == changed) {
      EXPECT_EQ(answers.boxes[0].style & platform::kMbDefaultMask, platform::kMbDefaultButton2);
    }
  }
}

// A link in the part's place since the read, or the link the read went
// through turned to another file, leads to a file the model never read:
// the box names the link and that file, Yes puts the part at the path as a
// plain file in place of the link and leaves that file's bytes, No and
// Escape leave both. The link the read went through, as it was or its own
// file changed since, is written through (the controls).
TEST_F(ChangedFiles, ALinkToAnotherFileSinceTheReadIsReplacedNeverWrittenThrough) {
  const std::string link_box = platform::utf8_to_cp932("リンク先：");
  const std::string changed_box = platform::utf8_to_cp932("変更されたか、置き換えられています");
  enum class Shows { kLinkBox, kChangedBox, kNoBox };
  const struct {
    const char* shape;
    bool read_through_link;
    Change change;
    Choice choice;
    Shows shows;
  } cases[] = {
      {"a link to another file put in the part's place, Yes", false, Change::kLinkToOtherFile, Choice::kWriteOver,
       Shows::kLinkBox},
      {"a link to another file put in the part's place, No", false, Change::kLinkToOtherFile, Choice::kLeave,
       Shows::kLinkBox},
      {"a link to another file put in the part's place, Escape", false, Change::kLinkToOtherFile, Choice::kClose,
       Shows::kLinkBox},
      {"the link the read went through turned to another file, Yes", true, Change::kLinkRetargeted,
       Choice::kWriteOver, Shows::kLinkBox},
      {"the link the read went through turned to another file, No", true, Change::kLinkRetargeted, Choice::kLeave,
       Shows::kLinkBox},
      {"the link the read went through, as it was", true, Change::kNone, Choice::kLeave, Shows::kNoBox},
      {"the link the read went through, its file rewritten since, Yes", true, Change::kRewritten, Choice::kWriteOver,
       Shows::kChangedBox},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    OpenAndEdit(c.read_through_link);
    const std::string other = Apply(c.change);
    const auto before = Entries();
    answers.choice = c.choice;
    answers.boxes.clear();
    EXPECT_EQ(view.SaveModel("K:\\m\\main.fig", 0), 1);
    EXPECT_TRUE(Holds("m/main.fig", "floor_edit")) << Read("m/main.fig");
    const auto after = Entries();
    const bool linked_file_kept = c.shows == Shows::kLinkBox;
    if (linked_file_kept) {
      // The file the link leads to keeps its bytes and time, whatever the answer.
      EXPECT_EQ(after.at(other), before.at(other));
    }
    ASSERT_EQ(answers.boxes.size(), c.shows == Shows::kNoBox ? 0u : 1u);
    if (c.shows != Shows::kNoBox) {
      const std::string& text = answers.boxes[0].text;
      EXPECT_EQ(answers.boxes[0].caption, platform::utf8_to_cp932("上書きの確認"));
      EXPECT_EQ(answers.boxes[0].style & platform::kMbDefaultMask, platform::kMbDefaultButton2);
      EXPECT_NE(text.find(c.shows == Shows::kLinkBox ? link_box : changed_box), std::string::npos) << text;
      EXPECT_NE(text.find((dir.path() / "m/lnk/p.fig").string()), std::string::npos) << text;
      if (linked_file_kept) {
        EXPECT_NE(text.find(fs::canonical(dir.path() / other).string()), std::string::npos) << text;
      }
    }
    if (c.choice != Choice::kWriteOver && c.shows == Shows::kLinkBox) {
      EXPECT_EQ(after, before);
      EXPECT_NE(Named("Part")->modified, 0);
      continue;
    }
    // Written: at the path as a plain file in place of a link to another
    // file, else through the link the read went through.
    EXPECT_EQ(fs::is_symlink(dir.path() / "m/A/p.fig"), !linked_file_kept);
    EXPECT_TRUE(Holds("m/A/p.fig", "QpartAZ") && Holds("m/A/p.fig", "part_edit")) << Read("m/A/p.fig");
    if (c.read_through_link && linked_file_kept) {
      EXPECT_EQ(after.at("m/A/real.fig"), before.at("m/A/real.fig"));
    }
    EXPECT_EQ(view.HasModifiedRefers(view.root), 0);
    // The part as written is the program's own: the next save asks nothing.
    ExpectNextSaveAsksNothing("m/A/p.fig");
    if (linked_file_kept) {
      EXPECT_EQ(Entries().at(other), before.at(other));
    }
  }
}

// A folder on the part's path turned into a link since the read, or the
// folder link it went through turned, leads the path to a file the model
// never read. The box names the file read, where it was read, and the one
// the path leads to now; Yes writes the file read at its place, never the
// other; No and Escape leave both. A file read no longer at its place (the
// folder that held it replaced, the file removed or replaced) is told of
// and nothing is written. Folders as they were at the read are written
// through with no box (the controls).
TEST_F(ChangedFiles, APathWhoseFoldersLeadElsewhereSinceTheReadWritesOnlyTheFileRead) {
  const std::string moved = platform::utf8_to_cp932("パスは読み込んだファイルとは別のファイルを指しています");
  const std::string gone = platform::utf8_to_cp932("読み込んだ場所にはもうありません");
  const std::string changed = platform::utf8_to_cp932("変更されたか、置き換えられています");
  enum class Shows { kNoBox, kMovedBox, kGoneBox, kMovedThenChangedBox };
  const struct {
    const char* shape;
    const char* folder;
    bool through_link;
    Change change;
    Choice choice;
    Shows shows;
  } cases[] = {
      {"a folder link turned, Yes", "lnk", false, Change::kLinkTurned, Choice::kWriteOver, Shows::kMovedBox},
      {"a folder link turned, No", "lnk", false, Change::kLinkTurned, Choice::kLeave, Shows::kMovedBox},
      {"a folder link turned, Escape", "lnk", false, Change::kLinkTurned, Choice::kClose, Shows::kMovedBox},
      {"a folder link turned to a folder without the part, Yes", "lnk", false,
       Change::kLinkTurnedToFolderWithoutPart, Choice::kWriteOver, Shows::kMovedBox},
      {"a folder link turned, the part's own path the link the read went through, Yes", "lnk", true,
       Change::kLinkTurned, Choice::kWriteOver, Shows::kMovedBox},
      {"a folder link turned, the file read rewritten too, Yes", "lnk", false, Change::kLinkTurnedReadRewritten,
       Choice::kWriteOver, Shows::kMovedThenChangedBox},
      {"a folder link turned, the file read removed, Yes", "lnk", false, Change::kLinkTurnedReadRemoved,
       Choice::kWriteOver, Shows::kGoneBox},
      {"a folder link turned, the file read replaced, Yes", "lnk", false, Change::kLinkTurnedReadReplaced,
       Choice::kWriteOver, Shows::kGoneBox},
      {"a plain folder replaced by a link elsewhere, the folder read moved aside", "parts_real", false,
       Change::kFolderToLink, Choice::kWriteOver, Shows::kGoneBox},
      {"a folder link as it was", "lnk", false, Change::kNone, Choice::kWriteOver, Shows::kNoBox},
      {"a plain folder as it was", "parts_real", false, Change::kNone, Choice::kWriteOver, Shows::kNoBox},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    OpenAndEdit(c.through_link, c.folder);
    const std::string path = Host(std::string("m/") + c.folder + "/p.fig");
    const fs::path read = fs::canonical(fs::path(path).parent_path()) / "p.fig";
    const std::string other = Apply(c.change);
    const auto before = Entries();
    answers.choice = c.choice;
    answers.boxes.clear();
    EXPECT_EQ(view.SaveModel("K:\\m\\main.fig", 0), 1);
    EXPECT_TRUE(Holds("m/main.fig", "floor_edit")) << Read("m/main.fig");
    auto after = Entries();
    // The file the path leads to now is never written, whatever the answer.
    if (!other.empty()) {
      EXPECT_EQ(after.at(other), before.at(other));
    }
    EXPECT_FALSE(fs::exists(dir.path() / "m/C/p.fig"));
    const std::size_t box_count = c.shows == Shows::kNoBox ? 0 : c.shows == Shows::kMovedThenChangedBox ? 2 : 1;
    EXPECT_EQ(answers.boxes.size(), box_count);
    if (answers.boxes.size() != box_count) continue;
    if (c.shows != Shows::kNoBox) {
      const Box& box = answers.boxes[0];
      const bool asks = c.shows != Shows::kGoneBox;
      EXPECT_EQ(box.caption, platform::utf8_to_cp932(asks ? "上書きの確認" : "書き出し失敗"));
      // With the file read gone there is nothing to say Yes to.
      EXPECT_EQ(box.style & platform::kMbButtonsMask, asks ? platform::kMbYesNo : platform::kMbOk);
      if (asks) {
        EXPECT_EQ(box.style & platform::kMbDefaultMask, platform::kMbDefaultButton2);
        EXPECT_NE(box.style & platform::kMbIconWarning, 0u);
      }
      EXPECT_NE(box.text.find(moved), std::string::npos) << box.text;
      EXPECT_EQ(box.text.find(gone) != std::string::npos, !asks) << box.text;
      EXPECT_NE(box.text.find(path), std::string::npos) << box.text;
      EXPECT_NE(box.text.find(read.string()), std::string::npos) << box.text;
      EXPECT_NE(box.text.find(fs::weakly_canonical(path).string()), std::string::npos) << box.text;
    }
    if (c.shows == Shows::kMovedThenChangedBox) {
      EXPECT_NE(answers.boxes[1].text.find(changed), std::string::npos) << answers.boxes[1].text;
    }
    if (c.shows == Shows::kGoneBox || c.choice != Choice::kWriteOver) {
      EXPECT_EQ(after, before);
      EXPECT_NE(Named("Part")->modified, 0);
      EXPECT_EQ(view.HasModifiedRefers(view.root), 1);
      continue;
    }
    // Written where it was read: the part's text, and nothing else changed
    // but the folder it was written in.
    const fs::path written = c.through_link                      ? "m/A/real.fig"
                             : c.folder == std::string("lnk")    ? "m/A/p.fig"
                                                                 : "m/parts_real/p.fig";
    EXPECT_TRUE(Holds(written.string(), "QpartAZ") && Holds(written.string(), "part_edit")) << Read(written.string());
    auto kept = before;
    for (const fs::path& touched : {written, written.parent_path()}) {
      kept.erase(touched.string());
      after.erase(touched.string());
    }
    EXPECT_EQ(after, kept);
    EXPECT_EQ(view.HasModifiedRefers(view.root), 0);
    if (c.shows == Shows::kNoBox) continue;
    // The file read is known as written there: the next save asks only
    // where the path leads, and writes it there again.
    EditRow(InReading("Part"), "part_edit3");
    EditRow(Named("floor"), "floor_edit3");
    answers.boxes.clear();
    EXPECT_EQ(view.SaveModel("K:\\m\\main.fig", 0), 1);
    EXPECT_EQ(answers.boxes.size(), 1u);
    if (answers.boxes.size() != 1) continue;
    EXPECT_NE(answers.boxes[0].text.find(moved), std::string::npos) << answers.boxes[0].text;
    EXPECT_TRUE(Holds(written.string(), "part_edit3")) << Read(written.string());
    if (!other.empty()) {
      EXPECT_EQ(Entries().at(other), before.at(other));
    }
  }
}

// A file replaced once more while the user is asked about it, or just
// before its replace after a Yes, is asked about again: never written
// over unasked.
TEST_F(ChangedFiles, AFileReplacedAfterTheYesIsAskedAboutAgain) {
  OpenAndEdit();
  Apply(Change::kRenamed);
  Apply(Change::kReplacedAtRename);
  answers.choice = Choice::kWriteOver;
  answers.boxes.clear();
  EXPECT_EQ(view.SaveModel("K:\\m\\main.fig", 0), 1);
  platform::set_before_replace_hook({});
  EXPECT_EQ(answers.boxes.size(), 2u);
  EXPECT_TRUE(Holds("m/A/p.fig", "part_edit")) << Read("m/A/p.fig");
  EXPECT_EQ(view.HasModifiedRefers(view.root), 0);
}

// Another user's file of mode 0644, in a folder the user may write, is not
// this user's to replace: the save runs as another user (root may become
// one) and leaves it, its owner and bytes as they were.
TEST_F(ChangedFiles, AnotherUsersFileIsLeftWithABox) {
  constexpr uid_t kOtherUser = 65534;
  if (::geteuid() != 0) GTEST_SKIP() << "the save must run as another user: only root may switch to one";
  OpenAndEdit();
  // The user may go through every folder and write into m/ and m/A; the
  // part stays root's, the model's file is the user's.
  // The user may reach the test's folder through the test program's own,
  // for this test only.
  const char* own = std::getenv("KOBU_TEST_PROGRAM_TMPDIR");
  struct Opened {
    ~Opened() {
      if (!folder.empty()) fs::permissions(folder, fs::perms::others_exec, fs::perm_options::remove);
    }
    fs::path folder;
  } opened;
  for (fs::path at = dir.path().parent_path(); at != at.root_path(); at = at.parent_path()) {
    if ((fs::status(at).permissions() & fs::perms::others_exec) != fs::perms::none) continue;
    if (own == nullptr || at != fs::path(own) || !opened.folder.empty())
      GTEST_SKIP() << "another user cannot reach the test's folder through " << at;
    fs::permissions(at, fs::perms::others_exec, fs::perm_options::add);
    opened.folder = at;
  }
  fs::permissions(dir.path(), fs::perms::others_exec, fs::perm_options::add);
  for (const char* folder : {"m", "m/A"}) fs::permissions(dir.path() / folder, fs::perms::all);
  ASSERT_EQ(::chown(Host("m/main.fig").c_str(), kOtherUser, kOtherUser), 0);
  const auto before = Entries();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child reports by its exit code: 0 when the save left the part
    // with one box of the system's reason.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) ::_exit(2);
    answers.boxes.clear();
    const int saved = view.SaveModel("K:\\m\\main.fig", 0);
    const std::string denied = platform::write_failure_text(std::make_error_code(std::errc::permission_denied));
    const bool one_box = answers.boxes.size() == 1 && answers.boxes[0].caption == platform::utf8_to_cp932("書き出し失敗") &&
                         answers.boxes[0].text.find(denied) != std::string::npos &&
                         answers.boxes[0].text.find("p.fig") != std::string::npos;
    ::_exit(saved == 1 && one_box && Named("Part")->modified != 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 2) << "could not become user " << kOtherUser;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save wrote the part or did not say so once";
  EXPECT_EQ(Entries(), before);
  EXPECT_TRUE(Holds("m/main.fig", "floor_edit")) << Read("m/main.fig");
}

}  // namespace
