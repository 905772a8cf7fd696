// A model whose part refers to a further part, with a trunk in the block
// after each refer line: a delete or a rename of the trunk one level down,
// Ctrl+S and the quit put the change into the part that holds the trunk,
// and leave the further part as it was, to its date.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/files.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/system_keys.h"
#include "scene/tree/xtrunk.h"
#include "shell/command_ids.h"
#include "shell/commands.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/program_paths.h"
#include "tests/shell/shell_fixture.h"
#include "xview/core/xview.h"
#include "xview/input/key_codes.h"

namespace {

using shell_test::ShellTest;

std::string refer_line(const std::string& name, const std::string& path) {
  return "refer" + std::string(29, ',') + name + ",,R;;" + path + "\r\n";
}

class HeldRecordsSaving : public ShellTest {
 protected:
  std::filesystem::path file(const char* name) const { return temp.path() / "models" / name; }
  std::string bytes(const char* name) const { return platform::read_file(file(name)).value_or(""); }
  XTrunk* named(const std::string& name) const {
    for (int i = 0; i < xview().trunk_count; ++i) {
      const char* own = xview().GetTrunk(i)->head_record().name;
      if (own != nullptr && name == own) return xview().GetTrunk(i);
    }
    return nullptr;
  }
  void save_and_quit() {
    frame().commands().Run(cmd::kFileSave);
    EXPECT_TRUE(frame().OnClose()) << "saved: no question";
    app.reset();
  }
};

TEST_F(HeldRecordsSaving, ADeleteOrRenameOneLevelDownGoesToThePartHoldingTheTrunk) {
  struct Case {
    const char* what;
    std::function<void(XView&, MainView&, XTrunk&)> edit;
    const char* in_part;  // the part's text after the save holds this...
    const char* kept;     // ...and, reopened, the model has this trunk
  };
  const Case cases[] = {
      {"the Delete key on the trunk picked", [](XView& x, MainView& v, XTrunk& held) {
         x.SelectTrunk(held.number, 0, 0);
         v.OnKeyDown(kVkDelete);
       }, "p1", "p1"},
      // As the attribute window writes its "#name" row.
      {"a rename in the attribute window", [](XView& x, MainView&, XTrunk& held) {
         held.SetAttributeAt(kKeyName, "#name", "renamed2", "");
         x.MarkModified(&held);
       }, "renamed2", "renamed2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string main = stored_path(temp.write("models/main.fig", "trunk,name=floor\r\n" +
                                                                          refer_line("P1", "p1.fig") +
                                                                          "{\r\ntrunk,name=held1\r\n}\r\n"));
    temp.write("models/p1.fig", "trunk,name=p1\r\n" + refer_line("P2", "p2.fig") + "{\r\ntrunk,name=held2\r\n}\r\n");
    const std::string p2 = "trunk,name=p2\r\nbox,name=p2_box\r\n";
    temp.write("models/p2.fig", p2);
    const auto dated = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(file("p2.fig"), dated);

    // The model as the program writes it, saved once.
    ASSERT_EQ(start({main}), 1);
    frame().commands().Run(cmd::kFileSave);
    const std::string saved_main = bytes("main.fig");
    ASSERT_NE(named("held2"), nullptr);
    c.edit(xview(), view(), *named("held2"));
    ASSERT_EQ(named("held2"), nullptr);
    save_and_quit();

    const std::string part = bytes("p1.fig");
    EXPECT_EQ(part.find("held2"), std::string::npos) << part;
    EXPECT_NE(part.find(c.in_part), std::string::npos) << part;
    EXPECT_EQ(bytes("p2.fig"), p2);
    EXPECT_EQ(std::filesystem::last_write_time(file("p2.fig")), dated);
    EXPECT_EQ(bytes("main.fig"), saved_main);

    ASSERT_EQ(start({main}), 1);
    EXPECT_EQ(named("held2"), nullptr);
    EXPECT_NE(named(c.kept), nullptr);
    EXPECT_NE(named("held1"), nullptr);
    EXPECT_NE(named("p2"), nullptr);
    app.reset();
  }
}

// A client renames trunks with "Atr" rows of only "#name", as a spreadsheet
// macro does: the rename of the part's own trunk reaches the part on
// Ctrl+S, and one of the model's trunk alone makes the quit ask.
TEST_F(HeldRecordsSaving, AClientsRenameThroughTheSocketIsSavedOrAskedFor) {
  const std::string main =
      stored_path(temp.write("models/main.fig", "trunk,name=floor\r\n{\r\n" + refer_line("P1", "p1.fig") + "}\r\n"));
  temp.write("models/p1.fig", "trunk,name=p1\r\nbox,name=b\r\n");
  ASSERT_EQ(start({main}), 1);
  frame().commands().Run(cmd::kFileSave);
  const std::string saved_main = bytes("main.fig");
  ASSERT_NE(saved_main.find("P1"), std::string::npos);
  serve_clients();
  const auto rename = [&](const char* trunk, const char* name) {
    ASSERT_NE(named(trunk), nullptr) << trunk;
    const std::string row = "Atr," + std::to_string(named(trunk)->number) + ",|#name," + name + ",,\r\n";
    EXPECT_EQ(client_request(1, row), (platform::remote::Answer{-1, -1}));
    EXPECT_NE(named(name), nullptr) << "the program shows " << name;
  };

  rename("p1", "p1X");
  save_and_quit();
  EXPECT_NE(bytes("p1.fig").find("p1X"), std::string::npos) << bytes("p1.fig");
  EXPECT_EQ(bytes("main.fig"), saved_main);

  ASSERT_EQ(start({main}), 1);
  EXPECT_NE(named("p1X"), nullptr);
  EXPECT_NE(named("P1"), nullptr);
  serve_clients();
  rename("floor", "floorX");
  prompts.expect(platform::utf8_to_cp932("終了"), platform::utf8_to_cp932("保存しますか"), platform::kIdYes);
  EXPECT_TRUE(frame().OnClose());
  app.reset();
  EXPECT_NE(bytes("main.fig").find("floorX"), std::string::npos) << bytes("main.fig");
}

}  // namespace
