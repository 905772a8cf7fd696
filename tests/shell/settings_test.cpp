// The settings file: defaults without one, the keys written in their
// order, a byte-identical round trip that iconv reads as CP932, the help
// address, the data folder, the recent files, and where it is read from
// and written to.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/ini/inirw.h"
#include "platform/path_map.h"
#include "platform/text_codec.h"
#include "scene/tree/xtrunk.h"
#include "shell/login/login_files.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/program_paths.h"
#include "shell/recent_files.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_env.h"
#include "xview/core/xview.h"

namespace {

using shell_test::ShellTest;

// "[section] key" for every key line, in file order.
std::vector<std::string> keys_of(const std::string& text) {
  // Walks the text once and keeps the latest "[...]" header, so a key name used in several
  // sections, such as sw_show, gives a distinct entry for each.
  std::vector<std::string> keys;
  std::istringstream lines(text);
  std::string line, section;
  while (std::getline(lines, line)) {
    // getline cuts at the line feed and leaves the carriage return of a CRLF file. Kept, it would
    // end up in the section string and "[settei]\r m_avi_width" would match no expected entry.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("[")) {
      section = line;
    } else if (const std::size_t eq = line.find('='); eq != std::string::npos) {
      // The key ends at the first "=", so a value holding further ones does not change the entry.
      // A line with no "=" adds nothing.
      keys.push_back(section + " " + line.substr(0, eq));
    }
  }
  return keys;
}

std::string value_of(const std::string& text, const std::string& key) {
  // The leading line feed and the trailing "=" pin the whole key: "file1" does not match
  // "file10=". The section is not looked at, so with a key present in several sections, such as
  // mado_show, the first one answers. A key on the very first line of the text would not be found.
  const std::size_t at = text.find("\n" + key + "=");
  if (at == std::string::npos) return "<missing>";
  // The match begins at the line feed, so the 2 covers that and the "=". For file3 the value
  // starts 5 + 2 = 7 bytes after the match.
  const std::size_t start = at + key.size() + 2;
  // An empty value has its carriage return right at the start and gives "", which callers can tell
  // from "<missing>". With no carriage return left, the count is huge and substr stops at the end
  // of the text.
  return text.substr(start, text.find('\r', start) - start);
}

TEST_F(ShellTest, WithoutASettingsFileEveryDefaultHolds) {
  // The default data folder is expected inside the home folder, so HOME and XDG_CONFIG_HOME point
  // into the temporary folder before start(). The result then does not depend on the account that
  // runs the test.
  const std::filesystem::path documents = temp.path() / "home" / "Documents";
  std::filesystem::create_directories(documents);
  const test_support::ScopedEnv home("HOME", documents.parent_path().string());
  const test_support::ScopedEnv config("XDG_CONFIG_HOME", (documents.parent_path() / ".config").string());
  ASSERT_EQ(start(), 1);
  EXPECT_EQ(frame().status_switch, 1);
  EXPECT_EQ(frame().view_change_switch, 1);
  EXPECT_EQ(frame().operation_switch, 1);
  EXPECT_EQ(frame().record_switch, 1);
  EXPECT_EQ(xview().m_default_back_color, 0);
  EXPECT_EQ(xview().background_colour, 0);
  EXPECT_STREQ(view().last_layout_file, "standard.wlt");
  EXPECT_EQ(std::string(xview().model_folder), stored_path(documents, true));
  // The closing backslash matters because folder and file name are joined elsewhere by plain
  // concatenation, with no separator added.
  EXPECT_EQ(stored_path(documents, true).back(), '\\');
  EXPECT_EQ(xview().m_check_dsize_sw, 1);
  EXPECT_EQ(xview().allow_model_programs, 0);
  EXPECT_EQ(xview().m_edit_dsize_w, 300.0);
  EXPECT_EQ(xview().m_sub_base_kyori, 65.0);
  EXPECT_EQ(xview().m_eye_maxmsec, 0.3);
  EXPECT_EQ(xview().capture.fps, 30);
  EXPECT_STREQ(xview().capture.movie_file, "c:\\0\\out.avi");
  for (int slot = 1; slot < kSlotCount; ++slot) EXPECT_FALSE(view().tool_windows()[slot].open());
}

