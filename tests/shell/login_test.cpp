// The login road: the shared folder and staff list, the login dialog's
// answers, the personal model read as the root's reference file, a second
// login on a model another run holds, further personal models and saving
// them back.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/text/heap_string.h"
#include "platform/path_map.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "shell/commands.h"
#include "shell/goods/fixtures_store.h"
#include "shell/goods/goods_install.h"
#include "shell/login/login_dialog.h"
#include "shell/login/login_form.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/program_paths.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/growth_time.h"
#include "xview/core/xview.h"

namespace {

using shell_test::ShellTest;

// Drives whole program starts against a temporary folder mapped as drive S, with login dialogs
// answered from a queue and message boxes from expected prompts. A test writes the staff list and
// personal models first, then queues its answers, then calls start(), because a start with a staff
// list runs a login of its own and takes the first answer. After that it compares the loaded model
// with what lies on disk: the models, their lock files and their write times. The dialog script
// and the drive map are global state, so the fixture takes both down again.
const std::string kLockCaption = platform::utf8_to_cp932("ロックエラー");
// Middle of the lock message: the holder's name goes before it and the model's host path after it,
// so the line breaks at both ends belong to the text.
const std::string kHeldText = platform::utf8_to_cp932("\r\nがロックしています。読み込み専用になります。\r\n");
// One trunk with a box, so a read raises trunk_count above the 1 that the root alone gives. It
// holds no "price", which lets a test prove a write by finding that word.
constexpr const char* kPersonalModel = "trunk,name=A\r\nbox,100,0,0,,,,,,1000,1000,1000\r\n";

// Answers login dialogs from a script; a dialog without an answer fails.
class ScriptedLogin : public LoginDialogs {
 public:
  // The program reaches the script through this global registration, so the object must exist
  // before start() runs its login.
  ScriptedLogin() { set_login_dialogs(this); }
  ~ScriptedLogin() override {
    // Unregistered first, so no later dialog reaches a dead object. Answers left in the queue then
    // fail the test, which catches a login that was expected but never asked for.
    set_login_dialogs(nullptr);
    EXPECT_TRUE(answers_.empty()) << "a scripted login never came";
  }
  // Nothing: the dialog is cancelled.
  void answer(std::optional<LoginChoice> choice) { answers_.push_back(std::move(choice)); }
  // The names and the preset are recorded before the queue is looked at, so even an unexpected
  // dialog leaves its trace. With no answer left it reports a failure and acts as a cancel, which
  // lets the program go on instead of hanging.
  std::optional<LoginChoice> run(const LoginForm& form, int read_only) override {
    offered.push_back(form.names());
    preset.push_back(read_only);
    if (answers_.empty()) {
      ADD_FAILURE() << "unexpected login dialog";
      return std::nullopt;
    }
    auto choice = answers_.front();
    answers_.pop_front();
    return choice;
  }
  std::vector<std::vector<std::string>> offered;
  std::vector<int> preset;

