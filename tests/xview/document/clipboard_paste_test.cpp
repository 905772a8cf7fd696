/*
 * Checks how clipboard text becomes trunks in an XView, from the raw read up to the paste command.
 * Each test puts text on an in-memory clipboard, has the view read or load it, then finds the
 * resulting trunks by name and checks their parent, children or reference. The fixture installs a
 * replacement clipboard store, a recording prompter and a drive mapping for the whole process, and
 * undoes all three after each test. Paths starting with K: therefore stand for files the tests
 * write into their temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/draw/desktop.h"
#include "common/scramble/peg_scramble.h"
#include "platform/clipboard/clipboard.h"
#include "platform/memory_blocks.h"
#include "platform/path_map.h"
#include "platform/prompts.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/support/temp_dir.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

using xview_test::OwnerWindow;
namespace fs = std::filesystem;

// Kept as raw bytes in the caption, bar, text shape that RecordingPrompter stores, so a whole box
// compares as one string.
const std::string kUnknownForm =
    "\x93\xc7\x82\xdf\x82\xc8\x82\xa2|"  // "読めない"
    "\x83\x4e\x83\x8a\x83\x62\x83\x76\x83\x7b\x81\x5b\x83\x68\x82\xc9\x8f\xe3\x82\xaa\x82\xc1\x82\xc4\x82\xa2\x82\xe9"
    "\x83\x66\x81\x5b\x83\x5e\x82\xcd\x8f\x91\x8e\xae\x95\x73\x96\xbe\x82\xc5\x82\xb7\x81\x42";

// Answers OK to whatever is asked, so a box cannot block a test, and joins caption and text with a
// bar so that one comparison covers both.
struct RecordingPrompter : platform::Prompter {
  int message_box(std::string_view text, std::string_view caption, unsigned) override {
    shown.emplace_back(std::string(caption) + "|" + std::string(text));
    return platform::kIdOk;
  }
  std::vector<std::string> shown;
};

// Fields are separated by commas and the keyword is field 0, so 29 commas put the name in field 29
// and leave those between empty.
std::string TrunkLine(const std::string& name) { return "trunk" + std::string(29, ',') + name; }

class Clipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store that was installed before is kept here, because TearDown has to hand it back.
    previous = platform::set_clipboard_store(platform::make_memory_clipboard_store());
    platform::set_prompter(&prompts);
    platform::path_map().map_drive('K', folder);
  }
  void TearDown() override {
    platform::path_map().clear();
    // The prompter is a member of this fixture, so it must be unregistered before the fixture is
    // destroyed, or the platform would keep a dangling pointer.
    platform::set_prompter(nullptr);
    platform::set_clipboard_store(std::move(previous));
  }
  // A failed ASSERT here only returns from Put; the calling test is marked failed but runs on.
  static void Put(const std::string& text) { ASSERT_EQ(clipboard_put_text(text.c_str(), 0), 1); }
  // Walks the view by index, so matches come back in index order, which callers use to tell one
  // from the next. Trunks with a null name are skipped, since building a std::string from null is
  // undefined. The pointers still belong to the view.
  static std::vector<XTrunk*> Named(const XView& view, const char* name) {
    std::vector<XTrunk*> found;
    for (int i = 0; i < view.trunk_count; ++i) {
      const char* own = view.GetTrunk(i)->head_record().name;
      if (own != nullptr && std::string(own) == name) found.push_back(view.GetTrunk(i));
    }
    return found;
  }
  std::unique_ptr<platform::ClipboardStore> previous;
  RecordingPrompter prompts;
  test_support::TempDir temp;
  // Initialised from temp, so it has to stay declared after it: members are constructed in
  // declaration order.
  const fs::path folder = temp.path();
  OwnerWindow owner;
};

TEST_F(Clipboard, TextIsReadPlainOrWrapped) {
  XView view{owner.handle(), nullptr};
  // Starts at -1 so that the 0 expected below proves the call wrote it even with nothing to read.
  int length = -1;
  char* buffer = view.ReadClipboardText(nullptr, &length, 0);
  EXPECT_EQ(buffer, nullptr);  // nothing on the clipboard
  EXPECT_EQ(length, 0);

  Put("\r\n\n\r" + TrunkLine("a") + "\r\nbox,1,1,1");
  // Each call is given the pointer the last one returned, and only the final pointer is freed at
  // the end. The mixed line breaks in front of the trunk line must be gone from the result.
  buffer = view.ReadClipboardText(buffer, &length, 0);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(std::string(buffer), TrunkLine("a") + "\r\nbox,1,1,1");
  EXPECT_EQ(length, static_cast<int>(std::string(buffer).size()) + 1);
  buffer = view.ReadClipboardText(buffer, &length, 1);
  EXPECT_EQ(std::string(buffer), "{\r\n" + TrunkLine("a") + "\r\nbox,1,1,1\r\n}");
  // 11 is the line break plus the nine characters of the box line, 6 is the opening and closing
  // brace each with its line break, and 1 is the terminating NUL. With a 35-character trunk line
  // that makes 53.
  EXPECT_EQ(length, static_cast<int>(TrunkLine("a").size()) + 11 + 6 + 1);
  std::free(buffer);
}

// A box or ball line does not settle the form: the second case passes over a comment and a box to
// reach REFER, while the third has nothing else and is refused. Blank lines are skipped, and the
// keyword may be upper case.
TEST_F(Clipboard, PasteRecognisesTheFirstTellingLine) {
  struct Case {
    std::string text;
    const char* expect_name;  // null: of no known form
  };
  const std::vector<Case> cases = {
      {"\r\n\r\n  \r\n" + TrunkLine("pasted") + "\r\nbox,0,0,0,,,,,,,,,,1,1,1\r\n", "pasted"},
      {"// note\r\nbox,0,0,0\r\n\r\n\r\n\n\nREFER" + std::string(29, ',') + "ref\r\n", "ref"},
      {"box,0,0,0,,,,,,,,,,1,1,1\r\nball,0,0,0\r\n", nullptr},
      {"!TRUNK\r\n!poly,3,0,0,0,1,0,0,0,1,0\r\n", "3Dtop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    XView view{owner.handle(), nullptr};
    prompts.shown.clear();
    Put(c.text);
    const int before = view.trunk_count;
    // The result is 0 for refused text too, so only the box shown and the trunk count tell the two
    // outcomes apart.
    EXPECT_EQ(view.HandleViewMessage(view.main_window, JCOM_PASTE, 0, 0), 0);
    if (c.expect_name == nullptr) {
      EXPECT_EQ(prompts.shown, std::vector<std::string>{kUnknownForm});
      EXPECT_EQ(view.trunk_count, before);
      continue;
    }
    EXPECT_TRUE(prompts.shown.empty());
    const auto found = Named(view, c.expect_name);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->parent, view.root);
    // The tree window is told to rebuild, then the command window.
    const auto notes = owner.with(JCOM_NOTIFY);
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.back().text, "21779,0,2,21781,0,0,0,0,0,0");
  }
}

TEST_F(Clipboard, ABarePathBecomesAReferenceUnderTheCurrentTrunk) {
  const std::string part = "K:\\part.fig";
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // view reads it.
  std::ofstream(folder / "part.fig") << TrunkLine("inner") << "\r\n";
  XView view{owner.handle(), nullptr};
  const int holder = view.NewTrunk(nullptr, nullptr, nullptr, nullptr, "holder");
  // The second text shows that leading line breaks are skipped and that the path ends at the tab.
  for (const std::string& text : {part, "\r\n" + part + "\tignored\r\n"}) {
    Put(text);
    // Set again before each paste, so the expected parent does not depend on what the previous
    // paste left current.
    view.current_trunk = holder;
    EXPECT_EQ(view.LoadClipboardModel(), 1);
  }
  // A bare "C:\" style path is recognised as well, though it names nothing here.
  Put("Q:\\nowhere\\x.fig");
  view.current_trunk = holder;
  EXPECT_EQ(view.PasteClipboardText(), 1);
  const auto refs = Named(view, "ReferF clip");
  ASSERT_EQ(refs.size(), 3u);
  // Only the first two references name a real file; the third uses the unmapped Q: drive, so it
  // exists but has no children.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(refs[i]->parent, view.GetTrunk(holder));
    EXPECT_EQ(std::string(refs[i]->head_record().frefer), part);
    ASSERT_EQ(refs[i]->child_count(), 1);
    EXPECT_EQ(std::string(refs[i]->child(0)->head_record().name), "inner");
  }
  EXPECT_EQ(refs[2]->child_count(), 0);
}

// A pasted path and a project folder are taken whole at any length: the
// part below folders of 600 bytes is referred to and read, and a relative
// path resolves in the long project folder; the short ones are controls.
TEST_F(Clipboard, LongPastedPathsAreTakenWhole) {
  for (const std::size_t length : {100u, 600u}) {
    SCOPED_TRACE(length);
    // The length is split over three nested folders because common file systems limit one name to
    // 255 bytes. 600 gives 200 each; 100 gives 33, 33 and 34, the last taking the remainder.
    const std::string a(length / 3, 'a'), b(length / 3, 'b'), c(length - 2 * (length / 3), 'c');
    fs::create_directories(folder / a / b / c);
    std::ofstream(folder / a / b / c / "part.fig") << TrunkLine("deep") << "\r\n";
    const std::string deep = "K:\\" + a + "\\" + b + "\\" + c + "\\";
    XView view{owner.handle(), nullptr};
    Put(deep + "part.fig");
    EXPECT_EQ(view.LoadClipboardModel(), 1);
    const auto refs = Named(view, "ReferF clip");
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(std::string(refs[0]->head_record().frefer), deep + "part.fig");
    EXPECT_EQ(Named(view, "deep").size(), 1u);
    // main.fig is never created: only the folder part of the ProjectSet path matters for finding
    // part.fig.
    Put("ProjectSet\t" + deep + "main.fig\r\nrefer" + std::string(29, ',') + "p,,R;;part.fig\r\n");
    view.current_trunk = 0;
    EXPECT_EQ(view.LoadClipboardModel(), 1);
    EXPECT_EQ(Named(view, "deep").size(), 2u);  // the relative path resolved in the project folder
  }
}

TEST_F(Clipboard, ScrambledTextReadsLikeThePlainOne) {
  std::string text = TrunkLine("secret") + "\r\nbox,0,0,0,,,,,,,,,,1,1,1\r\n";
  std::string scrambled = text;
  // Scrambling works in place and adds a header, so the buffer is enlarged first; the one spare
  // byte is cut off again below.
  scrambled.resize(text.size() + kPegHeaderSize + 1);
  ASSERT_EQ(peg_scramble(scrambled.data(), static_cast<int>(text.size()), static_cast<int>(scrambled.size())),
            static_cast<int>(text.size()) + kPegHeaderSize);
  scrambled.resize(text.size() + kPegHeaderSize);
  // Makes sure the name is really hidden, so finding it later proves the view unscrambled the
  // text.
  ASSERT_EQ(scrambled.find("secret"), std::string::npos);
  // Its header holds NUL bytes: it travels with its length, in a block with room to spare.
  const platform::MemHandle block = platform::mem_alloc(platform::kMemMoveable | platform::kMemZeroInit, scrambled.size() + 16);
  std::memcpy(platform::mem_lock(block), scrambled.data(), scrambled.size());
  platform::mem_unlock(block);
  ASSERT_TRUE(platform::clipboard_open());
  platform::clipboard_empty();
  ASSERT_TRUE(platform::clipboard_set_data(platform::kClipText, block));
  platform::clipboard_close();
  XView view{owner.handle(), nullptr};
  std::string read;
  ASSERT_TRUE(view.ReadClipboardText(read, 0));
  // Compares length as well as content, so neither the header nor the block's 16 spare zero bytes
  // may end up in the string.
  EXPECT_EQ(read, text);
  EXPECT_EQ(view.LoadClipboardModel(), 1);
  EXPECT_EQ(Named(view, "secret").size(), 1u);
}

TEST_F(Clipboard, ProjectFolderHoldsForThePasteOnly) {
  fs::create_directories(folder / "project");
  std::ofstream(folder / "project" / "part.fig") << TrunkLine("from project") << "\r\n";
  XView view{owner.handle(), nullptr};
  const std::string before = "K:\\mine.fig";
  view.SetModelFilePath(before.c_str(), 1);
  const std::string named = "K:\\project\\main.fig";
  // part.fig exists only below the project folder, so resolving it against the view's own folder,
  // K:\, would find nothing.
  Put("ProjectSet\t" + named + "\r\nrefer" + std::string(29, ',') + "p,,R;;part.fig\r\n");
  EXPECT_EQ(view.LoadClipboardModel(), 1);
  EXPECT_EQ(Named(view, "from project").size(), 1u);  // the relative path resolved there
  // The view's own folder and file name, and the root's reference, must read as they did before
  // the paste.
  EXPECT_EQ(std::string(view.model_folder) + view.model_file_name, before);
  EXPECT_EQ(std::string(view.root->head_record().frefer), before);
}

TEST_F(Clipboard, TemporaryCarrierTakesTheClipboardsTrunks) {
  XView view{owner.handle(), nullptr};
  // The braces nest "inner" under "first", so the carrier gets two direct children, not three.
  Put("\r\n" + TrunkLine("first") + "\r\n{\r\n" + TrunkLine("inner") + "\r\n}\r\n" + TrunkLine("second"));
  const int index = view.LoadClipboardAsTemp();
  XTrunk* carrier = view.GetTrunk(index);
  ASSERT_NE(carrier, nullptr);
  EXPECT_EQ(std::string(carrier->head_record().name), "ClipRef");
  EXPECT_EQ(carrier->parent, view.root);
  ASSERT_EQ(carrier->child_count(), 2);
  EXPECT_EQ(std::string(carrier->child(0)->head_record().name), "first");
  EXPECT_EQ(carrier->child(0)->child_count(), 1);
  EXPECT_EQ(std::string(carrier->child(1)->head_record().name), "second");
  // An empty clipboard leaves the carrier empty.
  ASSERT_TRUE(platform::clipboard_open());
  platform::clipboard_empty();
  platform::clipboard_close();
  EXPECT_EQ(view.GetTrunk(view.LoadClipboardAsTemp())->child_count(), 0);
}

}  // namespace