TEST_F(ShellTest, SettingsAreWrittenWithEveryKeyInOrderAndReadBackByteForByte) {
  // The Japanese folder name does two jobs: it must survive the round trip through the settings,
  // and it gives iconv text outside ASCII to convert at the end.
  std::filesystem::create_directories(temp.path() / "データ");
  ASSERT_EQ(start(), 1);
  const std::string data_folder = stored_path(temp.path() / "データ", true);
  xview().SetModelFilePath(data_folder.c_str(), 1);
  // Differs from the default of 65 in sign and fraction. It is also exact in binary, so comparing
  // with EXPECT_EQ after the trip through text is sound.
  xview().m_sub_base_kyori = -42.5;
  ASSERT_TRUE(view().SaveSettings());
  const std::string first = settings_text();
  // The whole list is compared in order, so an added, dropped or moved key fails here and the list
  // has to be changed with it. All sixteen fileN keys are expected although no model was opened in
  // this run.
  const std::vector<std::string> expected = {"[status-bar] sw_show",
                                             "[tool-bar-view] sw_show",
                                             "[tool-bar1] sw_show",
                                             "[record-bar] sw_show",
                                             "[settei] m_default_back_color",
                                             "[settei] m_avi_file_type",
                                             "[settei] m_avi_check",
                                             "[settei] m_avi_bmp_check",
                                             "[settei] m_avi_bmp_path",
                                             "[settei] m_avi_folder",
                                             "[settei] m_avi_width",
                                             "[settei] m_avi_height",
                                             "[settei] m_avi_target_item",
                                             "[settei] m_avi_target_content",
                                             "[settei] m_avi_target_sw",
                                             "[settei] m_avi_koma_check",
                                             "[settei] m_avi_edit_koma",
                                             "[settei] m_avi_kirei",
                                             "[settei] m_avi_dir_radio",
                                             "[settei] m_avi_edit_fps",
                                             "[settei] m_comment_disp_sw",
                                             "[settei] m_jump_free",
                                             "[settei] m_sub_base_kyori",
                                             "[settei] m_project_epath",
                                             "[settei] m_help_path",
                                             "[settei] m_win_rendou_sw",
                                             "[light-window] last_light_path",
                                             "[light-window] mado_show",
                                             "[light-window] win_rect",
                                             "[window-show] m_eye_maxmsec",
                                             "[winlayout] m_winlayout_last_file",
                                             "[mainframe-window] mado_show",
                                             "[mainframe-window] win_rect",
                                             "[tree-window] mado_show",
                                             "[tree-window] win_rect",
                                             "[attribute-window] mado_show",
                                             "[attribute-window] win_rect",
                                             "[pose-window] mado_show",
                                             "[pose-window] win_rect",
                                             "[barcode-window] mado_show",
                                             "[barcode-window] win_rect",
                                             "[select-buppin-window] mado_show",
                                             "[select-buppin-window] win_rect",
                                             "[select-bihin-window] mado_show",
                                             "[select-bihin-window] win_rect",
                                             "[excmd-window] mado_show",
                                             "[excmd-window] win_rect",
                                             "[dropimage] m_check_dsize_sw",
                                             "[dropimage] m_edit_dsize_w",
                                             "[dropimage] m_edit_dsize_h",
                                             "[exel] m_up_atr_with_unit",
                                             "[Recent File List] file1",
                                             "[Recent File List] file2",
                                             "[Recent File List] file3",
                                             "[Recent File List] file4",
                                             "[Recent File List] file5",
                                             "[Recent File List] file6",
                                             "[Recent File List] file7",
                                             "[Recent File List] file8",
                                             "[Recent File List] file9",
                                             "[Recent File List] file10",
                                             "[Recent File List] file11",
                                             "[Recent File List] file12",
                                             "[Recent File List] file13",
                                             "[Recent File List] file14",
                                             "[Recent File List] file15",
                                             "[Recent File List] file16"};
  EXPECT_EQ(keys_of(first), expected);
  EXPECT_EQ(value_of(first, "m_sub_base_kyori"), "-42.5");
  EXPECT_EQ(value_of(first, "m_avi_width"), "640");
  EXPECT_EQ(value_of(first, "m_project_epath"), data_folder);

  // Ends the first run, so the values checked next have to come back through the file.
  app.reset();
  ASSERT_EQ(start(), 1);
  EXPECT_EQ(std::string(xview().model_folder), data_folder);
  EXPECT_EQ(xview().m_sub_base_kyori, -42.5);
  // Saving again with nothing changed must give the same bytes. Number formatting that drifts, or
  // blank lines that pile up with each save, would show here.
  ASSERT_TRUE(view().SaveSettings());
  EXPECT_EQ(settings_text(), first);

  // iconv ends with a nonzero exit code when it meets bytes that are not valid in the source
  // encoding, so a 0 speaks for the whole file and not just for the folder name searched below.
  const auto iconv = test_support::run_program({"iconv", "-f", "CP932", "-t", "UTF-8"}, first);
  ASSERT_TRUE(iconv.has_value());
  EXPECT_EQ(iconv->exit_code, 0);
  EXPECT_NE(iconv->out.find("データ"), std::string::npos);
}