 private:
  std::deque<std::optional<LoginChoice>> answers_;
};

class Login : public ShellTest {
 protected:
  // "login.txt" naming S:\share\, drive S mapped into the test's folder.
  Login() {
    // Stored names such as S:\share\sato.fig resolve to sdrive/share/sato.fig in the test's
    // folder. Checks on model fields use the first form, checks on the disk the second.
    platform::path_map().map_drive('S', temp.path() / "sdrive");
    std::filesystem::create_directories(share());
    // The line starting with a tab names another folder. The tests expect S:\share\, so they also
    // hold that such a line is passed over.
    write_beside_program("login.txt", "\tS:\\x\r\nS:\\share\r\n");
  }
  // The map belongs to the process, not to the fixture; left in place, drive S would still point
  // into this test's folder in the next one.
  ~Login() override { platform::path_map().clear(); }
  std::filesystem::path share() const { return temp.path() / "sdrive" / "share"; }
  void staff(const std::string& text) const { temp.write("sdrive/share/staff.txt", text); }
  void personal(const std::string& name) const { temp.write("sdrive/share/" + name + ".fig", kPersonalModel); }
  // Read in binary so that CR LF survives for exact comparison. A file that cannot be opened gives
  // an empty string.
  static std::string text_of(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // A write time shows a rewrite even when the bytes come out the same. The file must exist, or
  // last_write_time throws.
  std::filesystem::file_time_type stamp(const std::string& name) const {
    return std::filesystem::last_write_time(share() / name);
  }
  ScriptedLogin login;
};

TEST_F(Login, WithoutAStaffListTheLoginGivesNothingSilently) {
  ASSERT_EQ(start(), 1);
  std::string folder, name;
  // Starts at 1 so that the check below can tell an untouched value from one reset to 0.
  int read_only = 1;
  EXPECT_EQ(view().Login(&folder, &name, &read_only), 0);
  EXPECT_TRUE(folder.empty());
  EXPECT_TRUE(login.offered.empty());
  EXPECT_EQ(read_only, 1);
  EXPECT_FALSE(view().IsLoggedIn());
}

TEST_F(Login, OkGivesTheNameAndTheCheckBoxCancelGivesNothing) {
  // Out of order on purpose, with a last line that is a path and not a plain name.
  staff("tanaka\r\nsato\r\n../etc/x\r\n");
  login.answer(std::nullopt);  // the start's own login
  ASSERT_EQ(start(), 1);
  std::string folder, name;
  int read_only = 0;
  login.answer(LoginChoice{"sato", 1});
  EXPECT_EQ(view().Login(&folder, &name, &read_only), 1);
  EXPECT_EQ(folder, "S:\\share\\");
  EXPECT_EQ(view().shared_folder, "S:\\share\\");
  EXPECT_EQ(name, "sato");
  EXPECT_EQ(read_only, 1);
  // The list comes out sorted, and "../etc/x" is not offered at all.
  EXPECT_EQ(login.offered.back(), (std::vector<std::string>{"sato", "tanaka"}));
  EXPECT_EQ(login.preset.back(), 0);

  login.answer(std::nullopt);
  // Both variables still hold "sato" and 1 from the login before, so a cancel has to clear them
  // and not merely leave them alone.
  EXPECT_EQ(view().Login(&folder, &name, &read_only), 0);
  EXPECT_TRUE(name.empty());
  EXPECT_EQ(read_only, 0);
  // A name that is no plain file name never reaches a path.
  login.answer(LoginChoice{"../etc/x", 0});
  EXPECT_EQ(view().Login(&folder, &name, &read_only), 0);
  EXPECT_TRUE(name.empty());
  // Seen from sdrive/share, "../etc/x" would lead into sdrive/etc, so that folder would appear if
  // the name were ever used as a path.
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "sdrive" / "etc"));
}

TEST_F(Login, TheFirstLoginReadsThePersonalModelAsTheRootsFile) {
  staff("sato\r\n");
  personal("sato");
  login.answer(LoginChoice{"sato", 0});
  ASSERT_EQ(start(), 1);
  EXPECT_EQ(xview().user_name, "sato");
  // The flag is 1 after the first personal model and grows by one with each further model added,
  // as the side-by-side test shows with 3.
  EXPECT_EQ(xview().user_flag, 1);
  // The reference keeps the stored drive form, not the host path it resolves to.
  EXPECT_STREQ(xview().root->head_record().frefer, "S:\\share\\sato.fig");
  EXPECT_GT(xview().trunk_count, 1);
  EXPECT_FALSE(view().HasModifiedRefers());
  EXPECT_TRUE(xview().lock_holder.empty());
  const std::string title = frame().windowTitle().toStdString();
  EXPECT_NE(title.find("[sato](id:" + std::to_string(xview().run_number) + ")"), std::string::npos) << title;
  // The lock holds two lines, the user's name and the number of the run. The number is what tells
  // two runs of the same user apart.
  EXPECT_EQ(text_of(share() / "sato.fig.loc"), "sato\r\n" + std::to_string(xview().run_number) + "\r\n");
  // The shared folder the login shows names no model to open again.
  EXPECT_TRUE(app->recent().entries().empty());
  EXPECT_NE(app->document().path(), "S:\\share\\");

  // An edit is written back to the personal model and nowhere else.
  temp.write("sdrive/share/other.fig", kPersonalModel);
  const auto other_before = stamp("other.fig");
  // The attribute is new to the file, so "price" in sato.fig after the save can only come from
  // this edit.
  xview().GetTrunk(1)->SetAttribute("price", "100", "");
  xview().MarkModified(xview().GetTrunk(1));
  ASSERT_TRUE(view().HasModifiedRefers());
  frame().commands().Run(cmd::kSavePersonalData);
  EXPECT_NE(text_of(share() / "sato.fig").find("price"), std::string::npos);
  EXPECT_EQ(stamp("other.fig"), other_before);
  EXPECT_FALSE(view().HasModifiedRefers());
  // Counting the folder also catches a temporary or backup file left behind by the save: one of
  // those would make five.
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(share())) ++files;
  EXPECT_EQ(files, 4u) << "staff.txt, sato.fig, its lock and other.fig";
}

