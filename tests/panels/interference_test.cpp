// The interference-check settings: the table file they are filed in, the
// dialog's steps on a view of a few trunks, the command's exchange, and
// the dialog's widgets.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCheckBox>
#include <QRadioButton>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "panels/interference/interference_exchange.h"
#include "panels/interference/kansyou_dialog.h"
#include "panels/interference/ksd_files.h"
#include "panels/tables/canarw.h"
#include "scene/tree/xtrunk.h"
#include "tests/panels/panel_fixture.h"
#include "tests/support/run_program.h"

namespace {

using panels_test::PanelTest;
using panels_test::sj;

// Colours are packed with red in the low byte, so 0x0000FF is red 255 with no green or blue.
constexpr int kRed = 0x0000FF;

// Reads in binary so that CR LF and Shift-JIS bytes reach the comparison unchanged. A file that
// cannot be opened gives an empty string.
std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The table file a new view's settings make, as the dialog's save writes
// it: name and contents as given for every row.
std::string new_settings_file(const std::string& row_name) {
  // The text here is UTF-8, and callers put it through sj() when they compare it with file bytes.
  // Each item and contents line ends with a TAB before CR LF, so a split at TAB leaves one empty
  // cell at the end. The mode row reads method 1, no check of A against itself, B mode 1.
  std::string text = "\r\nfig\tモード\r\nitem\t方法\tＡ同士\tＢ選択モード\t\r\ncontents\t1\t0\t1\t\r\n"
                     "\r\nfig\t条件\r\nitem\tチェック\tANDOR\t項目\t内容\t\r\n";
  // Each of the six rows is unchecked and joined by OR, with an empty condition. With the name
  // "#type" a row is "contents, 0, 1, #type, empty", its cells parted by TABs.
  for (int r = 0; r < 6; ++r) text += "contents\t0\t1\t" + row_name + "\t\t\r\n";
  return text;
}

// Compares names and conditions as C strings, so bytes left behind a terminator don't count. The
// comparison of whole records with memcmp further down is stricter.
bool same_settings(const InterferenceSettings& a, const InterferenceSettings& b) {
  for (int r = 0; r < 6; ++r)
    if (std::strcmp(a.item_names[r], b.item_names[r]) != 0 || std::strcmp(a.contents[r], b.contents[r]) != 0 ||
        a.checked[r] != b.checked[r] || a.or_join[r] != b.or_join[r])
      return false;
  return a.method == b.method && a.a_against_a == b.a_against_a && a.b_mode == b.b_mode;
}

// A reader of its own: lines at CR LF, cells at TAB, printed one per line
// as "table/key/column=value".
constexpr char kPythonReader[] = R"(
import sys
table, keys = None, []
lines = open(sys.argv[1], 'rb').read().decode('cp932').split('\r\n')
column = 0
for line in lines:
    cells = line.split('\t')
    if cells[0] == 'fig':
        table, keys, column = cells[1], [], 0
    elif cells[0] == 'item':
        keys = cells[1:-1]
    elif cells[0] == 'contents':
        column += 1
        for key, value in zip(keys, cells[1:-1]):
            print(f'{table}/{key}/{column}={value}')
)";

