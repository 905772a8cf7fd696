// Saving: the proposed name, Save As, and the questions before File New and
// at the end of the run, with a save that fails or is cancelled keeping
// the program, the model and its marks.
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/path_map.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"
#include "scene/tree/xtrunk.h"
#include "shell/commands.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/program_paths.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/scoped_env.h"
#include "xview/core/xview.h"

namespace {

using shell_test::ShellTest;

const std::string kExitCaption = platform::utf8_to_cp932("終了");
const std::string kExitQuestion =
    platform::utf8_to_cp932("データ変更箇所があります。終了する前に変更箇所を保存しますか？");
const std::string kNewCaption = platform::utf8_to_cp932("ＫＯＢＵ");
const std::string kNewQuestion =
    platform::utf8_to_cp932("データ変更箇所があります。新規作成の前に変更箇所を保存しますか？");
const std::string kWriteFailed = platform::utf8_to_cp932("書き出し失敗");

class Saving : public ShellTest {
 protected:
  void open_modified_sample() {
    model = sample("block.fig");
    ASSERT_EQ(start({model}), 1);
    xview().MarkModified(xview().GetTrunk(1));
    ASSERT_TRUE(view().HasModifiedRefers());
  }
  std::string file_text(const std::filesystem::path& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  std::string model;
};

TEST_F(Saving, AModelNeverSavedProposesUntitledInTheDataFolder) {
  ASSERT_EQ(start(), 1);
  dialogs.answer(std::nullopt);
  view().OnFileSave();
  ASSERT_EQ(dialogs.seen.size(), 1u);
  EXPECT_EQ(dialogs.seen[0].proposed, std::string(xview().model_folder) + "UNTITLED.FIG");
  EXPECT_EQ(dialogs.seen[0].default_ext, ".fig");
  EXPECT_EQ(platform::cp932_to_utf8(dialogs.seen[0].filter),
            "KOBU標準(fig)|*.fig;|暗号化ファイル(peg)|*.peg;|All(*.*)|*.*||");
}

// A new user whose home has no documents folder, in the real save dialog:
// the home is the data folder, a proposal in a folder that is gone shows
// in the nearest one that is there, and taking the proposal as it stands
// writes the file. Models and settings keep the stored form.
TEST_F(Saving, TheFirstSaveOfANewModelUnderTheProposedNameWritesTheFile) {
  const std::filesystem::path home = temp.path() / "home";
  std::filesystem::create_directories(home);
  const test_support::ScopedEnv home_env("HOME", home.string());
  const test_support::ScopedEnv config_env("XDG_CONFIG_HOME", (home / ".config").string());
  set_file_dialogs(nullptr);
  const auto save_as_proposed = [this] {
    QString shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        poll.stop();
        shown = dialog->selectedFiles().value(0);
        QMetaObject::invokeMethod(dialog, "accept");
      }
    });
    poll.start(10);
    xview().AddCarrierTrunk("first");  // something to save
    view().OnFileSave();
    return shown.toStdString();
  };
  const std::filesystem::path first = home / "UNTITLED.FIG";
  ASSERT_EQ(start(), 1);
  EXPECT_EQ(std::string(xview().model_folder), stored_path(home, true));
  EXPECT_EQ(save_as_proposed(), first.string());
  EXPECT_TRUE(std::filesystem::exists(first));
  EXPECT_STREQ(xview().model_folder, stored_path(home, true).c_str());
  EXPECT_STREQ(xview().model_file_name, "UNTITLED.FIG");

  app.reset();
  std::filesystem::remove(first);
  temp.write("cfg/kobu/kobu.ini", "[settei]\r\nm_project_epath=" + stored_path(home / "gone" / "deeper", true) + "\r\n");
  ASSERT_EQ(start(), 1);
  EXPECT_EQ(save_as_proposed(), first.string()) << "in the nearest folder that is there";
  EXPECT_TRUE(std::filesystem::exists(first));
  ASSERT_TRUE(view().SaveSettings());
  EXPECT_NE(settings_text().find("m_project_epath=" + stored_path(home, true) + "\r\n"), std::string::npos);
}