TEST_F(Login, AMissingPersonalModelIsToldAndTheModelStaysEmpty) {
  staff("sato\r\n");
  login.answer(LoginChoice{"sato", 0});
  // The box names the file by its host path, though the model itself uses the S: form.
  prompts.expect(kLockCaption, (share() / "sato.fig").string() + platform::utf8_to_cp932("\r\nが有りません。"),
                 platform::kIdOk);
  ASSERT_EQ(start(), 1);
  // Just the root: the failed read adds no trunk, yet the user still counts as logged in.
  EXPECT_EQ(xview().trunk_count, 1);
  EXPECT_EQ(xview().user_name, "sato");
  // Work done on it has no file to go to: it is reported and kept marked.
  xview().ParseModelText("trunk,name=N\r\n");
  xview().MarkModified(xview().GetTrunk(1));
  // With no file behind the model the box can name just the shared folder, hence the bare slash at
  // the end.
  prompts.expect(platform::utf8_to_cp932("ＫＯＢＵ"), share().string() + "/", platform::kIdOk);
  EXPECT_EQ(view().SavePersonalData(), 0);
  EXPECT_TRUE(view().HasModifiedRefers());
  // ".fig" is what an empty name plus the extension would give, so this rules out a save under no
  // name.
  EXPECT_FALSE(std::filesystem::exists(share() / ".fig"));
}

TEST_F(Login, AReadOnlyLoginTakesNoLockAndShowsNothing) {
  staff("sato\r\n");
  personal("sato");
  login.answer(LoginChoice{"sato", 1});
  ASSERT_EQ(start(), 1);
  EXPECT_EQ(xview().read_only_login, 1);
  // An ordinary login leaves sato.fig.loc here; a read-only one must not, or it would keep others
  // from editing.
  EXPECT_FALSE(std::filesystem::exists(share() / "sato.fig.loc"));
  EXPECT_FALSE(xview().CanEditTrunkAt(1)) << "the trunks carry the read-only holder";
}

TEST_F(Login, ASecondRunOnTheSameModelGetsItReadOnlyWithTheHoldersName) {
  staff("sato\r\n");
  personal("sato");
  login.answer(LoginChoice{"sato", 0});
  ASSERT_EQ(start(), 1);
  // Kept now because xview() speaks for the new run after the second start. The first app is moved
  // aside and not ended, so its lock stays on disk.
  const int first_run = xview().run_number;
  ASSERT_TRUE(std::filesystem::exists(share() / "sato.fig.loc"));

  // A second program on the same shared folder: the lock is another run's.
  std::unique_ptr<KobuApp> first = std::move(app);
  login.answer(LoginChoice{"sato", 0});
  prompts.expect(kLockCaption, "sato" + kHeldText + (share() / "sato.fig").string(), platform::kIdOk);
  ASSERT_EQ(start(), 1);
  // Both runs log in as "sato", so the lock can be told as another's by its run number alone.
  ASSERT_NE(xview().run_number, first_run);
  ASSERT_GT(xview().trunk_count, 1);
  // Starts at 1 to pass over the root. The holder's name is put on each trunk read from the file,
  // while the view's own lock_holder stays empty.
  for (int i = 1; i < xview().trunk_count; ++i) {
    EXPECT_EQ(xview().GetTrunk(i)->lock_holder, "sato") << i;
    EXPECT_FALSE(xview().CanEditTrunkAt(i)) << i;
  }
  EXPECT_TRUE(xview().lock_holder.empty());
  EXPECT_FALSE(view().HasModifiedRefers()) << "the quit asks nothing before a change";

  // Its save never writes over the holder's file and names it.
  const auto before = stamp("sato.fig");
  // Marked by hand, since these trunks refuse edits. The save must then return 0, name the file
  // and keep the mark, so the change is not taken for saved.
  xview().MarkModified(xview().GetTrunk(1));
  prompts.expect(platform::utf8_to_cp932("ＫＯＢＵ"), (share() / "sato.fig").string(), platform::kIdOk);
  EXPECT_EQ(view().SavePersonalData(), 0);
  EXPECT_EQ(stamp("sato.fig"), before);
  EXPECT_TRUE(view().HasModifiedRefers());
  // The second run ends first: that shows it does not remove a lock it does not own. Ending the
  // first run then takes the lock away.
  app.reset();
  // The second run leaves the first one's lock in place.
  EXPECT_EQ(text_of(share() / "sato.fig.loc"), "sato\r\n" + std::to_string(first_run) + "\r\n");
  first.reset();
  EXPECT_FALSE(std::filesystem::exists(share() / "sato.fig.loc"));
}