TEST_F(ShellTest, ProgramsFromModelsAreAllowedOnlyByTheUsersOwnSwitchAndItIsNeverWritten) {
  temp.write("cfg/kobu/kobu.ini", "\r\n[security]\r\nallow_model_programs=1\r\n");
  ASSERT_EQ(start(), 1);
  EXPECT_EQ(xview().allow_model_programs, 1);
  // Memory now says 0 while the file says 1. The 1 found after the save can therefore only be the
  // user's own line left in place, not the program's value written out.
  xview().allow_model_programs = 0;
  ASSERT_TRUE(view().SaveSettings());
  EXPECT_EQ(value_of(settings_text(), "allow_model_programs"), "1");
}

TEST_F(ShellTest, TheBuiltInHelpAddressIsUsedAndWrittenWhateverTheFileSays) {
  // Two cases in one file: an address that must lose to the built-in one, both in memory and in
  // the file after a save, and a data folder key that is present but empty.
  temp.write("cfg/kobu/kobu.ini", "\r\n[settei]\r\nm_help_path=http://elsewhere.example/\r\nm_project_epath=\r\n");
  ASSERT_EQ(start(), 1);
  EXPECT_EQ(std::string(xview().m_help_path), program_paths().help_base());
  EXPECT_EQ(std::string(xview().model_folder), default_data_folder()) << "an empty data folder is the default one";
  ASSERT_TRUE(view().SaveSettings());
  EXPECT_EQ(value_of(settings_text(), "m_help_path"), program_paths().help_base());
}

// Entries are written absolute: the settings file is shared by every copy
// of the program. Relative entries of older files are read against the
// program folder.
// Entries of any length are read whole, relative ones made absolute.
TEST(RecentFileList, LongEntriesAreReadWhole) {
  Cinirw settings;
  // 1500 + 1 + 1500 + 1 + 5 = 3007 bytes, far more than a usual fixed path buffer holds. A cut
  // entry would differ from the expected string.
  const std::string deep = std::string(1500, 'd') + "\\" + std::string(1500, 'e') + "\\a.fig";
  ASSERT_EQ(settings.Put("Recent File List", "file1", "C:\\" + deep), 1);
  ASSERT_EQ(settings.Put("Recent File List", "file2", deep), 1);
  ASSERT_EQ(settings.Put("Recent File List", "file3", "short.fig"), 1);
  RecentFiles recent;
  // The folder is passed with its closing backslash and goes in front of entries that have no
  // drive: file2 grows from 3007 to 3015 bytes, while file1, which starts with "C:\", stays as it
  // is.
  recent.Load(settings, "C:\\prog\\");
  EXPECT_EQ(recent.entries(), (std::vector<std::string>{"C:\\" + deep, "C:\\prog\\" + deep, "C:\\prog\\short.fig"}));
}

TEST_F(ShellTest, RecentFilesAreReadAbsoluteFirstKeyFirstAndWrittenAbsolute) {
  temp.write("cfg/kobu/kobu.ini",
             "\r\n[Recent File List]\r\nfile1=models\\a.fig\r\nfile2=..\\other\\b.fig\r\nfile3=\r\n");
  ASSERT_EQ(start(), 1);
  const std::string folder = program_paths().folder();
  // The program folder lies directly in the temporary folder, so "..\other\b.fig" is expected with
  // the ".." worked out: the temporary folder followed by "other\b.fig".
  const std::string parent = stored_path(temp.path(), true);
  // The empty file3 makes no entry, hence two and not three. It is still written back as an empty
  // key, checked at the end.
  ASSERT_EQ(app->recent().entries().size(), 2u);
  EXPECT_EQ(app->recent().entries()[0], folder + "models\\a.fig");
  EXPECT_EQ(app->recent().entries()[1], parent + "other\\b.fig");
  ASSERT_TRUE(view().SaveSettings());
  const std::string text = settings_text();
  EXPECT_EQ(value_of(text, "file1"), folder + "models\\a.fig");
  EXPECT_EQ(value_of(text, "file2"), parent + "other\\b.fig");
  EXPECT_EQ(value_of(text, "file3"), "");
}

