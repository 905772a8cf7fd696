// Lock files around opening: a document open and File New give up the
// user's own locks in the model's folder, other users' locks stay, and the
// lock check's answers are told to the user.
#include <filesystem>
#include <fstream>

#include "platform/path_map.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"
#include "scene/tree/xtrunk.h"
#include "shell/main_view.h"
#include "shell/program_paths.h"
#include "tests/shell/shell_fixture.h"
#include "xview/core/xview.h"

namespace {

using shell_test::ShellTest;

const std::string kLockCaption = platform::utf8_to_cp932("ロックエラー");

class Locks : public ShellTest {
 protected:
  // Starts on a sample model as "sato" in run 4321 with a lock of its
  // own and one of "tanaka" in the model's folder.
  void start_logged_in() {
    const std::string model = sample("block.fig");
    ASSERT_EQ(start({model}), 1);
    folder = platform::find_path(model).value().parent_path();
    lock(folder / "block.fig.loc", "sato", 4321);
    lock(folder / "other.fig.loc", "tanaka", 5);
    xview().user_name = "sato";
    xview().run_number = 4321;
  }
  static void lock(const std::filesystem::path& path, const char* user, int run) {
    std::ofstream(path, std::ios::binary) << user << "\r\n" << run << "\r\n";
  }
  std::filesystem::path folder;
};

TEST_F(Locks, OpeningAModelGivesUpOwnLocksKeepsOthersAndLogsOut) {
  start_logged_in();
  xview().lock_holder = "tanaka";  // left over from an earlier check
  EXPECT_EQ(app->OpenDocumentFile(sample("room.fig")), 1);
  EXPECT_FALSE(std::filesystem::exists(folder / "block.fig.loc"));
  EXPECT_TRUE(std::filesystem::exists(folder / "other.fig.loc"));
  EXPECT_FALSE(view().IsLoggedIn());
  EXPECT_TRUE(xview().lock_holder.empty());
  for (int i = 1; i < xview().trunk_count; ++i) EXPECT_TRUE(xview().CanEditTrunkAt(i)) << i;
}

TEST_F(Locks, FileNewOfALoggedInUserGivesUpOwnLocksInTheSharedFolder) {
  start_logged_in();
  view().shared_folder = stored_path(folder, true);
  view().OnFileNew();
  EXPECT_FALSE(std::filesystem::exists(folder / "block.fig.loc"));
  EXPECT_TRUE(std::filesystem::exists(folder / "other.fig.loc"));
  EXPECT_EQ(xview().trunk_count, 1);
}

TEST_F(Locks, TheUserIsToldOfAMissingModelAndOfAnotherUsersLockOnly) {
  ASSERT_EQ(start(), 1);
  const std::string path = "C:\\shared\\sato.fig";
  view().ShowLockMessage(0, path);
  view().ShowLockMessage(3, path);
  EXPECT_TRUE(prompts.seen().empty());
  prompts.expect(kLockCaption, path + platform::utf8_to_cp932("\r\nが有りません。"), platform::kIdOk);
  view().ShowLockMessage(1, path);
  xview().lock_holder = "tanaka";
  prompts.expect(kLockCaption,
                 "tanaka" + platform::utf8_to_cp932("\r\nがロックしています。読み込み専用になります。\r\n") + path,
                 platform::kIdOk);
  view().ShowLockMessage(2, path);
}

}  // namespace