TEST_F(Saving, SaveAsWritesTheModelAndTheCaptionAndRecentFilesFollow) {
  open_modified_sample();
  const std::filesystem::path target = temp.path() / "saved.fig";
  dialogs.answer(stored_path(target));
  EXPECT_EQ(view().SaveAs(), 1);
  ASSERT_TRUE(std::filesystem::exists(target));
  EXPECT_NE(file_text(target).find("box"), std::string::npos);
  EXPECT_FALSE(view().HasModifiedRefers());
  EXPECT_EQ(frame().windowTitle().toStdString(), "KOBUstudio " + shell_test::with_slashes(stored_path(target)));
  EXPECT_EQ(app->recent().entries().front(), stored_path(target));
  EXPECT_EQ(app->data_folder, stored_path(temp.path(), true));

  // A later save goes to the same file without asking.
  xview().MarkModified(xview().GetTrunk(1));
  std::filesystem::remove(target);
  view().OnFileSave();
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_FALSE(view().HasModifiedRefers());
}

// A path chosen in Save As or the gathered save is written whole up to the
// longest a model opens from (2,047 bytes, ".fig" included, also where the
// save adds it); a longer one is refused with a box, and nothing is written.
TEST_F(Saving, AChosenPathIsWrittenWholeOrRefused) {
  // A path in its own folder of the test's whose stored form is `size`
  // bytes long; no name is longer than a file system takes.
  const auto long_target = [this](const std::string& top, std::size_t size) {
    std::filesystem::path folder = temp.path() / top;
    while (size - stored_path(folder).size() - 1 > 250) folder /= std::string(200, 'd');
    std::filesystem::create_directories(folder);
    const std::filesystem::path target = folder / (std::string(size - stored_path(folder).size() - 5, 'm') + ".fig");
    EXPECT_EQ(stored_path(target).size(), size);
    return target;
  };
  // Every file written under the folder, without its extension: the model
  // and its picture are one.
  const auto files_under = [this](const std::string& top) {
    std::set<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.path() / top))
      if (entry.is_regular_file()) files.insert(entry.path().parent_path() / entry.path().stem());
    return files;
  };
  const std::string too_long = platform::utf8_to_cp932("パスが長すぎる");
  struct Row {
    const char* top;
    std::size_t size;  // as written, ".fig" included
    bool gathered;
    bool written;
    bool bare = false;  // chosen without the ".fig" the save adds
  };
  for (const Row& c : {Row{"as589", 589, false, true}, Row{"gathered589", 589, true, true},
                       Row{"as2047", 2047, false, true}, Row{"as2048", 2048, false, false},
                       Row{"gathered2048", 2048, true, false}, Row{"bare2047", 2047, false, true, true},
                       Row{"bare2048", 2048, false, false, true}, Row{"gatheredbare2048", 2048, true, false, true}}) {
    SCOPED_TRACE(c.top);
    app.reset();
    open_modified_sample();
    const std::filesystem::path target = long_target(c.top, c.size);
    const std::set<std::filesystem::path> written{target.parent_path() / target.stem()};
    const std::string whole = stored_path(target);
    const std::string chosen = c.bare ? whole.substr(0, whole.size() - 4) : whole;
    dialogs.answer(chosen);
    if (!c.written) prompts.expect(kNewCaption, too_long, platform::kIdOk);
    if (c.gathered) view().OnSaveGathered();
    else EXPECT_EQ(view().SaveAs(), c.written ? 1 : 0);
    if (!c.written) {
      EXPECT_TRUE(files_under(c.top).empty());
      EXPECT_STREQ(xview().model_file_name, "block.fig");
      EXPECT_TRUE(view().HasModifiedRefers());
      continue;
    }
    EXPECT_NE(file_text(target).find("box"), std::string::npos);
    EXPECT_EQ(files_under(c.top), written);
    EXPECT_EQ(std::string(xview().model_folder) + xview().model_file_name, chosen);
    // A later save goes to the same file.
    xview().MarkModified(xview().GetTrunk(1));
    std::filesystem::remove(target);
    view().OnFileSave();
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(files_under(c.top), written);
  }
}

TEST_F(Saving, ExitQuestionCancelKeepsTheProgramAndNoEndsItWithoutSaving) {
  open_modified_sample();
  const std::string before = file_text(platform::find_path(model).value());
  prompts.expect(kExitCaption, kExitQuestion, platform::kIdCancel);
  EXPECT_FALSE(frame().OnClose());
  EXPECT_FALSE(std::filesystem::exists(settings_file())) << "nothing is written when the user stays";
  prompts.expect(kExitCaption, kExitQuestion, platform::kIdNo);
  EXPECT_TRUE(frame().OnClose());
  EXPECT_TRUE(std::filesystem::exists(settings_file()));
  EXPECT_EQ(file_text(platform::find_path(model).value()), before);
}