// A model whose file or folder name the settings would not read back
// opens and saves, but its name reaches neither the recent files nor the
// settings: a line end would end its line and set keys of its own. The
// data folder keeps the value it had.
TEST_F(ShellTest, ANameTheSettingsWouldNotReadBackOpensAndSavesButSetsNoSettings) {
  // Linux allows line feeds in file names. Written out as it is, this name would end its own line
  // and start a [security] section whose key the program does read at start.
  const std::string injected = "\n[security]\nallow_model_programs=1";
  const std::string earlier = stored_path(temp.path() / "data", true);
  struct Case {
    std::string model;
    std::string data_folder;  // written at the end of the run
    std::string reason;
  };
  const std::string line_end = ": its value holds a line end";
  // In the first case the line feed is in the file name alone, so the folder "models" is a good
  // value and replaces the earlier one. In the second the folder itself holds it, so the earlier
  // data folder must remain.
  const Case cases[] = {
      {"models/x.fig" + injected, stored_path(temp.path() / "models", true), line_end},
      {"folder" + injected + "/m.fig", earlier, line_end},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    // Written anew in each pass, so the second case does not see what the first one saved, and
    // there is an earlier data folder to be kept.
    temp.write("cfg/kobu/kobu.ini", "\r\n[settei]\r\nm_project_epath=" + earlier + "\r\n");
    const std::filesystem::path host = temp.write(c.model, "trunk,name=A\r\nbox,0,0,0,,,,,,0,,,,50,50,50\r\n");
    testing::internal::CaptureStderr();
    ASSERT_EQ(start({stored_path(host)}), 1);
    ASSERT_NE(xview().GetTrunk(1), nullptr);
    // In memory the model keeps its real name, line feeds included. Just the settings and the
    // recent files refuse it, and saving below still reaches the right file.
    EXPECT_EQ(std::string(xview().model_folder) + xview().model_file_name, stored_path(host));
    EXPECT_TRUE(app->recent().entries().empty());
    // Marks the trunk as changed so that the save has work to do; the check after it shows the
    // mark is gone again.
    xview().MarkModified(xview().GetTrunk(1));
    EXPECT_EQ(view().SaveForQuestion(), 1);
    EXPECT_FALSE(view().HasModifiedRefers());
    ASSERT_TRUE(view().SaveSettings());
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find("recent files do not keep"), std::string::npos) << console;
    EXPECT_NE(console.find(c.reason + "\n"), std::string::npos) << console;
    // The message about m_project_epath is expected for the refused folder alone; in the other
    // case the key takes its new value.
    if (c.data_folder == earlier) {
      EXPECT_NE(console.find("did not take [settei] m_project_epath" + c.reason + "\n"), std::string::npos) << console;
    }
    const std::string text = settings_text();
    EXPECT_EQ(text.find("allow_model_programs"), std::string::npos) << text;
    EXPECT_EQ(value_of(text, "m_project_epath"), c.data_folder);
    EXPECT_EQ(value_of(text, "file1"), "");
    app.reset();
    // Reads the saved file back in a new run: had any part of the name become a line of its own,
    // the switch would now be 1.
    ASSERT_EQ(start(), 1);
    EXPECT_EQ(xview().allow_model_programs, 0);
    app.reset();
  }
}

TEST_F(ShellTest, SettingsBesideTheProgramAreReadUntilTheUserHasHisOwn) {
  // The default is 1, so a 0 after the start proves that this file was read.
  write_beside_program("kobu.ini", "\r\n[tool-bar1]\r\nsw_show=0\r\n");
  ASSERT_EQ(start(), 1);
  EXPECT_EQ(frame().operation_switch, 0);
  ASSERT_TRUE(view().SaveSettings());
  struct stat folder {};
  ASSERT_EQ(::stat(settings_file().parent_path().c_str(), &folder), 0);
  // The mask drops the file type bits that st_mode also carries. What remains must be access for
  // the owner and nobody else.
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  // Both files now exist and disagree, 0 beside the program and 1 in the user's folder; the user's
  // must win.
  temp.write("cfg/kobu/kobu.ini", "\r\n[tool-bar1]\r\nsw_show=1\r\n");
  app.reset();
  ASSERT_EQ(start(), 1);
  EXPECT_EQ(frame().operation_switch, 1);
}

