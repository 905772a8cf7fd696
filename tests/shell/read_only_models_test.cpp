// A model whose read stopped short (a zero byte, a read bound) is read-only:
// a save says why instead of a write failure's guesses, and the quit asks
// only about changes the user made and ends, or says why it does not.
#include <array>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"
#include "shell/command_ids.h"
#include "shell/commands.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/program_paths.h"
#include "tests/shell/shell_fixture.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"
#include "xview/input/key_codes.h"

namespace {

using shell_test::ShellTest;

const std::string kRefusedCaption = platform::utf8_to_cp932("読み込み中止");
const std::string kLineWord = platform::utf8_to_cp932("行目");
const std::string kWriteFailed = platform::utf8_to_cp932("書き出し失敗");
const std::string kReadOnly = platform::utf8_to_cp932("読み込み専用");
const std::string kBadName = platform::utf8_to_cp932("名前が悪い");
const std::string kExitCaption = platform::utf8_to_cp932("終了");
const std::string kExitQuestion =
    platform::utf8_to_cp932("データ変更箇所があります。終了する前に変更箇所を保存しますか？");
const std::string kAnswerNo = platform::utf8_to_cp932("「いいえ」");

class ReadOnlyModels : public ShellTest {
 protected:
  enum class Stop { kZeroByte, kCountBound };
  // Opens a model whose read stops at its third line, answers the box and
  // gives the file and line it named.
  std::string open_stopped(Stop stop) {
    const std::string nul(1, '\0');
    const std::string text = stop == Stop::kZeroByte
                                 ? "trunk,name=A\r\nbox,name=a\r\nNOTE x" + nul + "y\r\ntrunk,name=Z\r\n"
                                 : "trunk,name=A\r\nbox,name=a\r\ntrunk,name=B\r\nbox,name=b\r\n";
    host = temp.write("models/part.fig", text);
    bytes = text;
    const std::string path = stored_path(host);
    prompts.expect(kRefusedCaption, "part.fig 3" + kLineWord, platform::kIdOk);
    if (stop == Stop::kZeroByte) {
      EXPECT_EQ(start({path}), 1);
    } else {
      EXPECT_EQ(start(), 1);
      xview().read_session.budget = 2;
      EXPECT_EQ(app->OpenDocumentFile(path), 1);
    }
    EXPECT_STREQ(xview().model_file_name, "part.fig");
    const std::string first = prompts.seen().back().text;
    const std::size_t end = first.find(kLineWord);
    const std::size_t begin = first.rfind("\r\n", end) + 2;
    return first.substr(begin, end + kLineWord.size() - begin);
  }
  std::filesystem::path host;
  std::string bytes;
};

TEST_F(ReadOnlyModels, ASaveSaysWhereTheReadStoppedAndTheQuitEndsWithoutAQuestion) {
  for (const Stop stop : {Stop::kZeroByte, Stop::kCountBound}) {
    SCOPED_TRACE(stop == Stop::kZeroByte ? "zero byte" : "count bound");
    const std::string where = open_stopped(stop);
    ASSERT_NE(where.find("part.fig 3"), std::string::npos) << where;
    prompts.expect(kWriteFailed, where, platform::kIdOk);
    frame().commands().Run(cmd::kFileSave);
    const std::string said = prompts.seen().back().text;
    EXPECT_NE(said.find(kReadOnly), std::string::npos) << platform::cp932_to_utf8(said);
    EXPECT_EQ(said.find(kBadName), std::string::npos) << "no guesses at a write failure";
    EXPECT_EQ(platform::read_file(host), bytes);
    EXPECT_FALSE(view().HasModifiedRefers()) << "the save changed nothing";
    EXPECT_TRUE(frame().OnClose()) << "no question, and the run ends";
    app.reset();
  }
}

// Changes the user made are asked about; as the model can never be saved
// over its file, Yes says so and how to leave, and No ends the run.
TEST_F(ReadOnlyModels, AChangedModelsQuitSaysWhyItStaysAndNoEndsIt) {
  const std::string where = open_stopped(Stop::kZeroByte);
  const std::array<double, 3> corner{0, 0, 0};
  xview().CreateBoxTrunk(corner.data(), 100, 100, 100, 0, 0xFF);
  ASSERT_TRUE(view().HasModifiedRefers());
  prompts.expect(kExitCaption, kExitQuestion, platform::kIdYes).expect(kExitCaption, where, platform::kIdOk);
  EXPECT_FALSE(frame().OnClose());
  EXPECT_NE(prompts.seen().back().text.find(kAnswerNo), std::string::npos);
  EXPECT_EQ(platform::read_file(host), bytes);
  prompts.expect(kExitCaption, kExitQuestion, platform::kIdNo);
  EXPECT_TRUE(frame().OnClose());
  EXPECT_EQ(platform::read_file(host), bytes);
}

// The mark is the file's, not its trunks': with every trunk the read made
// deleted, Ctrl+S and the quit's Yes still say why the file is not written
// over, the program stays, and No ends the run.
TEST_F(ReadOnlyModels, WithEveryTrunkReadDeletedTheQuitStillSaysWhyItStays) {
  const std::string where = open_stopped(Stop::kZeroByte);
  ASSERT_EQ(xview().root->child_count(), 1);
  xview().SelectTrunk(xview().root->child(0)->number, 0, 0);
  view().OnKeyDown(kVkDelete);
  ASSERT_EQ(xview().root->child_count(), 0);
  ASSERT_TRUE(view().HasModifiedRefers());
  prompts.expect(kWriteFailed, where, platform::kIdOk);
  frame().commands().Run(cmd::kFileSave);
  ASSERT_FALSE(prompts.seen().empty());
  EXPECT_NE(prompts.seen().back().text.find(kReadOnly), std::string::npos);
  EXPECT_EQ(platform::read_file(host), bytes);
  prompts.expect(kExitCaption, kExitQuestion, platform::kIdYes).expect(kExitCaption, where, platform::kIdOk);
  ASSERT_FALSE(frame().OnClose());
  EXPECT_NE(prompts.seen().back().text.find(kAnswerNo), std::string::npos);
  EXPECT_EQ(platform::read_file(host), bytes);
  prompts.expect(kExitCaption, kExitQuestion, platform::kIdNo);
  EXPECT_TRUE(frame().OnClose());
  EXPECT_EQ(platform::read_file(host), bytes);
}

}  // namespace
