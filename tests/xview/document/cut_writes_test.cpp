// A save of a part of two names (parts/p.fig and other/h.fig) killed while
// it wrote over the part's bytes: the next open or save of the part, by
// either name, finds it and finishes it, so that both names read one whole
// text, and a box names the file where its bytes had been touched.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/cut_write.h"
#include "platform/cut_write_record.h"
#include "platform/file_identity.h"
#include "platform/lasting_file_key.h"
#include "platform/unique_fd.h"
#include "platform/host_name.h"
#include "platform/prompts.h"
#include "platform/text_digest.h"
#include "platform/text_codec.h"
#include "tests/xview/document/saving_view_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::CutWriteStep;

constexpr std::uint64_t kChunk = 1 << 16;

// A part of the trunk named, with filler lines that make it span chunks
// (lines of no known kind, kept as the box's leading lines).
std::string PartText(const std::string& trunk, std::size_t size) {
  std::string text = "trunk,name=" + trunk + "\r\n";
  for (int n = 0; text.size() < size; ++n) text += "memo," + trunk + " filler line " + std::to_string(n) + "\r\n";
  return text + "box,name=b\r\n";
}

const std::string kOld = PartText("QoldZ", 200'000);
const std::string kNew = PartText("QnewZ", 300'000);

struct Box {
  std::string text;
  std::string caption;
};

// Keeps every box; a question is answered No, as Escape would.
struct Boxes : platform::Prompter {
  int message_box(std::string_view text, std::string_view caption, unsigned style) override {
    shown.push_back({std::string(text), std::string(caption)});
    return (style & platform::kMbButtonsMask) == platform::kMbOk ? platform::kIdOk : platform::kIdNo;
  }
  std::vector<Box> shown;
};

class CutWrites : public xview_test::SavingViewFixture {
 protected:
  void SetUp() override {
    SavingViewFixture::SetUp();
    platform::set_prompter(&boxes);
    dir.write("m/main.fig", "trunk,name=floor\r\n" + xview_test::Refer("Part", "..\\parts\\p.fig"));
    dir.write("m/other.fig", "trunk,name=floor\r\n" + xview_test::Refer("Part", "..\\other\\h.fig"));
    MakePart();
  }
  // The part afresh, with its old text, under both names.
  void MakePart() {
    fs::remove_all(dir.path() / "parts");
    fs::remove_all(dir.path() / "other");
    dir.write("parts/p.fig", kOld);
    fs::create_directories(dir.path() / "other");
    fs::create_hard_link(dir.path() / "parts/p.fig", dir.path() / "other/h.fig");
  }
  // The program's save of the new text, killed at the step and offset, in
  // a process of its own (the fixture's threads make a fork unsafe).
  void SaveKilledAt(CutWriteStep step, std::uint64_t offset) {
    dir.write("new.txt", kNew);
    const std::string step_arg = std::to_string(static_cast<int>(step));
    const std::string offset_arg = std::to_string(offset);
    const std::string part = (dir.path() / "parts/p.fig").string();
    const std::string text = (dir.path() / "new.txt").string();
    char* const args[] = {const_cast<char*>(KOBU_KILLED_SAVE), const_cast<char*>(step_arg.c_str()),
                          const_cast<char*>(offset_arg.c_str()), const_cast<char*>(part.c_str()),
                          const_cast<char*>(text.c_str()), nullptr};
    const pid_t child = fork();
    if (child == 0) {
      execv(KOBU_KILLED_SAVE, args);
      _exit(2);
    }
    int status = 0;
    ASSERT_GT(child, 0);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not stopped";
  }
  // Both names read the one text given.
  void ExpectBothNamesHold(const std::string& text) {
    EXPECT_TRUE(Read("parts/p.fig") == text) << "parts/p.fig holds no whole text";
    EXPECT_TRUE(Read("other/h.fig") == text) << "other/h.fig holds no whole text";
  }
  // The boxes of the repair, which name the file by the name looked at.
  std::vector<Box> RepairBoxes() const {
    std::vector<Box> repairs;
    for (const Box& box : boxes.shown)
      if (box.caption == platform::utf8_to_cp932("書き出しの復旧")) repairs.push_back(box);
    return repairs;
  }
  std::string Shown(const std::string& name) const {
    return platform::stored_from_host_name((dir.path() / name).string());
  }
  Boxes boxes;
};

TEST_F(CutWrites, TheNextOpenByEitherNameReadsOneWholeText) {
  const struct {
    CutWriteStep step;
    std::uint64_t offset;
    bool other_name;
    bool finished;  // the new text read, else the old one
    bool box;       // the file's bytes had been touched
  } cases[] = {
      {CutWriteStep::kOldCopy, kChunk, false, false, false},
      {CutWriteStep::kCopiesWhole, 0, false, true, false},
      {CutWriteStep::kOverwrite, kChunk, false, true, true},
      {CutWriteStep::kOverwrite, kChunk, true, true, true},
      {CutWriteStep::kOverwrite, 4 * kChunk, true, true, true},
      {CutWriteStep::kFileSynced, 0, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("step " + std::to_string(static_cast<int>(c.step)) + " at " + std::to_string(c.offset) +
                 (c.other_name ? ", opened by other/h.fig" : ", opened by parts/p.fig"));
    MakePart();
    SaveKilledAt(c.step, c.offset);
    boxes.shown.clear();
    ASSERT_EQ(view.OpenModelAndShow(c.other_name ? "K:\\m\\other.fig" : "K:\\m\\main.fig"), 1);
    ASSERT_NE(InReading("Part"), nullptr);
    EXPECT_EQ(std::string(InReading("Part")->head_record().name.get()), c.finished ? "QnewZ" : "QoldZ");
    ExpectBothNamesHold(c.finished ? kNew : kOld);
    const std::vector<Box> repairs = RepairBoxes();
    ASSERT_EQ(repairs.size(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_NE(repairs[0].text.find(Shown(c.other_name ? "other/h.fig" : "parts/p.fig")), std::string::npos)
          << "the box does not name the file opened";
      EXPECT_NE(repairs[0].text.find(platform::utf8_to_cp932("書き出そうとした内容で書き出しを終えました")),
                std::string::npos);
    }
    EXPECT_EQ(platform::repair_cut_write(dir.path() / "parts/p.fig", platform::CutWriteLook::kTellsUser).repair, platform::CutWriteRepair::kNone);
  }
}

// The part read whole, edited, and then a save of it by another program
// of this kind killed in the middle: the view's save finds the cut write
// by the other name and finishes it before it looks at the file, says so,
// and then asks before writing over a file that is no longer as it read
// it. Left, both names hold the finished text and the edit stays.
TEST_F(CutWrites, TheNextSaveFinishesTheCutWriteFirst) {
  ASSERT_EQ(view.OpenModelAndShow("K:\\m\\other.fig"), 1);
  ASSERT_NE(InReading("Part"), nullptr);
  EditRow(InReading("Part"), "part_edit");
  SaveKilledAt(CutWriteStep::kOverwrite, 2 * kChunk);
  boxes.shown.clear();
  view.SetRootModified();
  view.SaveModel("K:\\m\\other.fig", 0);
  const std::vector<Box> repairs = RepairBoxes();
  ASSERT_EQ(repairs.size(), 1u);
  EXPECT_NE(repairs[0].text.find(Shown("other/h.fig")), std::string::npos);
  ASSERT_FALSE(boxes.shown.empty());
  EXPECT_EQ(boxes.shown[0].caption, platform::utf8_to_cp932("書き出しの復旧")) << "the repair came after the look";
  ExpectBothNamesHold(kNew);
  EXPECT_NE(InReading("Part")->modified, 0) << "the edit was dropped";
}

// A part of several names is known by its text's digest from its read to
// each save, so that a save copies its old text aside without reading it
// for that digest; a part of one name, replaced by its saves, never is.
TEST_F(CutWrites, APartOfSeveralNamesIsKnownByItsTextsDigestFromReadToSave) {
  dir.write("m/single.fig", "trunk,name=floor\r\n" + xview_test::Refer("Part", "..\\single\\s.fig"));
  dir.write("single/s.fig", kOld);
  ASSERT_EQ(view.OpenModelAndShow("K:\\m\\main.fig"), 1);
  ASSERT_NE(Named("Part"), nullptr);
  EXPECT_EQ(Named("Part")->read_text_digest, platform::text_digest_of(kOld));
  for (const char* edit : {"first_edit", "second_edit"}) {
    EditRow(InReading("Part"), edit);
    view.SetRootModified();
    view.SaveModel("K:\\m\\main.fig", 0);
    const std::string saved = Read("parts/p.fig");
    ASSERT_NE(saved.find(edit), std::string::npos) << edit << " was not saved";
    EXPECT_EQ(Named("Part")->read_text_digest, platform::text_digest_of(saved)) << edit;
  }
  ASSERT_EQ(view.OpenModelAndShow("K:\\m\\single.fig"), 1);
  ASSERT_NE(Named("Part"), nullptr);
  EXPECT_FALSE(Named("Part")->read_text_digest.has_value());
}

// The copies of the cut write, in the records folder.
std::vector<fs::path> CopiesKept() {
  std::vector<fs::path> copies;
  std::error_code ec;
  for (fs::directory_iterator it(platform::cut_write_records_folder(), ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.ends_with(".old") || name.ends_with(".new")) copies.push_back(it->path());
  }
  return copies;
}

// A cut whose new text can no longer be proven (its copy removed, or
// replaced by another text): the open reads the part as it stands, and a
// box names the file, says it may hold a mixed text and names where the
// copies were. The record goes with the box: the next open shows none.
TEST_F(CutWrites, AnOpenThatCannotProveTheNewTextSaysThePartMayBeMixed) {
  const struct {
    const char* what;
    bool replaced;
  } cases[] = {{"the new text's copy removed", false}, {"the new text's copy replaced", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakePart();
    SaveKilledAt(CutWriteStep::kOverwrite, 2 * kChunk);
    const std::string mixed = Read("parts/p.fig");
    const std::vector<fs::path> copies = CopiesKept();
    ASSERT_EQ(copies.size(), 2u);
    for (const fs::path& copy : copies) {
      if (copy.extension() != ".new") continue;
      fs::remove(copy);
      if (c.replaced) platform::write_file_atomic(copy, kOld);
    }
    boxes.shown.clear();
    ASSERT_EQ(view.OpenModelAndShow("K:\\m\\other.fig"), 1);
    EXPECT_TRUE(Read("other/h.fig") == mixed) << "the part was written from nothing proven";
    const std::vector<Box> repairs = RepairBoxes();
    ASSERT_EQ(repairs.size(), 1u) << "no box says the part may be mixed";
    EXPECT_NE(repairs[0].text.find(Shown("other/h.fig")), std::string::npos) << "the box does not name the part";
    EXPECT_NE(repairs[0].text.find(platform::utf8_to_cp932("混ざっているかもしれません")), std::string::npos);
    for (const fs::path& copy : copies)
      EXPECT_NE(repairs[0].text.find(platform::stored_from_host_name(copy.string())), std::string::npos)
          << "the box does not say where the copies were";
    boxes.shown.clear();
    ASSERT_EQ(view.OpenModelAndShow("K:\\m\\other.fig"), 1);
    EXPECT_TRUE(RepairBoxes().empty()) << "the record stayed after its box";
    fs::remove_all(platform::cut_write_records_folder());
  }
}

// The part's folder renamed after the cut, the part opened by its other
// name: the write is finished from the copies kept, both names read the
// new text, the box says so, and nothing is left.
TEST_F(CutWrites, AnOpenByTheOtherNameAfterTheFolderMovedFinishesTheWrite) {
  SaveKilledAt(CutWriteStep::kOverwrite, 2 * kChunk);
  fs::rename(dir.path() / "parts", dir.path() / "moved");
  boxes.shown.clear();
  ASSERT_EQ(view.OpenModelAndShow("K:\\m\\other.fig"), 1);
  EXPECT_EQ(std::string(InReading("Part")->head_record().name.get()), "QnewZ");
  EXPECT_TRUE(Read("other/h.fig") == kNew);
  EXPECT_TRUE(Read("moved/p.fig") == kNew);
  const std::vector<Box> repairs = RepairBoxes();
  ASSERT_EQ(repairs.size(), 1u);
  EXPECT_NE(repairs[0].text.find(platform::utf8_to_cp932("書き出そうとした内容で書き出しを終えました")),
            std::string::npos);
  EXPECT_TRUE(fs::is_empty(platform::cut_write_records_folder())) << "a record or a copy was left";
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "moved"), {}), 1);
}

// A copy of the disk beside it (its part of the very same key, the mixed
// text the cut left): its open leaves its part as it is and says that it
// may be mixed, naming it, the file written and the record kept for that
// file; the open of the model on the disk then finishes the write.
TEST_F(CutWrites, ABlockCopysOpenLeavesItsPartAndTellsIt) {
  SaveKilledAt(CutWriteStep::kOverwrite, 2 * kChunk);
  const std::string mixed = Read("parts/p.fig");
  for (const char* name : {"m/main.fig", "parts/p.fig"}) dir.write(std::string("copy/") + name, Read(name));
  const platform::UniqueFd cut(::open((dir.path() / "parts/p.fig").c_str(), O_RDONLY | O_CLOEXEC));
  const platform::LastingFileKey key = *platform::lasting_file_key(cut.get());
  const std::uint64_t copy_inode = platform::file_id(dir.path() / "copy/parts/p.fig")->inode;
  platform::set_lasting_file_key_hook([&](platform::LastingFileKey& seen) {
    if (seen.inode == copy_inode) seen = key;
  });
  boxes.shown.clear();
  ASSERT_EQ(view.OpenModelAndShow("K:\\copy\\m\\main.fig"), 1);
  platform::set_lasting_file_key_hook({});
  EXPECT_TRUE(Read("copy/parts/p.fig") == mixed) << "the copy's part was written";
  ASSERT_EQ(RepairBoxes().size(), 1u);
  const std::string text = RepairBoxes()[0].text;
  for (const std::string& named : {Shown("copy/parts/p.fig"), Shown("parts/p.fig")})
    EXPECT_NE(text.find(named), std::string::npos) << "the box does not name " << named;
  EXPECT_NE(text.find(platform::utf8_to_cp932("混ざっているかもしれません")), std::string::npos);
  EXPECT_NE(text.find("0.5 MB"), std::string::npos) << "the box does not say what the kept texts take";
  boxes.shown.clear();
  ASSERT_EQ(view.OpenModelAndShow("K:\\m\\main.fig"), 1);
  ExpectBothNamesHold(kNew);
  ASSERT_EQ(RepairBoxes().size(), 1u);
  EXPECT_NE(RepairBoxes()[0].text.find(platform::utf8_to_cp932("書き出そうとした内容で書き出しを終えました")),
            std::string::npos);
}

// An entry at the part's record name that cannot be read: the open tells
// it, naming the entry and the part; the save of the part is refused with
// that box and writes nothing, and the part's change stays; once the entry
// is removed, the save goes through.
TEST_F(CutWrites, AnUnreadableRecordRefusesTheSaveWithItsBox) {
  SaveKilledAt(CutWriteStep::kOverwrite, 2 * kChunk);
  const std::string mixed = Read("parts/p.fig");
  fs::path record;
  for (const auto& entry : fs::directory_iterator(platform::cut_write_records_folder()))
    if (entry.path().extension().empty()) record = entry.path();
  ASSERT_FALSE(record.empty());
  fs::remove(record);
  ASSERT_EQ(::mkfifo(record.c_str(), 0600), 0);
  boxes.shown.clear();
  ASSERT_EQ(view.OpenModelAndShow("K:\\m\\other.fig"), 1);
  const auto names_both = [&](const Box& box) {
    return box.text.find(platform::stored_from_host_name(record.string())) != std::string::npos &&
           box.text.find(Shown("other/h.fig")) != std::string::npos &&
           box.text.find(platform::utf8_to_cp932("記録を削除するまで、このファイルは保存できません")) !=
               std::string::npos;
  };
  ASSERT_EQ(RepairBoxes().size(), 1u);
  EXPECT_TRUE(names_both(RepairBoxes()[0]));
  EditRow(InReading("Part"), "part_edit");
  boxes.shown.clear();
  view.SetRootModified();
  view.SaveModel("K:\\m\\other.fig", 0);
  ASSERT_EQ(RepairBoxes().size(), 1u) << "the save was not refused with the box";
  EXPECT_TRUE(names_both(RepairBoxes()[0]));
  EXPECT_TRUE(Read("other/h.fig") == mixed) << "the part was written";
  EXPECT_NE(InReading("Part")->modified, 0) << "the edit was dropped";
  EXPECT_EQ(fs::status(record).type(), fs::file_type::fifo) << "the entry was removed";
  fs::remove(record);
  boxes.shown.clear();
  view.SetRootModified();
  view.SaveModel("K:\\m\\other.fig", 0);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(InReading("Part")->modified, 0);
  EXPECT_NE(Read("parts/p.fig").find("part_edit"), std::string::npos);
}

// The folder of the records cannot be used: the save of the part of two
// names fails, and its box names that folder and why, and says that no
// file of several names can be saved until it works; the part is as it
// was. Rows that need a mount of their own are left out where the test
// may not mount one.
class CutWriteRecordsFolder : public CutWrites {
 protected:
  void SetUp() override {
    CutWrites::SetUp();
    for (const char* name : {"XDG_STATE_HOME", "HOME"})
      if (const char* value = std::getenv(name)) saved_env.emplace_back(name, value);
  }
  void TearDown() override {
    if (mounted) ::umount2(state.c_str(), MNT_DETACH);
    for (const auto& [name, value] : saved_env) setenv(name.c_str(), value.c_str(), 1);
    CutWrites::TearDown();
  }
  std::vector<std::pair<std::string, std::string>> saved_env;
  fs::path state;
  bool mounted = false;
};

TEST_F(CutWriteRecordsFolder, ASaveThatCannotKeepItsRecordNamesTheRecordsFolder) {
  enum class Way { kPlainFile, kLinkToNothing, kReadOnly, kFull, kUnset };
  const struct {
    const char* what;
    Way way;
  } cases[] = {
      {"a plain file", Way::kPlainFile},     {"a link to nothing", Way::kLinkToNothing},
      {"on a read-only mount", Way::kReadOnly}, {"on a full disk", Way::kFull},
      {"HOME and XDG_STATE_HOME unset", Way::kUnset},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakePart();
    state = dir.path() / ("state-" + std::to_string(static_cast<int>(c.way)));
    const fs::path records = state / "kobu/cut-writes";
    fs::create_directories(records.parent_path());
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    switch (c.way) {
      case Way::kPlainFile: dir.write(fs::relative(records, dir.path()).string(), "not a folder"); break;
      case Way::kLinkToNothing: fs::create_directory_symlink(state / "gone", records); break;
      case Way::kReadOnly:
      case Way::kFull:
        fs::create_directories(records);
        mounted = ::mount("tmpfs", records.c_str(), "tmpfs", c.way == Way::kReadOnly ? MS_RDONLY : 0, "size=4k") == 0;
        if (!mounted) continue;
        if (c.way == Way::kFull) {
          std::FILE* filler = std::fopen((records / "filler").c_str(), "wb");
          ASSERT_NE(filler, nullptr);
          const std::string block(4096, 'f');
          while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
          }
          std::fclose(filler);
        }
        break;
      case Way::kUnset:
        unsetenv("XDG_STATE_HOME");
        unsetenv("HOME");
        break;
    }
    ASSERT_EQ(view.OpenModelAndShow("K:\\m\\main.fig"), 1);
    EditRow(InReading("Part"), "part_edit");
    boxes.shown.clear();
    view.SetRootModified();
    view.SaveModel("K:\\m\\main.fig", 0);
    if (mounted) ::umount2(records.c_str(), MNT_DETACH);
    mounted = false;
    for (const auto& [name, value] : saved_env) setenv(name.c_str(), value.c_str(), 1);
    ExpectBothNamesHold(kOld);
    const Box* failed = nullptr;
    for (const Box& box : boxes.shown)
      if (box.caption == platform::utf8_to_cp932("書き出し失敗") && box.text.find(Shown("parts/p.fig")) != std::string::npos)
        failed = &box;
    ASSERT_NE(failed, nullptr) << "no box of the failed save of the part";
    const std::string folder = c.way == Way::kUnset ? platform::utf8_to_cp932("HOME と XDG_STATE_HOME")
                                                    : platform::stored_from_host_name(records.string());
    EXPECT_NE(failed->text.find(folder), std::string::npos) << "the box does not name the records folder";
    EXPECT_NE(failed->text.find(platform::utf8_to_cp932("複数の名前を持つファイルは保存できません")), std::string::npos);
  }
}

}  // namespace