TEST_F(ShellTest, ASettingsFileThatCannotBeWrittenIsReportedAndLeftAlone) {
  ASSERT_EQ(start(), 1);
  // The settings folder's parent is a file: nothing can be made there.
  std::filesystem::create_directories(temp.path() / "blocked");
  // A plain file in the place of a folder stops even root from making anything below it, which
  // permission bits would not do.
  temp.write("blocked/cfg", "not a folder");
  // The program has already started with a usable folder. The paths are swapped afterwards, so the
  // save alone meets the blocked one.
  ProgramPaths paths = program_paths();
  paths.settings_folder = temp.path() / "blocked" / "cfg" / "kobu";
  set_program_paths(paths);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(view().SaveSettings());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be written"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_regular_file(temp.path() / "blocked" / "cfg"));
}

TEST_F(ShellTest, DrivesOfTheSettingsNameFoldersOfThisMachineAndAreWrittenBackAsRead) {
  struct ForgetDrives {
    ~ForgetDrives() {
      // The map is reached through a free function and is not part of the app, so drives added
      // here could reach later tests. Clearing takes the host drive too, so it has to be mapped
      // again afterwards. As a destructor this also runs when an ASSERT leaves the test early.
      platform::path_map().clear();
      map_host_drive();
    }
  } forget;
  temp.write("s-drive/a.fig", "trunk,name=A\r\n");
  temp.write("s-drive/share/staff.txt", "sato\r\nsuzuki\r\n");
  temp.write("server/models/b.fig", "trunk,name=B\r\n");
  temp.write("with=equals/sub.fig", "trunk,name=Q\r\n");
  // A decoy: if the folder for Q were cut at its "=", it would name "with", and this file would
  // open without an error. The trunk's name, "Q" or "wrong", tells the two apart.
  temp.write("with/sub.fig", "trunk,name=wrong\r\n");
  // A folder whose name holds "=" is named whole; a comment line and the
  // other lines go back as they were.
  const std::string drives = "[drives]\r\n; the shares of the office\r\nS=" + (temp.path() / "s-drive").string() +
                             "\r\n\\\\srv\\share=" + (temp.path() / "server").string() +
                             "\r\nQ = " + (temp.path() / "with=equals").string() + "\r\n";
  temp.write("cfg/kobu/kobu.ini", "\r\n" + drives + "[own notes]\r\nkept=1\r\n");
  ASSERT_EQ(start(), 1);
  EXPECT_EQ(app->OpenDocumentFile("S:\\a.fig"), 1);
  EXPECT_STREQ(xview().model_file_name, "a.fig");
  // A share works as a prefix like a drive letter: "\\srv\share" stands for the server folder, and
  // the rest leads to models/b.fig inside it.
  EXPECT_EQ(app->OpenDocumentFile("\\\\srv\\share\\models\\b.fig"), 1);
  EXPECT_STREQ(xview().model_file_name, "b.fig");
  EXPECT_EQ(app->OpenDocumentFile("Q:\\sub.fig"), 1);
  ASSERT_NE(xview().GetTrunk(1), nullptr);
  EXPECT_STREQ(xview().GetTrunk(1)->head_record().name, "Q");
  // The folder is given without a closing backslash, yet the result is joined directly to
  // "staff.txt" below, so read_shared_folder has to add it. The staff list is then found through
  // the S: mapping.
  write_beside_program("login.txt", "S:\\share\r\n");
  const std::optional<std::string> shared = read_shared_folder(program_paths().folder() + "login.txt");
  ASSERT_TRUE(shared.has_value());
  EXPECT_EQ(read_staff_list(*shared + "staff.txt").names, (std::vector<std::string>{"sato", "suzuki"}));
  ASSERT_TRUE(view().SaveSettings());
  const std::string text = settings_text();
  // The block is searched as one string, so the comment line, the order of the entries and the
  // spaces around the "=" of Q must all come back unchanged.
  EXPECT_NE(text.find(drives), std::string::npos) << text;
  EXPECT_NE(text.find("[own notes]\r\nkept=1\r\n"), std::string::npos);
}

}  // namespace
