// The settings file through a start and a quit: no line is lost to a zero
// byte, paths holding "=" are read and written whole, and a lighting folder
// too long to take stays in the file as it was.
#include <array>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/path_map.h"
#include "platform/text_codec.h"
#include "scene/tree/xtrunk.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/program_paths.h"
#include "tests/shell/shell_fixture.h"
#include "xview/core/xview.h"

namespace {

using shell_test::ShellTest;

struct ForgetDrives {
  ~ForgetDrives() {
    platform::path_map().clear();
    map_host_drive();
  }
};

// The line of the text that holds the needle, without its line end.
std::string line_with(const std::string& text, const std::string& needle) {
  const std::size_t at = text.find(needle);
  if (at == std::string::npos) return "<missing>";
  const std::size_t start = text.rfind('\n', at) + 1;  // npos + 1 is 0
  return text.substr(start, text.find('\r', at) - start);
}

// Lines 4, 6 and 12 hold zero bytes: inside a value, alone, and in a key
// the program writes at every quit, whose value takes that line's place.
TEST_F(ShellTest, EveryLineOfTheSettingsOutlivesAZeroByteAndTheQuit) {
  ForgetDrives forget;
  using namespace std::string_literals;
  const std::string share = (temp.path() / "share").string();
  temp.write("share/s.fig", "trunk,name=S\r\n");
  const std::string settei = "\r\n[settei]\r\nm_avi_width=800\r\nwith_nul=a\0b\r\nown_key=1\r\n\0\0\0\0\r\n"s;
  const std::string drives = "\r\n[drives]\r\nS=" + share + "\r\n";
  const std::string light = "\r\n[light-window]\r\nlast_light_path=C:\\li\0ghts\\\r\nown_light=2\r\n"s;
  temp.write("cfg/kobu/kobu.ini", settei + drives + light);
  testing::internal::CaptureStderr();
  ASSERT_EQ(start(), 1);
  EXPECT_EQ(xview().capture.frame_width, 800) << "a line after the zero bytes is read";
  EXPECT_EQ(xview().lights.last_light_path, program_paths().folder()) << "the line holding a zero byte is not taken";
  EXPECT_EQ(app->OpenDocumentFile("S:\\s.fig"), 1) << "the drives after the zero bytes are mapped";
  EXPECT_TRUE(frame().OnClose());
  const std::string console = testing::internal::GetCapturedStderr();
  for (const int line : {4, 6, 12}) {
    const std::string told = "kobu: " + settings_file().string() + " line " + std::to_string(line) +
                             " holds a zero byte: it is not taken as a setting and is kept as it was\n";
    const std::size_t at = console.find(told);
    EXPECT_NE(at, std::string::npos) << console;
    EXPECT_EQ(console.find(told, at + 1), std::string::npos) << "once a run, though the quit reads the file again";
  }
  const std::string text = settings_text();
  EXPECT_NE(text.find(settei), std::string::npos) << text;
  EXPECT_NE(text.find(drives), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n[light-window]\r\nlast_light_path=" + program_paths().folder() + "\r\nown_light=2\r\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("li\0ghts"s), std::string::npos);

  app.reset();
  ASSERT_EQ(start(), 1);
  EXPECT_TRUE(frame().OnClose());
  EXPECT_EQ(settings_text(), text) << "a second run writes the same bytes";
}

// The keys that hold paths take the whole rest of their line: a folder's
// name may hold "=". The lighting folder reaches the model saved in that
// run whole.
TEST_F(ShellTest, PathsHoldingEqualsAreReadAndWrittenWhole) {
  std::filesystem::create_directories(temp.path() / "da=ta");
  const std::string data_folder = stored_path(temp.path() / "da=ta", true);
  const std::string recent = stored_path(temp.path() / "a=b.fig");
  temp.write("a=b.fig", "trunk,name=A\r\n");
  const struct {
    const char *section, *key, *value;
  } paths[] = {
      {"settei", "m_avi_bmp_path", "c:\\0=avibmp\\xxx.xxx"},
      {"settei", "m_avi_folder", "c:\\0=\\out.avi"},
      {"settei", "m_project_epath", data_folder.c_str()},
      {"light-window", "last_light_path", "C:\\a=b\\c"},
      {"winlayout", "m_winlayout_last_file", "a=b.wlt"},
      {"Recent File List", "file1", recent.c_str()},
  };
  std::string settings;
  for (const auto& p : paths) settings += "\r\n[" + std::string(p.section) + "]\r\n" + p.key + "=" + p.value + "\r\n";
  temp.write("cfg/kobu/kobu.ini", settings);
  testing::internal::CaptureStderr();
  ASSERT_EQ(start(), 1);
  EXPECT_STREQ(xview().capture.image_path, paths[0].value);
  EXPECT_STREQ(xview().capture.movie_file, paths[1].value);
  EXPECT_EQ(std::string(xview().model_folder), data_folder);
  EXPECT_EQ(xview().lights.last_light_path, paths[3].value);
  EXPECT_STREQ(view().last_layout_file, paths[4].value);
  ASSERT_EQ(app->recent().entries().size(), 1u);
  EXPECT_EQ(app->recent().entries()[0], recent);

  xview().CreateBoxTrunk(std::array<double, 3>{0, 0, 0}.data(), 100, 100, 100, 0, 0xFF);
  const std::filesystem::path model = temp.path() / "da=ta" / "m=1.fig";
  dialogs.answer(stored_path(model));
  ASSERT_EQ(view().SaveAs(), 1);
  const std::string saved = platform::read_file(model).value_or("");
  const std::string set_line = line_with(saved, "last_light_path");
  EXPECT_TRUE(set_line.starts_with("set") && set_line.ends_with("last_light_path\tC:\\a=b\\c")) << set_line;
  EXPECT_EQ(app->recent().entries()[0], stored_path(model)) << "a name holding \"=\" is kept";

  EXPECT_TRUE(frame().OnClose());
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("did not take"), std::string::npos);
  const std::string text = settings_text();
  for (const auto& p : paths) {
    if (std::string(p.key) == "file1") continue;
    EXPECT_EQ(line_with(text, std::string(p.key) + "="), p.key + ("=" + std::string(p.value)));
  }
  EXPECT_EQ(line_with(text, "file1="), "file1=" + stored_path(model));
  EXPECT_EQ(line_with(text, "file2="), "file2=" + recent);

