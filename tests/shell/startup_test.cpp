// The start of the run: the start-up search, the first model shown on real
// pixels, the new model when nothing is found, and a command-line model
// that cannot be opened.
#include <chrono>
#include <filesystem>

#include "common/geometry/scene_matrix.h"
#include "common/text/heap_string.h"
#include "platform/input_state.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "shell/commands.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/program_paths.h"
#include "shell/startup_search.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/blocking_pipe.h"
#include "tests/support/wait_deadline.h"
#include "xview/core/xview.h"

namespace {

using shell_test::ShellTest;

// The view's root counts as a trunk too, so a model of this one line opens with a trunk_count of
// 2.
constexpr const char* kOneTrunk = "trunk,name=A\r\n";

// The files are added from the last choice to the first and none is taken away, so each new answer
// shows that the newer file wins over those already there: startup.fig, then kobu.fig, then
// kobu.peg.
TEST_F(ShellTest, StartupSearchTakesTheFirstCandidateInOrder) {
  const std::string folder = program_paths().folder();
  EXPECT_EQ(find_startup_model(folder, "kobu"), std::nullopt);
  write_beside_program("startup.fig", kOneTrunk);
  // The folder's text must already end with its separator, as the name is joined to it directly.
  EXPECT_EQ(find_startup_model(folder, "kobu"), folder + "startup.fig");
  write_beside_program("kobu.fig", kOneTrunk);
  EXPECT_EQ(find_startup_model(folder, "kobu"), folder + "kobu.fig");
  write_beside_program("kobu.peg", kOneTrunk);
  EXPECT_EQ(find_startup_model(folder, "kobu"), folder + "kobu.peg");
}

TEST_F(ShellTest, StartupTextNamesAWebModelUncheckedAndALocalOneOnlyWhenItExists) {
  const std::string folder = program_paths().folder();
  // Only the first line counts, and its line end must not become part of the address.
  write_beside_program("startup.txt", "http://h/a.fig\r\nignored\r\n");
  EXPECT_EQ(find_startup_model(folder, "kobu"), "http://h/a.fig");
  write_beside_program("startup.txt", "missing.fig\n");
  EXPECT_EQ(find_startup_model(folder, "kobu"), std::nullopt);
  // An empty first line names nothing; joined to the folder it would give the program's folder
  // itself, which exists.
  write_beside_program("startup.txt", "\r\n");
  EXPECT_EQ(find_startup_model(folder, "kobu"), std::nullopt);
  const std::string named = write_beside_program("models/first.fig", kOneTrunk);
  write_beside_program("startup.txt", "models/first.fig\r\n");
  const auto found = find_startup_model(folder, "kobu");
  // Stops the test here when nothing was found, as the next line reads the value.
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, named);
}

// The first line is taken whole: a model below folders of 2,250 bytes is
// found as one below a single folder is.
TEST_F(ShellTest, StartupTextNamesAModelAtAnyLength) {
  const std::string folder = program_paths().folder();
  // Each folder adds 250 bytes and a slash, so a depth of 9 puts 9 * 251 = 2,259 bytes before the
  // file name. The length has to come from many folders, since file systems commonly limit a
  // single name to 255 bytes.
  for (const int depth : {1, 9}) {
    std::string relative;
    for (int i = 0; i < depth; ++i) relative += std::string(250, static_cast<char>('a' + i)) + "/";
    const std::string named = write_beside_program(relative + "first.fig", kOneTrunk);
    write_beside_program("startup.txt", relative + "first.fig\r\n");
    EXPECT_EQ(find_startup_model(folder, "kobu"), named) << depth;
  }
}

TEST_F(ShellTest, StartupTextThatIsAPipeIsPassedOverWithoutWaiting) {
  const std::string folder = program_paths().folder();
  // mkfifo makes no parent folders, so the program's folder must exist before the pipe is made.
  std::filesystem::create_directories(program_folder());
  const std::filesystem::path pipe = program_folder() / "startup.txt";
  ASSERT_TRUE(test_support::make_pipe(pipe));
  // Starts with a value the search would not give, so that the nullopt below can only come from a
  // search that ran to its end.
  std::optional<std::string> found = "unread";
  // The search writes found from another thread. ends_within returns only after that work has
  // ended, so the check below reads the final value.
  EXPECT_TRUE(test_support::ends_within(test_support::kWaitDeadline, pipe, [&] { found = find_startup_model(folder, "kobu"); }));
  EXPECT_EQ(found, std::nullopt);
}

