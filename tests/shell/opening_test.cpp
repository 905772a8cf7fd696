// Files arriving after the start: File Open through its dialog, a drop
// that is not opened as the model unless Alt is held, and an outside
// client answered through the remote-control socket.
#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <future>

#include "platform/input_state.h"
#include "platform/path_map.h"
#include "platform/remote/remote_server.h"
#include "platform/window/message_queue.h"
#include "shell/commands.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/program_paths.h"
#include "tests/shell/shell_fixture.h"
#include "xview/core/xview.h"

namespace {

using shell_test::ShellTest;

TEST_F(ShellTest, FileOpenOpensTheChosenModelAndProposesANewNameInTheDataFolder) {
  ASSERT_EQ(start(), 1);
  const std::string data_folder = xview().model_folder;
  const std::string model = sample("block.fig");
  dialogs.answer(model);
  frame().commands().Run(cmd::kFileOpen);
  ASSERT_EQ(dialogs.seen.size(), 1u);
  EXPECT_EQ(dialogs.seen[0].proposed, data_folder + "newkobu.fig");
  EXPECT_STREQ(xview().model_file_name, "block.fig");
  EXPECT_EQ(app->document().path(), model);
  EXPECT_EQ(app->recent().entries().front(), model);
}

TEST_F(ShellTest, ADroppedModelIsNotMadeTheCurrentOneUnlessAltIsHeld) {
  ASSERT_EQ(start(), 1);
  const std::string model = sample("block.fig");
  frame().drop_mark = 1;
  EXPECT_EQ(app->OpenDocumentFile(model), 0);
  EXPECT_EQ(frame().drop_mark, 0) << "the first open clears the mark";
  EXPECT_EQ(xview().trunk_count, 1);
  frame().drop_mark = 1;
  platform::set_key_down(platform::kVkMenu, true);
  EXPECT_EQ(app->OpenDocumentFile(model), 1);
  platform::set_key_down(platform::kVkMenu, false);
  EXPECT_STREQ(xview().model_file_name, "block.fig");
}

TEST_F(ShellTest, AnImageOrAnUnknownFileLeavesTheModelAndItsPath) {
  const std::string model = sample("block.fig");
  ASSERT_EQ(start({model}), 1);
  const int trunks = xview().trunk_count;
  EXPECT_EQ(app->OpenDocumentFile(stored_path(temp.write("picture.png", "png"))), 0);
  EXPECT_EQ(app->OpenDocumentFile(stored_path(temp.path() / "missing.xyz")), 0);
  EXPECT_EQ(xview().trunk_count, trunks);
  EXPECT_EQ(app->document().path(), model);
}

TEST_F(ShellTest, HostPathsEnterModelsRootedAndOlderDriveFormsStillOpen) {
  ASSERT_EQ(start(), 1);
  const std::filesystem::path host = temp.write("models/a.fig", "trunk,name=A\r\n");
  std::string rooted = host.lexically_normal().string();
  for (char& c : rooted)
    if (c == '/') c = '\\';
  const std::string stored = stored_path(host);
  EXPECT_EQ(stored, rooted);
  EXPECT_EQ(platform::find_path(stored), host);
  EXPECT_EQ(platform::find_path("Z:" + stored), host);
  EXPECT_EQ(app->OpenDocumentFile(stored), 1);
  EXPECT_STREQ(xview().model_file_name, "a.fig");
  EXPECT_EQ(std::string(xview().model_folder) + "a.fig", stored);
}

TEST_F(ShellTest, AClientOnTheRemoteSocketIsAnsweredByTheView) {
  std::filesystem::create_directories(temp.path() / "run");
  std::filesystem::permissions(temp.path() / "run", std::filesystem::perms::owner_all);
  const char* old_runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = old_runtime != nullptr ? old_runtime : "";
  setenv("XDG_RUNTIME_DIR", (temp.path() / "run").c_str(), 1);
  ASSERT_EQ(start(), 1);
  app->StartRemoteControl();
  const std::string path = platform::remote::remote_socket_path();
  auto answer =
      std::async(std::launch::async, [&] { return platform::remote::send_remote_request(path, 3, "ExelData,7\r\n"); });
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready &&
         std::chrono::steady_clock::now() < until) {
    platform::pump_messages();
    QApplication::processEvents();
  }
  if (old_runtime != nullptr)
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
  ASSERT_EQ(answer.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  const auto result = answer.get();
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, (platform::remote::Answer{7, -1}));
}

}  // namespace