TEST_F(Saving, ExitQuestionYesSavesTheCurrentFileAndEnds) {
  open_modified_sample();
  const std::filesystem::path host = platform::find_path(model).value();
  std::filesystem::remove(host);
  prompts.expect(kExitCaption, kExitQuestion, platform::kIdYes);
  EXPECT_TRUE(frame().OnClose());
  EXPECT_NE(file_text(host).find("box"), std::string::npos);
}

TEST_F(Saving, ExitQuestionYesWithACancelledSaveAsKeepsTheProgram) {
  ASSERT_EQ(start(), 1);
  xview().CreateBoxTrunk(std::array<double, 3>{0, 0, 0}.data(), 100, 100, 100, 0, 0xFF);
  xview().MarkModified(xview().GetTrunk(1));
  prompts.expect(kExitCaption, kExitQuestion, platform::kIdYes);
  dialogs.answer(std::nullopt);
  EXPECT_FALSE(frame().OnClose());
  EXPECT_TRUE(view().HasModifiedRefers());
}

TEST_F(Saving, ASaveThatFailsKeepsTheMarksTheModelAndTheProgram) {
  open_modified_sample();
  // The model's file has become a folder: it cannot be replaced.
  const std::filesystem::path host = platform::find_path(model).value();
  std::filesystem::remove(host);
  std::filesystem::create_directory(host);
  prompts.expect(kExitCaption, kExitQuestion, platform::kIdYes).expect(kWriteFailed, "", platform::kIdOk);
  EXPECT_FALSE(frame().OnClose());
  EXPECT_TRUE(view().HasModifiedRefers());
  EXPECT_STREQ(xview().model_file_name, "block.fig");

  const int trunks = xview().trunk_count;
  prompts.expect(kNewCaption, kNewQuestion, platform::kIdYes).expect(kWriteFailed, "", platform::kIdOk);
  view().OnFileNew();
  EXPECT_EQ(xview().trunk_count, trunks) << "File New does not replace a model whose save failed";
  EXPECT_TRUE(view().HasModifiedRefers());
}

// A model the user emptied is not written empty: the save says that the
// file keeps what it held and names it, and the question that asked for it
// keeps the program.
TEST_F(Saving, ASaveWithNoRecordLeftSaysSoAndKeepsTheFile) {
  open_modified_sample();
  const std::filesystem::path host = platform::find_path(model).value();
  const std::string before = file_text(host);
  xview().DeleteTrunkTrees(xview().root->children());
  ASSERT_EQ(xview().root->child_count(), 0);
  const std::string named = platform::utf8_to_cp932("block.fig");
  prompts.expect(kWriteFailed, named, platform::kIdOk);
  view().OnFileSave();
  ASSERT_FALSE(prompts.seen().empty());
  EXPECT_NE(prompts.seen().back().text.find(platform::utf8_to_cp932("残っていない")), std::string::npos);
  EXPECT_EQ(file_text(host), before);
  EXPECT_TRUE(view().HasModifiedRefers());
  prompts.expect(kExitCaption, kExitQuestion, platform::kIdYes).expect(kWriteFailed, named, platform::kIdOk);
  EXPECT_FALSE(frame().OnClose());
  prompts.expect(kExitCaption, kExitQuestion, platform::kIdNo);
  EXPECT_TRUE(frame().OnClose());
  EXPECT_EQ(file_text(host), before);
}

TEST_F(Saving, GatheredSaveCopiesReferencedFilesAndNamesTheOnesItCouldNot) {
  temp.write("parts/part.fig", "trunk,name=inner\r\n");
  const std::string refers = "refer" + std::string(29, ',');
  const std::string main =
      stored_path(temp.write("models/main.fig", "trunk,name=A\r\n" + refers + "p,,R;;..\\parts\\part\r\n" + refers +
                                                    "q,,R;;..\\parts\\gone\r\n"));
  ASSERT_EQ(start({main}), 1);
  std::filesystem::create_directories(temp.path() / "together");
  dialogs.answer(stored_path(temp.path() / "together" / "all.fig"));
  prompts.expect(kNewCaption, "gone.fig", platform::kIdOk);
  view().OnSaveGathered();
  EXPECT_TRUE(std::filesystem::exists(temp.path() / "together" / "part.fig"));
  const std::string saved = file_text(temp.path() / "together" / "all.fig");
  // References are written relative to the saved file.
  EXPECT_NE(saved.find("R;;\"part.fig\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("R;;\"..\\parts\\gone\""), std::string::npos) << "the file not copied keeps its reference";
  EXPECT_STREQ(xview().model_file_name, "all.fig");
}