TEST_F(ShellTest, CommandLineModelIsOpenedAndItsFirstPictureShown) {
  const std::string model = sample("block.fig");
  ASSERT_EQ(start({model}), 1);
  EXPECT_GT(xview().trunk_count, 1);
  EXPECT_STREQ(xview().model_file_name, "block.fig");
  EXPECT_EQ(frame().windowTitle().toStdString(), "KOBUstudio " + shell_test::with_slashes(model));
  ASSERT_FALSE(app->recent().entries().empty());
  EXPECT_EQ(app->recent().entries().front(), model);
  const QImage shown = picture();
  ASSERT_FALSE(shown.isNull());
  EXPECT_TRUE(shell_test::reddish(shown.pixel(shown.width() / 2, shown.height() / 2)));
  EXPECT_GT(shell_test::share(shown, shell_test::reddish), 0.2);
  // The mask drops the alpha byte: opaque black is 0xFF000000 and would not compare equal to 0
  // without it.
  EXPECT_EQ(shown.pixel(1, 1) & 0xFFFFFF, 0u) << "the black background around the model";
}

TEST_F(ShellTest, FileNewShowsTheEmptyModelAtOnce) {
  ASSERT_EQ(start({sample("block.fig")}), 1);
  // Makes sure that red was on the picture before; without this the share of 0 at the end would
  // also hold for a model that was never drawn.
  ASSERT_GT(shell_test::share(picture(), shell_test::reddish), 0.2);
  view().OnFileNew();
  EXPECT_EQ(xview().trunk_count, 1);
  EXPECT_EQ(shell_test::share(picture(), shell_test::reddish), 0.0);
}

TEST_F(ShellTest, AStartupTextNamingAMissingModelLeavesTheNewEmptyModelAndTheDefaultDataFolder) {
  write_beside_program("startup.txt", "missing.fig\r\n");
  // A missing model named by startup.txt does not end the run: start gives 1 here, but 0 when the
  // missing model comes from the command line.
  ASSERT_EQ(start(), 1);
  EXPECT_EQ(xview().trunk_count, 1);
  EXPECT_EQ(frame().windowTitle().toStdString(), "KOBUstudio " + shell_test::with_slashes(default_data_folder()));
  EXPECT_EQ(shell_test::share(picture(), shell_test::reddish), 0.0);
}

TEST_F(ShellTest, StartupModelIsOpenedWhenNothingIsNamed) {
  write_beside_program("startup.fig", "trunk,name=S\r\nbox,0,0,0,,,,,,0,,,,100,100,100\r\n");
  ASSERT_EQ(start(), 1);
  EXPECT_STREQ(xview().model_file_name, "startup.fig");
  EXPECT_EQ(xview().trunk_count, 2);
}

TEST_F(ShellTest, CommandLineModelWithOnlyTheRootIsFollowedByTheSearch) {
  write_beside_program("startup.fig", "trunk,name=S\r\n");
  // The file holds a setting but no trunk and no item, so after it is opened there is still only
  // the root, and the search goes on to startup.fig.
  const std::string empty = write_beside_program("models/empty.fig", "set\thaikei\t1\t2\t3\r\n");
  ASSERT_EQ(start({empty}), 1);
  EXPECT_STREQ(xview().model_file_name, "startup.fig");
}

TEST_F(ShellTest, CommandLineModelOfItemsAloneStaysOpen) {
  write_beside_program("startup.fig", "trunk,name=S\r\n");
  // A box with no trunk line before it. Its one item is enough to keep the model open, although
  // startup.fig is there to be found.
  const std::string items = write_beside_program("models/items.fig", "box,0,0,0,,,,,,0,,,,100,100,100\r\n");
  ASSERT_EQ(start({items}), 1);
  EXPECT_STREQ(xview().model_file_name, "items.fig");
  EXPECT_EQ(xview().loaded_item_count, 1);
}