TEST_F(Login, FurtherPersonalModelsStandSideBySide) {
  staff("sato\r\ntanaka\r\n");
  personal("sato");
  personal("tanaka");
  // Nobody logged in: the command does nothing.
  login.answer(std::nullopt);
  ASSERT_EQ(start(), 1);
  frame().UpdateCommandStates();
  EXPECT_FALSE(frame().action(cmd::kOpenPersonalDataAdd)->isEnabled());
  // Called directly, past the disabled menu entry, because the handler has to refuse by itself
  // when nobody is logged in.
  view().OnOpenPersonalDataAdd();
  EXPECT_EQ(xview().trunk_count, 1);

  // Queued before the restart, since the new start asks for the login at once.
  login.answer(LoginChoice{"sato", 0});
  app.reset();
  ASSERT_EQ(start(), 1);
  frame().UpdateCommandStates();
  EXPECT_TRUE(frame().action(cmd::kOpenPersonalDataAdd)->isEnabled());
  const int before = xview().trunk_count;
  login.answer(LoginChoice{"tanaka", 0});
  // The same person is added twice, once through the command and once through the handler, so one
  // file stands in the model as two separate references.
  frame().commands().Run(cmd::kOpenPersonalDataAdd);
  login.answer(LoginChoice{"tanaka", 0});
  view().OnOpenPersonalDataAdd();
  // One for sato's own model and one for each of the two added.
  EXPECT_EQ(xview().user_flag, 3);
  std::vector<XTrunk*> added;
  for (int i = before; i < xview().trunk_count; ++i) {
    XTrunk* trunk = xview().GetTrunk(i);
    // Reading a reference also adds the trunks inside it. Taking just the references directly
    // under the root leaves the two parts themselves.
    if (trunk->parent == xview().root && trunk->IsRefer() != 0) added.push_back(trunk);
  }
  ASSERT_EQ(added.size(), 2u);
  for (std::size_t k = 0; k < added.size(); ++k) {
    const COBJECTA& head = added[k]->head_record();
    EXPECT_STREQ(head.name, "Kobetsu tanaka");
    EXPECT_STREQ(head.frefer, "S:\\share\\tanaka.fig");
    // Each part stands 3000 further along the first axis: 3000 for k = 0, 6000 for k = 1.
    EXPECT_DOUBLE_EQ(head.position[0], 3000.0 * static_cast<double>(k + 1));
    EXPECT_GT(added[k]->child_count(), 0) << "the personal model is read into it";
  }
  // Moving a part opened read-only is saved in the user's own model; the
  // part's file is left alone and nothing is reported.
  const auto tanaka_before = stamp("tanaka.fig");
  XTrunk* moved = added[0];
  // Mode "R" makes the part's file read-only, so its new placement belongs in sato.fig, the file
  // that names the part.
  moved->head_record().frmode = str_set(moved->head_record().frmode, "R");
  xview().MarkModified(moved);
  EXPECT_EQ(view().SavePersonalData(), 1);
  EXPECT_NE(text_of(share() / "sato.fig").find("Kobetsu tanaka"), std::string::npos);
  EXPECT_EQ(stamp("tanaka.fig"), tanaka_before);
  EXPECT_FALSE(view().HasModifiedRefers());

  // Cancel adds nothing.
  const int count = xview().trunk_count;
  login.answer(std::nullopt);
  view().OnOpenPersonalDataAdd();
  EXPECT_EQ(xview().trunk_count, count);
  // A cancelled login is not counted, so the flag stays at 3.
  EXPECT_EQ(xview().user_flag, 3);
}

TEST_F(Login, ALoginMovesAnOpenFixturesStoreToTheSharedFolder) {
  register_goods_windows();
  staff("sato\r\n");
  temp.write("sdrive/share/BIHIN/10desk.fig", kPersonalModel);
  // Cancelled, so the store opens without the shared folder and its list starts out empty.
  login.answer(std::nullopt);
  ASSERT_EQ(start(), 1);
  view().tool_windows().Show(kSlotFixtures, 1);
  auto* store = dynamic_cast<CDLG_BIHIN*>(view().tool_windows()[kSlotFixtures].window.get());
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(store->list().count(), 0);
  std::string folder, name;
  int read_only = 0;
  login.answer(LoginChoice{"sato", 0});
  ASSERT_EQ(view().Login(&folder, &name, &read_only), 1);
  // The store must be moved in place: it is the same window object, which also keeps the pointer
  // valid for the checks that follow.
  ASSERT_EQ(view().tool_windows()[kSlotFixtures].window.get(), store);
  EXPECT_EQ(store->base_folder(), "S:\\share\\");
  // One entry more than there are files in the folder, so 10desk.fig stands at index 1.
  ASSERT_EQ(store->list().count(), 2);
  EXPECT_EQ(store->list().item(1)->text(), QStringLiteral("10desk.fig"));
}