// The same file is checked four ways: against literal bytes, through iconv, through a separate
// Python reader, and through Canarw itself. An error shared by Canarw's writer and reader would
// still show in the first three.
TEST_F(PanelTest, ANewViewsSettingsFileIsWrittenCellByCellAndReadsBackTheSame) {
  const InterferenceSettings fresh;
  Canarw tables;
  store_interference_settings(tables, fresh);
  // stored() gives the path in the form the program takes, and temp.path() gives the host's path
  // to the same file for the outside tools.
  const std::string path = stored("new.ksd");
  ASSERT_EQ(tables.WriteAs(path), 1);
  const std::filesystem::path host = temp.path() / "new.ksd";
  const std::string bytes = file_bytes(host);
  EXPECT_EQ(bytes, sj(new_settings_file("")));

  // The result is empty if the program could not be run, so it is tested before the exit code is
  // read.
  const auto utf8 = test_support::run_program({"iconv", "-f", "CP932", "-t", "UTF-8", host.string()});
  ASSERT_TRUE(utf8 && utf8->exit_code == 0);
  EXPECT_EQ(utf8->out, new_settings_file(""));

  std::ofstream(temp.path() / "reader.py") << kPythonReader;
  const auto cells = test_support::run_program({"python3", (temp.path() / "reader.py").string(), host.string()});
  ASSERT_TRUE(cells && cells->exit_code == 0);
  // The reader starts counting columns afresh at each "fig" line, so the condition rows are
  // numbered 1 to 6 and not 2 to 7. That makes 3 lines for the mode and 6 times 4 for the
  // conditions.
  std::string expected = "モード/方法/1=1\nモード/Ａ同士/1=0\nモード/Ｂ選択モード/1=1\n";
  for (int r = 1; r <= 6; ++r) {
    const std::string n = std::to_string(r);
    expected += "条件/チェック/" + n + "=0\n条件/ANDOR/" + n + "=1\n条件/項目/" + n + "=\n条件/内容/" + n + "=\n";
  }
  EXPECT_EQ(cells->out, expected);

  Canarw again;
  ASSERT_EQ(again.Read(path), 1);
  // Writing out what was just read must give the same bytes, so loading and saving an untouched
  // file does not change it.
  EXPECT_EQ(again.WrittenText(), bytes);
  InterferenceSettings loaded;
  // Every field first gets a value that new settings never hold, 5 or "old". A field that the load
  // skipped would keep it and fail the comparison.
  loaded.method = loaded.a_against_a = loaded.b_mode = 5;
  for (int r = 0; r < 6; ++r) {
    loaded.checked[r] = loaded.or_join[r] = 5;
    std::strcpy(loaded.item_names[r], "old");
    std::strcpy(loaded.contents[r], "old");
  }
  load_interference_settings(again, loaded);
  EXPECT_TRUE(same_settings(loaded, fresh));
}