TEST_F(ShellTest, EverySampleModelOpensWithItsTrunks) {
  // The counts include the root, so block.fig has one trunk of its own and room.fig four. Both are
  // opened in the same run, which also shows that the second model replaces the first instead of
  // adding to it. The room must stay last, because the picture checked after the loop is of the
  // model opened last.
  const std::pair<const char*, int> samples[] = {{"block.fig", 2}, {"room.fig", 5}};
  ASSERT_EQ(start(), 1);
  for (const auto& [name, trunks] : samples) {
    EXPECT_EQ(app->OpenDocumentFile(sample(name)), 1) << name;
    EXPECT_EQ(xview().trunk_count, trunks) << name;
  }
  // Blue has to be more than twice red and above 80: (30, 30, 120) counts, while a nearly black
  // (0, 0, 5) is kept out by the second bound.
  EXPECT_GT(shell_test::share(picture(), [](QRgb p) { return qBlue(p) > 2 * qRed(p) && qBlue(p) > 80; }), 0.0)
      << "the blue ball of the room";
}

// The program's console lines (the toolkit may add lines of its own).
std::string own_lines(const std::string& console) {
  std::string own;
  std::size_t start = 0;
  while (start < console.size()) {
    // Without a further newline find gives npos, which min brings down to the text's size, so an
    // unended last line is kept as well: "other\nkobu: x" gives "kobu: x\n".
    const std::size_t end = std::min(console.find('\n', start), console.size());
    // 6 is the length of "kobu: " and must change with it.
    if (console.compare(start, 6, "kobu: ") == 0) own += console.substr(start, end - start) + "\n";
    start = end + 1;
  }
  return own;
}

// Every console line names the file as this machine does.
TEST_F(ShellTest, CommandLineModelThatCannotBeOpenedIsToldAndEndsTheRun) {
  const std::filesystem::path host = temp.path() / "nowhere.fig";
  // The prompt comes up while start runs, so its answer has to be ready before. The literal is
  // UTF-8 and is turned into code page 932 for the comparison.
  prompts.expect(platform::utf8_to_cp932("開く"), host.string(), platform::kIdOk);
  testing::internal::CaptureStderr();
  EXPECT_EQ(start({stored_path(host)}), 0);
  // Two lines are due in this order: first the cause, then that the model could not be opened.
  EXPECT_EQ(own_lines(testing::internal::GetCapturedStderr()),
            "kobu: " + host.string() + " was not found\nkobu: " + host.string() + " could not be opened\n");
}

// The host path of a "long.fig" below the base that is this many bytes
// long, in folders with names of no more than 250 bytes.
std::filesystem::path path_of_length(const std::filesystem::path& base, std::size_t length) {
  const std::string name = "long.fig";
  std::filesystem::path folder = base;
  while (length - folder.string().size() > 250) folder /= std::string(200, 'd');
  // The 2 stands for the separators before this folder and before the file name. With a base of 30
  // bytes and a length of 2000, nine folders of 201 bytes with their separators reach 1839,
  // leaving 161 - 2 - 8 = 151 letters: 1839 + 1 + 151 + 1 + 8 = 2000. The base must be at least 11
  // bytes shorter than the length, as the count is unsigned and the folder needs a name.
  folder /= std::string(length - folder.string().size() - 2 - name.size(), 'e');
  return folder / name;
}