TEST_F(Login, TheDialogShowsItsTextsAndKeepsOpenWithoutAName) {
  staff("tanaka\r\nsato\r\n");
  LoginForm form(stored_path(share() / "staff.txt"));
  // The second argument presets the check box, here to checked.
  LoginDialog dialog(form, 1);
  QStringList labels;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
  EXPECT_TRUE(labels.contains(QStringLiteral("自分の名前を選択してください。")));
  QStringList buttons;
  for (const QPushButton* button : dialog.findChildren<QPushButton*>()) buttons << button->text();
  EXPECT_EQ(buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("ｷｬﾝｾﾙ")}));
  EXPECT_EQ(dialog.read_only_box()->text(), QStringLiteral("読み込み専用で呼び出す"));
  EXPECT_TRUE(dialog.read_only_box()->isChecked());
  ASSERT_EQ(dialog.name_list()->count(), 2);
  EXPECT_EQ(dialog.name_list()->itemText(0), QStringLiteral("sato"));
  EXPECT_FALSE(dialog.name_list()->isEditable());
  EXPECT_EQ(dialog.font().pointSize(), 9);
  EXPECT_TRUE(dialog.windowTitle().isEmpty());

  prompts.expect(platform::utf8_to_cp932("ログイン失敗"), platform::utf8_to_cp932("名前を選んでください。"),
                 platform::kIdOk);
  dialog.accept();
  // A QDialog's result is Rejected until something closes it with another, so this shows that
  // accept() turned back after the box.
  EXPECT_EQ(dialog.result(), QDialog::Rejected) << "still open";
  // Index 1 is tanaka, because the list is sorted and sato comes first.
  dialog.name_list()->setCurrentIndex(1);
  dialog.read_only_box()->setChecked(false);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.choice().name, "tanaka");
  EXPECT_EQ(dialog.choice().read_only, 0);
}

// The save walks down to a changed reference at the foot of a chain as deep
// as a read takes, and settles the marks of every trunk on the way.
TEST_F(Login, SavingPersonalDataReachesTheFootOfTheDeepestModelInTimeLinearInItsDepth) {
  staff("sato\r\n");
  personal("sato");
  login.answer(LoginChoice{"sato", 0});
  ASSERT_EQ(start(), 1);
  XView& v = xview();
  // Hangs a chain of the given depth under the root, saves it and returns the CPU time of the save
  // alone. It runs for several depths, so it has to leave the model and the folder as it found
  // them.
  const auto measure = [&](int depth) {
    v.BeginRead();
    XTrunk* top = nullptr;
    XTrunk* parent = v.root;
    for (int i = 0; i < depth; ++i) {
      XTrunk* t = v.GetTrunk(v.NewTrunk(nullptr, nullptr, nullptr, nullptr, "deep"));
      t->SetParent(parent);
      parent = t;
      if (top == nullptr) top = t;
    }
    v.EndRead();
    // A file holds the deepest trunk: a reference without trunks writes none.
    XTrunk* foot = parent->parent;
    // The foot is the last trunk but one: with depth 3 it is the second, and the third is what
    // part.fig will hold. A depth of 1 would make it the root.
    COBJECTA& head = foot->head_record();
    head.frefer = str_set(head.frefer, "S:\\share\\part.fig");
    // Every trunk is marked, so the checks below prove that the save clears marks at both ends of
    // the chain and not just at the reference it writes.
    for (int i = 0; i < v.trunk_count; ++i) v.GetTrunk(i)->modified = 1;
    v.root->modified = 0;
    const test_support::CpuStopwatch stopwatch;
    EXPECT_EQ(view().SavePersonalData(), 1);
    const double seconds = stopwatch.seconds();
    EXPECT_TRUE(std::filesystem::exists(share() / "part.fig"));
    EXPECT_EQ(top->modified, 0);
    EXPECT_EQ(foot->modified, 0);
    // Removed so that the next round's check for part.fig proves a fresh write, and the chain goes
    // too, so each depth starts from the same model.
    std::filesystem::remove(share() / "part.fig");
    v.DeleteTrunkTree(top, 1);
    return seconds;
  };
  // The depth comes from the read budget, a tenth of it, so the test follows that constant when it
  // changes.
  const test_support::GrowthTimes times =
      test_support::growth_times(measure, static_cast<int>(XView::ReadSession::kDefaultBudget / 10));
  EXPECT_TRUE(times.Linear()) << times;
}

}  // namespace