TEST_F(Saving, FileNewAsksOnlyForAModifiedModelAndCancelKeepsIt) {
  open_modified_sample();
  const int trunks = xview().trunk_count;
  prompts.expect(kNewCaption, kNewQuestion, platform::kIdCancel);
  view().OnFileNew();
  EXPECT_EQ(xview().trunk_count, trunks);
  prompts.expect(kNewCaption, kNewQuestion, platform::kIdNo);
  view().OnFileNew();
  EXPECT_EQ(xview().trunk_count, 1);
  EXPECT_STREQ(xview().model_file_name, "");
  view().OnFileNew();  // nothing modified: no question
  EXPECT_EQ(frame().windowTitle().toStdString(), "KOBUstudio " + shell_test::with_slashes(xview().model_folder));
}

TEST_F(Saving, APartHeldByAnotherUserIsNotWrittenOverAndKeepsItsMarks) {
  open_modified_sample();
  const std::filesystem::path host = platform::find_path(model).value();
  const std::string before = file_text(host);
  xview().GetTrunk(1)->lock_holder = "tanaka";
  prompts.expect(kWriteFailed, "", platform::kIdOk);
  view().OnFileSave();
  EXPECT_EQ(file_text(host), before);
  EXPECT_TRUE(view().HasModifiedRefers());
}

// A model whose folder became a plain file cannot be written by anyone:
// the box names the file and the system's reason beside its own guesses.
TEST_F(Saving, AFailedSaveNamesTheFileAndTheSystemsReason) {
  open_modified_sample();
  const std::filesystem::path host = platform::find_path(model).value();
  const std::filesystem::path folder = host.parent_path();
  std::filesystem::rename(folder, folder.string() + ".moved");
  std::ofstream(folder) << "a file where the model's folder was";
  const std::string reason = platform::utf8_to_cp932("フォルダーのはずの名前がファイルです。");
  prompts.expect(kWriteFailed, reason, platform::kIdOk);
  view().OnFileSave();
  ASSERT_FALSE(prompts.seen().empty());
  const std::string& text = prompts.seen().back().text;
  EXPECT_NE(text.find(platform::utf8_to_cp932("ファイルを作れませんでした。")), std::string::npos) << text;
  EXPECT_NE(text.find("block.fig\r\n" + reason + " ("), std::string::npos) << text;
  EXPECT_TRUE(view().HasModifiedRefers());
}

TEST_F(Saving, ALoggedInUserSavesThePersonalModelAndAFailedWriteKeepsTheProgram) {
  const std::string personal = sample("block.fig");
  const std::filesystem::path host = platform::find_path(personal).value();
  ASSERT_EQ(start(), 1);
  xview().user_name = "sato";
  ASSERT_EQ(xview().OpenModelFile(personal.c_str(), 0), 1);
  xview().ClearModifiedFlags(xview().root);
  frame().UpdateCommandStates();
  EXPECT_FALSE(frame().action(cmd::kFileSave)->isEnabled());
  EXPECT_TRUE(frame().action(cmd::kSavePersonalData)->isEnabled());

  xview().MarkModified(xview().GetTrunk(1));
  std::filesystem::remove(host);
  frame().commands().Run(cmd::kSavePersonalData);
  EXPECT_NE(file_text(host).find("box"), std::string::npos);
  EXPECT_FALSE(view().HasModifiedRefers());

  xview().MarkModified(xview().GetTrunk(1));
  std::filesystem::remove(host);
  std::filesystem::create_directory(host);
  prompts.expect(kExitCaption, kExitQuestion, platform::kIdYes)
      .expect(kWriteFailed, "", platform::kIdOk)
      .expect(kNewCaption, host.string(), platform::kIdOk);
  EXPECT_FALSE(frame().OnClose());
  EXPECT_TRUE(view().HasModifiedRefers());
}

}  // namespace