// The host allows paths of some thousands of bytes: a model on one as long
// as the view keeps opens, keeps its folder and name and stays among the
// recent files; a longer one is told and ends the run as a missing file
// does.
TEST_F(ShellTest, ACommandLineModelOnALongPathOpensOrIsTold) {
  // The second length is the longest that opens; one byte more is refused at the end of this test.
  for (const std::size_t length : {std::size_t{2000}, std::size_t{kModelPathSize - 1}}) {
    const std::filesystem::path host = path_of_length(temp.path() / std::to_string(length), length);
    ASSERT_EQ(host.string().size(), length);
    temp.write(host.lexically_relative(temp.path()).string(), kOneTrunk);
    const std::string stored = stored_path(host);
    ASSERT_EQ(start({stored}), 1) << length;
    EXPECT_EQ(xview().trunk_count, 2);
    EXPECT_STREQ(xview().model_file_name, "long.fig");
    EXPECT_EQ(std::string(xview().model_folder) + "long.fig", stored);
    EXPECT_EQ(app->document().path(), stored);
    EXPECT_EQ(frame().windowTitle().toStdString(), "KOBUstudio " + shell_test::with_slashes(stored));
    // The view's keys that read the model again and save it use the path.
    std::filesystem::remove(host);
    // The file was removed just before, so only the save can bring it back. Control is held for
    // 'S' alone and released before 'K', which would otherwise be handled with Control down.
    platform::set_key_down(platform::kVkControl, true);
    xview().HandleKeyCommand('S');
    platform::set_key_down(platform::kVkControl, false);
    ASSERT_TRUE(std::filesystem::exists(host));
    xview().HandleKeyCommand('K');
    EXPECT_STREQ(xview().model_file_name, "long.fig");
    EXPECT_EQ(xview().trunk_count, 2);
    // The settings must be written before the program is ended, since the next start, which names
    // no model, takes the recent files and the data folder from them.
    ASSERT_TRUE(view().SaveSettings());
    app.reset();
    ASSERT_EQ(start(), 1);
    EXPECT_EQ(app->recent().entries().front(), stored) << length;
    EXPECT_EQ(std::string(xview().model_folder) + "long.fig", stored) << "the data folder";
    app.reset();
  }

  const std::filesystem::path host = path_of_length(temp.path() / "longer", kModelPathSize);
  // The file really exists, so the refusal comes from the length of its path and not from a
  // missing file.
  temp.write(host.lexically_relative(temp.path()).string(), kOneTrunk);
  prompts.expect(platform::utf8_to_cp932("開く"), platform::utf8_to_cp932("パスが長すぎる"), platform::kIdOk);
  testing::internal::CaptureStderr();
  EXPECT_EQ(start({stored_path(host)}), 0);
  EXPECT_EQ(own_lines(testing::internal::GetCapturedStderr()),
            "kobu: " + host.string() + " cannot be opened: its path is longer than " +
                std::to_string(kModelPathSize - 1) + " bytes\nkobu: " + host.string() + " could not be opened\n");
  // The refusal is told in one prompt only, although the console gets two lines.
  ASSERT_EQ(prompts.seen().size(), 1u);
  EXPECT_NE(prompts.seen().front().text.find(host.string()), std::string::npos);
}

TEST_F(ShellTest, TheStartupModelRunsItsStartActionsAndFileOpenRunsNone) {
  // The item "start" of a trunk whose attribute "start" is "start" moves
  // when its hit action runs.
  ASSERT_EQ(start(), 1);
  {
    // These references belong to the first run and must not outlive it, so they stay in a block
    // that closes before app.reset().
    XView& v = xview();
    const double corner[3] = {0, 0, 0};
    XTrunk* door = v.GetTrunk(v.CreateBoxTrunk(corner, 100, 100, 100, 0, 0x808080));
    door->head_record().name.Set("door");
    door->PutAttribute("start", "start", nullptr, 1);
    COBJECTA& item = door->item(1)->record();
    item.name.Set("start");
    item.action = str_set(item.action, "h;[excom=chpara,#name=door(start),B,,1500];0");
    // Writing an empty startup.fig serves to get its path; SaveModel then fills the file that the
    // second start finds.
    ASSERT_EQ(v.SaveModel(write_beside_program("startup.fig", "").c_str(), 1), 1);
  }
  app.reset();
  ASSERT_EQ(start(), 1);
  ASSERT_STREQ(xview().model_file_name, "startup.fig");
  // A reference to the view's live list, not a copy, so the later checks see events leave it or be
  // added.
  const auto& events = xview().actions.scheduled_events;
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].text, "0;0;start=1(s-btn);0;");
  EXPECT_EQ(events[1].text, "0;0;start=start(start);0;");
  const auto moved_x = [this] {
    ScenePoint origin{0, 0, 0};
    // The item's world matrix applied to the origin leaves just its shift, so x tells how far the
    // item has moved.
    mat4_transform_point(&origin, {0, 0, 0}, xview().GetTrunk(1)->item(1)->world);
    return origin.x;
  };
  // Starting only schedules the events; nothing has moved before the first tick.
  EXPECT_DOUBLE_EQ(moved_x(), 0);
  // Allows up to four ticks and stops at the first move, so the test depends on no exact tick and
  // cannot loop for ever. The 1500 expected next is the value at the end of the action text.
  for (int tick = 0; tick < 4 && moved_x() == 0; ++tick) xview().AnimationTick();
  EXPECT_DOUBLE_EQ(moved_x(), 1500);
  EXPECT_TRUE(events.empty());
  // Opens the same file that scheduled two events at the start, so the empty list afterwards is
  // due to the way it was opened. The answer must be set before the command asks for a file.
  dialogs.answer(program_paths().folder() + "startup.fig");
  frame().commands().Run(cmd::kFileOpen);
  EXPECT_TRUE(events.empty()) << "File Open starts nothing";
}

}  // namespace