TEST_F(PanelTest, FirstUseSelectsTheSecondKeyAndOffersTheVisibleValuesSortedWithoutDuplicates) {
  // Two cubes share the value "wall", one differs from them only in case, and the last is hidden,
  // so the value list has to merge, sort and leave out.
  cube(0, 0, 0, 100, {{"#type", "wall"}, {"floor", "2"}});
  cube(200, 0, 0, 100, {{"#type", "Wall"}, {"floor", "1"}});
  cube(400, 0, 0, 100, {{"#type", "wall"}});
  cube(600, 0, 0, 100, {{"#type", "desk"}});
  cube(800, 0, 0, 100, {{"#type", "hidden"}})->display = 0;

  KansyouForm form(view, [this] { return attribute_keys(); });
  form.state = InterferenceSettings{};  // the view's record as constructed
  form.Start();
  // This is a reference to the live controls, so the checks after each OnItemChanged see the new
  // lists and selections.
  const KansyouControls& c = form.controls;
  EXPECT_EQ(c.method, 1);
  EXPECT_EQ(c.b_mode, 1);
  for (int r = 0; r < 6; ++r) {
    EXPECT_EQ(c.enabled[r], 0) << r;
    EXPECT_EQ(c.join[r], 1) << r;
    EXPECT_EQ(c.key_selection[r], 1) << r;
    EXPECT_TRUE(c.values[r].empty()) << r;  // filled for the stored name, still empty
  }
  // This has to be an ASSERT, because keys[10] is read just below.
  ASSERT_GE(c.keys.size(), 11u);
  EXPECT_EQ(c.keys[1], "#type");
  EXPECT_EQ(c.keys[10], "floor");

  // "WALL" equals both "Wall" and "wall" when case is ignored, which makes the choice between them
  // visible.
  form.controls.contents[1] = "WALL";
  form.OnItemChanged(1);
  // The order is by byte, so the capital W sorts before "desk". Values that differ only in case
  // stay separate, while the two "wall" cubes give one entry.
  EXPECT_EQ(c.values[1], (std::vector<std::string>{"Wall", "desk", "wall"}));
  EXPECT_EQ(c.contents[1], "wall");  // the last equal value wins
  // Row 2 moves from "#type" to "floor", so its list must be rebuilt from the floor values of the
  // visible cubes.
  form.controls.key_selection[2] = 10;
  form.controls.contents[2] = "typed";
  form.OnItemChanged(2);
  EXPECT_EQ(c.values[2], (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(c.contents[2], "1");  // a value no trunk has gives way to the first

  // Through the dialog each item name is the selected key.
  Canarw tables;
  form.StoreInto(tables);
  EXPECT_NE(tables.WrittenText().find(sj("contents\t0\t1\t#type\t\t\r\n")), std::string::npos);
  EXPECT_NE(tables.WrittenText().find(sj("contents\t0\t1\tfloor\t1\t\r\n")), std::string::npos);
}

// The command calls the given function each time it would show the dialog and acts on how that
// says it closed. An OK that leaves nothing to test brings the message and a second call.
TEST_F(PanelTest, NothingToTestIsToldAndTheDialogRunsAgainWithTheValuesEntered) {
  cube(0, 0, 0, 100, {{"#type", "wall"}});
  InterferenceSettings settings;
  int runs = 0;
  // The message has to be announced before the command runs. The last argument is the answer given
  // to it.
  prompts.expect(sj("干渉チェック設定エラー"),
                 sj("Ａ同士チェックしないで、Ｂを無効にすると、チェックするものが無くなります。"), 1);
  run_interference_command(view, settings, [this] { return attribute_keys(); }, [&](KansyouForm& form) {
    form.Start();
    if (++runs == 1) {
      form.controls.method = 0;  // every trunk: still nothing to test
      form.controls.b_mode = 0;
      form.controls.a_mutual = 0;
      form.controls.contents[0] = "wall";
      // ReadControls copies the controls into form.state. Without it the changes made above would
      // stay in the controls and would not be there when the second run calls Start.
      form.ReadControls();
      return KansyouClosed::ok;
    }
    EXPECT_EQ(form.controls.method, 0);
    EXPECT_EQ(form.controls.b_mode, 0);
    EXPECT_EQ(form.controls.contents[0], "wall");
    return KansyouClosed::cancel;
  });
  EXPECT_EQ(runs, 2);
  // The first OK has already stored its values, and the cancel in the second run does not take
  // them back. A new record starts with 1 in both fields, so 0 can only come from that OK.
  EXPECT_EQ(settings.method, 0);
  EXPECT_EQ(settings.b_mode, 0);
  // The stored name was empty, so Start selected the key at index 1, and ReadControls wrote that
  // key's text into the row.
  EXPECT_STREQ(settings.item_names[0], "#type");
  EXPECT_EQ(view.GetTrunk(1)->colour_override, 0);  // no check ran
}

TEST_F(PanelTest, RowsJoinInOrderAndRestoringColoursStoresNothing) {
  // A slab of group B under eight cubes that all cut it: a cube turns red
  // exactly when it is in group A = ((type wall AND floor 2) OR zone z).
  cube(0, 0, -1000, 100, {});  // far from everything
  // The slab reaches from x = -100 to 1700 and so spans all eight cubes, which stand at x = 0 to
  // 1400.
  XTrunk* slab = view.GetTrunk(view.CreateBoxTrunk(std::array<double, 3>{-100, -100, -20}.data(), 1800, 200, 40, 0,
                                                   0x808080));
  // The slab comes straight from CreateBoxTrunk and not through cube(), so the test brings its
  // world transforms up to date itself before the check.
  slab->UpdateWorldTransforms(1);
  slab->SetAttribute("floor", "base", nullptr);
  std::vector<std::pair<XTrunk*, bool>> cubes;
  // The three bits run through every combination of the conditions. The cubes are 100 wide and 200
  // apart, so they do not touch each other and only the slab can turn one red.
  for (int bits = 0; bits < 8; ++bits) {
    const bool wall = (bits & 1) != 0, second = (bits & 2) != 0, zone = (bits & 4) != 0;
    // The attribute is "WALL" and the condition is "wall", so the match has to ignore case.
    XTrunk* t = cube(200.0 * bits, 0, 0, 100,
                     {{"#type", wall ? "WALL" : "desk"}, {"floor", second ? "2" : "3"}, {"zone", zone ? "z" : "y"}});
    // The rows are joined from the first downwards. For bits = 4, (false AND false) OR true puts
    // the cube in group A, whereas false AND (false OR true) would leave it out.
    cubes.emplace_back(t, (wall && second) || zone);
  }
  InterferenceSettings settings;
  const auto set_row = [&](int r, const char* name, const char* contents, int enabled, int join) {
    std::strcpy(settings.item_names[r], name);
    std::strcpy(settings.contents[r], contents);
    settings.checked[r] = enabled;
    settings.or_join[r] = join;
  };
  // Rows 0 to 2 describe group A and row 3 begins group B. Rows 0 and 3 are unchecked but still
  // count, as the first of their group: without row 0 the cube with bits = 2, floor "2" but no
  // wall, would turn red.
  set_row(0, "#type", "wall", 0, 1);
  set_row(1, "floor", "2", 1, 0);
  set_row(2, "zone", "z", 1, 1);
  set_row(3, "floor", "base", 0, 1);
  const auto keys = [this] { return attribute_keys(); };
  // Start shows the settings and ReadControls copies them back, so the check runs with the rows
  // set above.
  run_interference_command(view, settings, keys, [](KansyouForm& form) {
    form.Start();
    form.ReadControls();
    return KansyouClosed::ok;
  });
  // Both directions are tested: cubes in group A must be red, and cubes outside it must not be,
  // although they cut the slab too.
  for (const auto& [trunk, in_a] : cubes)
    EXPECT_EQ(trunk->colour_override == kRed, in_a) << trunk->number;
  EXPECT_EQ(slab->colour_override, kRed);
  EXPECT_EQ(view.GetTrunk(1)->transparency_override, 0.9);  // pale, tested against nothing

  InterferenceSettings before = settings;
  int runs = 0;
  // The form's B mode is changed and read back before closing, so a command that stored the form
  // when restoring colours would be caught by the memcmp at the end.
  run_interference_command(view, settings, keys, [&](KansyouForm& form) {
    ++runs;
    form.controls.b_mode = 2;
    form.ReadControls();
    return KansyouClosed::restore_colours;
  });
  run_interference_command(view, settings, keys, [&](KansyouForm&) {
    ++runs;
    return KansyouClosed::cancel;
  });
  // One call for each command: neither restoring nor cancelling brings the dialog up again.
  EXPECT_EQ(runs, 2);
  // Trunk 0 is the root, so the loop starts with the first cube.
  for (int i = 1; i < view.TrunkCount(); ++i) {
    EXPECT_EQ(view.GetTrunk(i)->colour_override, 0) << i;
    EXPECT_EQ(view.GetTrunk(i)->transparency_override, 0) << i;
  }
  // Compares every byte of the record, including what lies behind the strings' terminators, so
  // even a rewrite with equal text would show if it touched those bytes.
  EXPECT_EQ(std::memcmp(&before, &settings, sizeof settings), 0);
}

TEST_F(PanelTest, LoadingAFileWithoutConditionsClearsEveryRowAndRemembersTheFile) {
  const std::string path = stored("mode_only.ksd");
  // The lines end without the extra TAB that the writer adds, and the reader must take them all
  // the same. The stream is a temporary, so the file is closed before it is loaded.
  std::ofstream(temp.path() / "mode_only.ksd", std::ios::binary) << sj("fig\tモード\r\nitem\t方法\tＢ選択モード\r\ncontents\t0\t2\r\n");
  KansyouForm form(view, [this] { return attribute_keys(); });
  form.state = InterferenceSettings{};
  // Row 2 starts with a name and a condition, so that clearing it can be seen.
  std::strcpy(form.state.item_names[2], "#name");
  std::strcpy(form.state.contents[2], "x");
  form.Start();
  // The answer is queued for the next file dialog, so it has to be given before load_ksd. An empty
  // answer stands for a cancelled dialog.
  dialogs.answer(path);
  ASSERT_TRUE(load_ksd(form));
  for (int r = 0; r < 6; ++r) {
    EXPECT_EQ(form.state.checked[r], 0);
    // A row without a table gets 0 here, not the 1 that new settings start with.
    EXPECT_EQ(form.state.or_join[r], 0);
    EXPECT_STREQ(form.state.item_names[r], "");
    EXPECT_STREQ(form.state.contents[r], "");
  }
  EXPECT_EQ(form.state.method, 0);
  EXPECT_EQ(form.state.b_mode, 2);
  // The load sets the controls as well as the state, so the dialog shows the new mode at once.
  EXPECT_EQ(form.controls.b_mode, 2);
  EXPECT_EQ(dialogs.seen.at(0).filter, sj("干渉設定ファイル(*.ksd)|*.ksd|全てのファイル(*.*)|*.*||"));
  EXPECT_NE(settings_text().find(sj("[干渉]")), std::string::npos);
  EXPECT_NE(settings_text().find("LAST_FILE=" + path), std::string::npos);

  // The next dialog starts from it; a cancelled one changes nothing.
  dialogs.answer(std::nullopt);
  EXPECT_FALSE(load_ksd(form));
  EXPECT_EQ(dialogs.seen.at(1).proposed, path);
  EXPECT_EQ(form.state.b_mode, 2);
}

TEST_F(PanelTest, LoadedNamesSelectTheFirstKeyOrValueTheyBegin) {
  cube(0, 0, 0, 100, {{"#name", "shelf"}});
  cube(200, 0, 0, 100, {{"#name", "desk"}});
  // Row 1 of the file tests the key search with "#NA", and row 2 tests the value search with "SH".
  // Both are in capitals, so the comparison by beginning has to ignore case.
  std::ofstream(temp.path() / "rows.ksd", std::ios::binary)
      << sj("fig\t条件\r\nitem\tチェック\tANDOR\t項目\t内容\r\n"
            "contents\t1\t0\t#NA\tx\r\ncontents\t0\t1\tnothing\tSH\r\n");
  KansyouForm form(view, [this] { return attribute_keys(); });
  form.state = InterferenceSettings{};
  // With this name Start fills row 1's list with the values of "#name", which the condition "SH"
  // is later looked up in.
  std::strcpy(form.state.item_names[1], "#name");
  form.Start();
  // Row 0 begins on "#type", so finding "#name" there afterwards shows that the load moved the
  // selection.
  ASSERT_STREQ(form.controls.keys[static_cast<std::size_t>(form.controls.key_selection[0])].c_str(), "#type");
  dialogs.answer(stored("rows.ksd"));
  ASSERT_TRUE(load_ksd(form));
  EXPECT_EQ(form.controls.values[1], (std::vector<std::string>{"Root Trunk", "desk", "shelf"})) << "the lists stay";
  // The state is read back from the controls, so the checks below see what the boxes show and not
  // the raw text of the file.
  form.ReadControls();
  EXPECT_STREQ(form.state.item_names[0], "#name") << "the first key that begins with it";
  EXPECT_STREQ(form.state.contents[0], "x") << "no value begins with it: shown as it is";
  EXPECT_STREQ(form.state.item_names[1], "#name") << "no key begins with it: the box stays";
  EXPECT_STREQ(form.state.contents[1], "shelf") << "the first value that begins with it";
  EXPECT_EQ(form.state.checked[0], 1);
  EXPECT_EQ(form.state.or_join[1], 1);
}

TEST_F(PanelTest, SavingKeepsOtherTablesWritesPastEndfigAndTellsAFailedWrite) {
  const std::filesystem::path host = temp.path() / "kept.ksd";
  // The file already holds a foreign table and an endfig line, without the writer's closing TABs.
  std::ofstream(host, std::ios::binary) << "fig\tmine\r\nitem\tk\r\ncontents\tv\r\nendfig\r\n";
  KansyouForm form(view, [this] { return attribute_keys(); });
  form.state = InterferenceSettings{};
  form.Start();
  dialogs.answer(stored("kept.ksd"));
  ASSERT_TRUE(save_ksd(form));
  // The foreign table comes back in the writer's own layout, with a blank line before it and
  // closing TABs. The endfig line is gone, and the two settings tables follow. Each row is named
  // "#type" because Start selected that key.
  EXPECT_EQ(file_bytes(host), "\r\nfig\tmine\r\nitem\tk\t\r\ncontents\tv\t\r\n" + sj(new_settings_file("#type")));

  // The folder does not exist, so the write fails. save_ksd then returns false after the message.
  dialogs.answer(stored("no such folder/x.ksd"));
  prompts.expect(sj("干渉チェック設定エラー"), sj("ファイルに書き込めませんでした。"), 1);
  EXPECT_FALSE(save_ksd(form));
}

// A condition typed or pasted with a line end would start lines, and
// tables, of its own in the file: its cell keeps the value it had, the
// rest is saved, and the user is told.
TEST_F(PanelTest, SavingAConditionHoldingALineEndKeepsItsEarlierValueAndSaysSo) {
  const std::filesystem::path host = temp.path() / "conditions.ksd";
  KansyouForm form(view, [this] { return attribute_keys(); });
  form.state = InterferenceSettings{};
  form.Start();
  // The first save puts "wall" into the file, which is the earlier value that the second save must
  // keep.
  form.controls.contents[0] = "wall";
  dialogs.answer(stored("conditions.ksd"));
  ASSERT_TRUE(save_ksd(form));
  const std::string before = file_bytes(host);

  form.controls.contents[0] = "desk\r\nfig\tinjected\r\nitem\tk";
  // A second, harmless change shows that only the refused cell is left out of the save.
  form.controls.b_mode = 0;
  dialogs.answer(stored("conditions.ksd"));
  prompts.expect(sj("干渉チェック設定エラー"), sj("改行を含む条件は書き込まず、前の値のままです。"), 1);
  ASSERT_TRUE(save_ksd(form));
  Canarw tables;
  ASSERT_EQ(tables.Read(stored("conditions.ksd")), 1);
  // Only the mode and condition tables are there. A third would mean that the pasted "fig" line
  // had become a table.
  EXPECT_EQ(tables.table_count(), 2u);
  std::string text;
  // Columns count from 1, so column 1 is the form's row 0.
  EXPECT_EQ(tables.GetText(ksd::kRowTable, ksd::kContents, 1, text), 1);
  EXPECT_EQ(text, "wall");
  // The default of -1 tells a missing cell from a stored 0.
  EXPECT_EQ(tables.GetInt(ksd::kModeTable, ksd::kBMode, 1, -1), 0) << "the other values are saved";
  EXPECT_NE(file_bytes(host), before);
}

TEST_F(PanelTest, TheDialogShowsItsControlsWithTheirTexts) {
  cube(0, 0, 0, 100, {{"#type", "wall"}});
  KansyouForm form(view, [this] { return attribute_keys(); });
  form.state = InterferenceSettings{};
  std::strcpy(form.state.item_names[4], "#type");
  std::strcpy(form.state.contents[4], "WALL");
  // The order matters: Start fills the form's controls from the state, and Push then copies them
  // into the widgets.
  CKansyouDLG dialog(form, nullptr);
  form.Start();
  dialog.Push();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("干渉チェックコマンド"));
  // Each widget has its control number as its object name, which is how the tests find it.
  const auto box = [&](int id) { return dialog.findChild<QComboBox*>(QString::number(id)); };
  const auto radio = [&](int id) { return dialog.findChild<QRadioButton*>(QString::number(id)); };
  ASSERT_TRUE(box(1262) && box(1263) && box(1278) && box(1279));
  EXPECT_FALSE(box(1262)->isEditable());
  EXPECT_TRUE(box(1263)->isEditable());
  EXPECT_EQ(box(1262)->currentText(), QStringLiteral("#type"));
  EXPECT_EQ(box(1278)->currentText(), QStringLiteral("#type"));
  EXPECT_EQ(box(1279)->currentText(), QStringLiteral("wall"));
  EXPECT_TRUE(radio(1287)->isChecked());
  EXPECT_TRUE(radio(1295)->isChecked());
  EXPECT_EQ(radio(1296)->text(), QStringLiteral("Ａ群以外全て"));
  // The dialog is never shown here, so isVisible() would be false for every child. isHidden() is
  // true only for a widget that was hidden explicitly.
  EXPECT_TRUE(dialog.findChild<QCheckBox*>("1271")->isHidden());
  EXPECT_FALSE(dialog.findChild<QCheckBox*>("1280")->isHidden());
  EXPECT_EQ(dialog.findChild<QCheckBox*>("1273")->text(), QStringLiteral("Ａ群同士もチェックする"));

  // A new item name chosen refills that row's values.
  box(1265)->setCurrentIndex(1);
  // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the test
  // emits it by hand.
  box(1265)->activated(1);
  EXPECT_EQ(box(1266)->count(), 1);
  EXPECT_EQ(box(1266)->currentText(), QStringLiteral("wall"));
  dialog.OnOk();
  EXPECT_STREQ(form.state.contents[1], "wall");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PanelTest, TheDialogsButtonsTellHowItClosed) {
  KansyouForm form(view, [this] { return attribute_keys(); });
  form.state = InterferenceSettings{};
  const auto close_with = [&](int id) {
    // The dialog blocks in its own event loop, so the click is queued beforehand and runs once
    // that loop has started.
    QTimer::singleShot(0, [id] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (dialog == nullptr) return ADD_FAILURE() << "no dialog";
      dialog->findChild<QPushButton*>(QString::number(id))->click();
    });
    return run_kansyou_dialog(form, nullptr);
  };
  EXPECT_EQ(close_with(1232), KansyouClosed::restore_colours);
  EXPECT_EQ(close_with(2), KansyouClosed::cancel);
  EXPECT_EQ(close_with(1), KansyouClosed::ok);
}

}  // namespace