  app.reset();
  ASSERT_EQ(start(), 1);
  EXPECT_EQ(xview().lights.last_light_path, paths[3].value);
  EXPECT_EQ(app->recent().entries(), (std::vector<std::string>{stored_path(model), recent}));
}

// A lighting folder longer than any path the program makes is not taken,
// said so, and left in the file as it was; one the user chooses in that run
// takes its place.
TEST_F(ShellTest, ALightFolderTooLongToTakeStaysInTheFileAsItWas) {
  const std::string too_long = "C:\\" + std::string(2997, 'L');
  const std::string longest = "C:\\" + std::string(2044, 'L');
  for (const bool chosen : {false, true}) {
    for (const std::string& folder : {too_long, longest}) {
      SCOPED_TRACE(std::to_string(folder.size()) + (chosen ? " bytes, another chosen" : " bytes"));
      temp.write("cfg/kobu/kobu.ini", "\r\n[light-window]\r\nlast_light_path=" + folder + "\r\n");
      testing::internal::CaptureStderr();
      ASSERT_EQ(start(), 1);
      const bool taken = folder.size() <= 2047;
      EXPECT_EQ(xview().lights.last_light_path, taken ? folder : program_paths().folder());
      if (chosen) xview().lights.last_light_path = "C:\\chosen\\";
      EXPECT_TRUE(frame().OnClose());
      const std::string console = testing::internal::GetCapturedStderr();
      EXPECT_EQ(console.find("last_light_path is longer than 2047 bytes: it is not taken and stays in the file\n") !=
                    std::string::npos,
                !taken)
          << console;
      EXPECT_EQ(line_with(settings_text(), "last_light_path="),
                "last_light_path=" + (chosen ? std::string("C:\\chosen\\") : folder));
      app.reset();
    }
  }
}

}  // namespace
