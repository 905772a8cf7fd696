// The recording bar and the picture and settings commands of the main
// view, on the real program with scripted dialogs.
#include <QApplication>
#include <QImage>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/clock.h"
#include "platform/path_map.h"
#include "scene/bridge/cbusmdl.h"
#include "platform/text_codec.h"
#include "shell/commands.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/program_paths.h"
#include "shell/recording/avi_format_form.h"
#include "shell/recording/display_form.h"
#include "shell/recording/settings_dialogs.h"
#include "shell/recording/window_layout_form.h"
#include "shell/recording/window_size_form.h"
#include "shell/tool_window_slots.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/tool_window_doubles.h"
#include "xview/core/xview.h"

namespace {

using shell_test::ShellTest;
namespace fs = std::filesystem;

// Each dialog runs the test's function; a dialog without one fails.
class ScriptedSettingsDialogs : public SettingsDialogs {
 public:
  // The object registers itself for the program's settings commands and takes itself out when
  // destroyed. As a fixture member it covers one test at a time.
  ScriptedSettingsDialogs() { set_settings_dialogs(this); }
  ~ScriptedSettingsDialogs() override { set_settings_dialogs(nullptr); }
  std::function<bool(AviFormatData&)> avi;
  std::function<bool(WindowSizeData&)> window_size;
  std::function<bool(DisplayData&)> display;
  std::function<bool(WindowLayoutForm&)> layout;

  // The data goes to the test's function by reference, so what the function writes is what the
  // command gets back. The result stands for the button: true is OK, false is Cancel.
  bool RunAviFormat(AviFormatData& d) override { return run(avi, d); }
  bool RunWindowSize(WindowSizeData& d) override { return run(window_size, d); }
  bool RunDisplay(DisplayData& d) override { return run(display, d); }
  bool RunWindowLayout(WindowLayoutForm& f) override { return run(layout, f); }

 private:
  template <typename F, typename D>
  bool run(F& f, D& d) {
    // An unexpected dialog is recorded as a failure and then answered with Cancel. Calling the
    // empty std::function would throw instead and hide which dialog it was.
    EXPECT_TRUE(f) << "a dialog the test did not expect";
    return f ? f(d) : false;
  }
};

class Recording : public ShellTest {
 protected:
  bool enabled(int id) {
    // The actions hold the state of their last update, so they are refreshed before each question.
    // The same goes for checked.
    frame().UpdateCommandStates();
    return frame().action(id)->isEnabled();
  }
  bool checked(int id) {
    frame().UpdateCommandStates();
    return frame().action(id)->isChecked();
  }
  bool run(int id) {
    const bool ran = frame().commands().Run(id);
    // Lets Qt deliver what the command queued, such as resizes and repaints, before the test looks
    // at the result.
    QApplication::processEvents();
    return ran;
  }
  void write_settings(const std::string& text) {
    fs::create_directories(settings_file().parent_path());
    // Replaces the whole file, so a test starts from exactly the keys it passes. Binary mode keeps
    // the \r\n line ends as given.
    std::ofstream(settings_file(), std::ios::binary) << text;
  }
  // A recording of small frames into an image series only.
  fs::path start_series() {
    const fs::path series = temp.path() / "series";
    XView& v = xview();
    v.capture.write_movie = 0;
    v.capture.write_images = 1;
    v.capture.frame_width = 32;
    v.capture.frame_height = 24;
    // The path names a file inside the series folder. The tests count the files that appear in
    // that folder, so the file name itself plays no part in them.
    std::snprintf(v.capture.image_path, sizeof v.capture.image_path, "%s", (stored_path(series, true) + "xxx.xxx").c_str());
    EXPECT_TRUE(run(cmd::kRecordStart));
    return series;
  }
  static int files_in(const fs::path& folder) {
    int n = 0;
    // A folder that does not exist yet counts as empty, where the directory iterator would throw.
    if (fs::is_directory(folder))
      for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
    return n;
  }
  // The keys of a section of the settings file, as Python's configparser
  // reads the CP932 file.
  std::string python_keys(const std::string& section) const {
    // An independent reader shows that the file is a well-formed ini file, not just one the
    // program can read back. Setting optionxform to str keeps the case of the keys, which
    // configparser would lower. The result is sorted and joined by spaces, as in "bx=120 wx=400
    // wy=300", and a missing section gives an empty string.
    const std::string command = "python3 -c \"import configparser,sys; c=configparser.ConfigParser(); "
                                "c.optionxform=str; c.read_string(open(sys.argv[1],encoding='cp932').read()); "
                                "s='" + section + "'; print(' '.join(sorted(k+'='+v for k,v in (c[s].items() if c.has_section(s) "
                                "else []))))\" '" + settings_file().string() + "'";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[4096];
      while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
      pclose(pipe);
    }
    // Python's print ends the line with a newline, which would spoil the comparisons with whole
    // strings.
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }

  ScriptedSettingsDialogs settings_dialogs;
};

TEST_F(Recording, TheBarFollowsTheRecordingAndPauseStaysPressedUntilPressedAgainOrTheEnd) {
  ASSERT_EQ(start(), 1);
  for (const int id : {cmd::kRecordStart, cmd::kRecordFormat, cmd::kAviStart}) EXPECT_TRUE(enabled(id)) << id;
  // Enabled and pressed are separate states: with no recording running, Still and Stop are greyed
  // here and yet shown pressed below.
  for (const int id : {cmd::kRecordPause, cmd::kRecordStop, cmd::kRecordStill}) EXPECT_FALSE(enabled(id)) << id;
  EXPECT_TRUE(checked(cmd::kAviStop));
  EXPECT_FALSE(checked(cmd::kAviStart));
  EXPECT_TRUE(checked(cmd::kRecordStill));
  EXPECT_TRUE(checked(cmd::kRecordStop));

  start_series();
  ASSERT_EQ(xview().recording, 1);
  for (const int id : {cmd::kRecordStart, cmd::kRecordFormat, cmd::kAviStart}) EXPECT_FALSE(enabled(id)) << id;
  for (const int id : {cmd::kRecordPause, cmd::kRecordStop, cmd::kRecordStill}) EXPECT_TRUE(enabled(id)) << id;
  EXPECT_FALSE(checked(cmd::kAviStop));
  EXPECT_TRUE(checked(cmd::kAviStart));
  EXPECT_TRUE(checked(cmd::kRecordStart));
  EXPECT_FALSE(checked(cmd::kRecordStop));

  EXPECT_FALSE(checked(cmd::kRecordPause));
  ASSERT_TRUE(run(cmd::kRecordPause));
  EXPECT_TRUE(checked(cmd::kRecordPause));
  EXPECT_TRUE(checked(cmd::kRecordPause));  // asked again, still pressed
  ASSERT_TRUE(run(cmd::kRecordPause));
  EXPECT_FALSE(checked(cmd::kRecordPause));
  // The third press leaves the pause on, so the check after the stop proves that the stop itself
  // releases the button.
  ASSERT_TRUE(run(cmd::kRecordPause));
  // Nothing was redrawn, so the stop says that no frame was recorded.
  prompts.expect("\x98^\x89\xe6", "1\x83R\x83}", platform::kIdOk);  // "録画", "1コマ"
  ASSERT_TRUE(run(cmd::kRecordStop));
  EXPECT_EQ(xview().recording, 0);
  EXPECT_FALSE(checked(cmd::kRecordPause));
  EXPECT_TRUE(enabled(cmd::kRecordStart));

  // The menu's end works like the bar's.
  start_series();
  prompts.expect("\x98^\x89\xe6", "1\x83R\x83}", platform::kIdOk);
  ASSERT_TRUE(run(cmd::kAviStop));
  EXPECT_EQ(xview().recording, 0);
}

TEST_F(Recording, AStillSecondRecordsAsManyFramesAsTheRateAndAOneShotIgnoresFrameSkipping) {
  ASSERT_EQ(start(), 1);
  const fs::path series = start_series();
  ASSERT_TRUE(run(cmd::kRecordStill));
  // One second at the default rate of 30 frames a second gives 30 files, although nothing in the
  // picture changes.
  EXPECT_EQ(files_in(series), 30);

  // Skipping every third frame: a frame counter of 1 would be skipped.
  xview().capture.skip_frames = 1;
  xview().capture.frame_step = 3;
  // With a step of 3, a count of 1 is not due for recording, so an ordinary frame would be dropped
  // here and the total would stay at 30.
  xview().record_frame_counter = 1;
  ASSERT_TRUE(run(cmd::kRecordOneShot));
  EXPECT_EQ(files_in(series), 31);
  // The one-shot gets its frame through without leaving the user's skip switch turned off.
  EXPECT_EQ(xview().capture.skip_frames, 1);
  // No message is scripted for this stop, unlike in the test above, because frames were recorded
  // this time.
  ASSERT_TRUE(run(cmd::kRecordStop));
  // Without a recording nothing is captured.
  ASSERT_TRUE(run(cmd::kRecordOneShot));
  EXPECT_EQ(files_in(series), 31);
}

TEST_F(Recording, TheFormatDialogGivesTheViewTheRecordingSizeAndCancelChangesNothing) {
  ASSERT_EQ(start(), 1);
  // If the view already had the recording size, the later check for 640 by 480 would prove
  // nothing.
  ASSERT_NE(view().size(), QSize(640, 480));
  const QSize before = view().size();
  // The function changes the data and then cancels, so neither the rate of 2 nor the width of 999
  // may reach the capture settings.
  settings_dialogs.avi = [](AviFormatData& d) {
    d.fps = 2;
    d.width = 999;
    return false;
  };
  ASSERT_TRUE(run(cmd::kRecordFormat));
  EXPECT_EQ(xview().capture.fps, 30);
  EXPECT_EQ(xview().capture.frame_width, 640);
  EXPECT_EQ(view().size(), before);

  // OK without editing the size still sizes the view.
  settings_dialogs.avi = [](AviFormatData& d) {
    d.fps = 2;
    return true;
  };
  ASSERT_TRUE(run(cmd::kRecordFormat));
  // The rate is held between 5 and 30: the 2 typed here is raised to 5, and the 60 typed below is
  // lowered to 30.
  EXPECT_EQ(xview().capture.fps, 5);
  EXPECT_EQ(view().size(), QSize(640, 480));

  settings_dialogs.avi = [](AviFormatData& d) {
    d.width = 320;
    d.height = 240;
    d.fps = 60;
    d.target_item = "door";
    return true;
  };
  ASSERT_TRUE(run(cmd::kRecordFormat));
  EXPECT_EQ(view().size(), QSize(320, 240));
  EXPECT_EQ(xview().capture.fps, 30);

  ASSERT_TRUE(view().SaveSettings());
  const std::string keys = python_keys("settei");
  // Entries with a value after the equals sign check what was saved. Those that end in the sign
  // check only that the key is there.
  for (const char* key : {"m_avi_width=320", "m_avi_height=240", "m_avi_check=", "m_avi_dir_radio=", "m_avi_folder=",
                          "m_avi_bmp_check=", "m_avi_bmp_path=", "m_avi_file_type=", "m_avi_edit_fps=30",
                          "m_avi_koma_check=", "m_avi_edit_koma=", "m_avi_kirei=", "m_avi_target_sw=",
                          "m_avi_target_item=door", "m_avi_target_content="})
    EXPECT_NE(keys.find(key), std::string::npos) << key << " in " << keys;
}

class ImageRecording : public Recording {
 protected:
  void SetUp() override {
    const fs::path model = temp.write("models/hall.fig", "");
    // The write above makes the models folder and an empty hall.fig, and the sample is then copied
    // over it. Without overwrite_existing the copy would fail on the file that is already there.
    fs::copy_file(fs::path(KOBU_SAMPLES_DIR) / "block.fig", model, fs::copy_options::overwrite_existing);
    ASSERT_EQ(start({stored_path(model)}), 1);
  }
  fs::path models() const { return temp.path() / "models"; }
  // The message that names the files written, by a file's host path.
  void expect_written(const fs::path& file) {
    prompts.expect(platform::utf8_to_cp932("イメージの記録"), platform::host_to_stored(file), 1);
  }
};

TEST_F(ImageRecording, TheDefaultsWriteATransparentPngNamedAfterTheModelAndTheBmpHasTheSamePixels) {
  // Only the BMP is asked for. The PNG, its transparency, the model's name and the size of 100 by
  // 200 all come from the defaults.
  write_settings("[settei]\r\nmake_bmp_sw=1\r\n");
  expect_written(models() / "hall.png");
  ASSERT_TRUE(run(cmd::kRecordImage));
  // One message names both files where the host shows them.
  ASSERT_EQ(prompts.seen().size(), 1u);
  EXPECT_NE(prompts.seen()[0].text.find(platform::host_to_stored(models() / "hall.bmp")), std::string::npos);
  EXPECT_EQ(prompts.seen()[0].style & platform::kMbIconMask, platform::kMbIconInformation);
  QImage png(QString::fromStdString((models() / "hall.png").string()));
  QImage bmp(QString::fromStdString((models() / "hall.bmp").string()));
  ASSERT_FALSE(png.isNull());
  ASSERT_FALSE(bmp.isNull());
  EXPECT_EQ(png.size(), QSize(100, 200));
  EXPECT_EQ(bmp.size(), QSize(100, 200));
  png = png.convertToFormat(QImage::Format_ARGB32);
  const int bg = xview().background_colour;
  // The colour is stored with red in the lowest byte, while QRgb has it in the highest of the
  // three. A stored 0x112233 therefore means red 0x33, green 0x22 and blue 0x11.
  const QRgb background = qRgb(bg & 0xff, (bg >> 8) & 0xff, (bg >> 16) & 0xff);
  int transparent = 0, opaque = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 100; ++x) {
      const QRgb p = png.pixel(x, y);
      const QRgb b = bmp.pixel(x, y) & 0xffffff;
      const bool is_background = b == (background & 0xffffff);
      // Checked both ways: a pixel is transparent in the PNG exactly where the BMP shows the
      // background colour.
      ASSERT_EQ(qAlpha(p) == 0, is_background) << x << "," << y;
      if (qAlpha(p) == 0) {
        ++transparent;
      } else {
        ++opaque;
        // The top byte of a QRgb is alpha, so it is masked off and the colours alone are compared.
        ASSERT_EQ(p & 0xffffff, b) << x << "," << y;
      }
    }
  // A picture that is all background or all model would pass the loop above, so both kinds of
  // pixel must occur.
  EXPECT_GT(transparent, 0);
  EXPECT_GT(opaque, 0);
}

// Only the value 1 makes the background transparent.
TEST_F(ImageRecording, APngWithoutTransparencyIsOpaqueEverywhere) {
  for (const char* touka : {"0", "2"}) {
    write_settings(std::string("[settei]\r\npng_touka=") + touka + "\r\n");
    expect_written(models() / "hall.png");
    ASSERT_TRUE(run(cmd::kRecordImage));
    const QImage png = QImage(QString::fromStdString((models() / "hall.png").string())).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(png.isNull()) << touka;
    int transparent = 0;
    for (int y = 0; y < png.height(); ++y)
      for (int x = 0; x < png.width(); ++x) transparent += qAlpha(png.pixel(x, y)) == 0 ? 1 : 0;
    EXPECT_EQ(transparent, 0) << touka;
  }
}

TEST_F(ImageRecording, TheTimeNamesTheImageWhenTheModelsNameIsNotWanted) {
  // The folder is relative and is taken from the model's folder, not from the program's. It does
  // not exist yet, so the command has to make it.
  write_settings("[settei]\r\nsame_name_sw=0\r\nbmp_folder=pics\r\n");
  platform::LocalTime t;
  t.year = 2026;
  t.month = 1;
  t.day = 2;
  t.hour = 14;
  t.minute = 3;
  t.second = 5;
  // Declared before the ScopedClock that uses it, so it is destroyed after it and the program is
  // not left with a clock that is gone.
  const platform::ManualClock clock(*platform::from_local_time(t));
  const platform::ScopedClock scoped(clock);
  // The name is month, day, hour, minute and second with two digits each: 01 02 14 03 05. The year
  // is left out.
  expect_written(models() / "pics" / "0102140305.png");
  ASSERT_TRUE(run(cmd::kRecordImage));
  EXPECT_TRUE(fs::exists(models() / "pics" / "0102140305.png"));
  EXPECT_FALSE(fs::exists(models() / "pics" / "0102140305.bmp"));
}

TEST_F(ImageRecording, AFileThatCannotBeWrittenIsNamedAndTheOtherIsStillWritten) {
  write_settings("[settei]\r\nmake_bmp_sw=1\r\n");
  // A folder with the picture's name makes writing the PNG fail, while the BMP beside it can still
  // be written.
  fs::create_directory(models() / "hall.png");
  // The two messages are expected in this order: first the file that failed, then the one that was
  // written.
  prompts.expect(platform::utf8_to_cp932("イメージの記録"), "hall.png", 1);
  expect_written(models() / "hall.bmp");
  ASSERT_TRUE(run(cmd::kRecordImage));
  EXPECT_EQ(prompts.seen()[1].text.find("hall.png"), std::string::npos) << "only the file written is named";
  EXPECT_FALSE(QImage(QString::fromStdString((models() / "hall.bmp").string())).isNull());
}

TEST_F(ImageRecording, AFolderThatCannotBeMadeIsNamedOnce) {
  // hall.fig is a file, so no folder can be made below it. The message shows the path with a
  // forward slash, although the setting has a backslash.
  write_settings("[settei]\r\nmake_bmp_sw=1\r\nbmp_folder=hall.fig\\pics\r\n");
  prompts.expect(platform::utf8_to_cp932("イメージの記録"), "hall.fig/pics", 1);
  ASSERT_TRUE(run(cmd::kRecordImage));
  EXPECT_EQ(prompts.seen().size(), 1u);
  // With no file wanted there is nothing to tell.
  write_settings("[settei]\r\nmake_png_sw=0\r\nbmp_folder=hall.fig\\pics\r\n");
  ASSERT_TRUE(run(cmd::kRecordImage));
  EXPECT_EQ(prompts.seen().size(), 1u);
}

TEST_F(ImageRecording, WithoutTheEngineTheUserIsTold) {
  // Moving the bridge out leaves the view's pointer empty, which is how the program sees a missing
  // engine. It is put back below before the fixture shuts the program down.
  auto bridge = std::move(xview().bridge);
  prompts.expect(platform::utf8_to_cp932("３Ｄエンジン"), platform::utf8_to_cp932("３Ｄエンジンがありません。"), 1);
  run(cmd::kRecordImage);
  xview().bridge = std::move(bridge);
  EXPECT_FALSE(fs::exists(models() / "hall.png"));
}

TEST_F(Recording, TheWindowSizeOkSizesTheViewAndWritesOnlyTheSize) {
  ASSERT_EQ(start(), 1);
  write_settings("[settei]\r\nbx=120\r\n");
  WindowSizeData seen;
  settings_dialogs.window_size = [&seen](WindowSizeData& d) {
    // Copied before the edits, so the checks below see what the dialog was opened with: defaults,
    // and 120 from the file.
    seen = d;
    // The texts stand for the dialog's edit fields, width and height first. The remaining five
    // belong to the image group and are not taken here.
    take_window_size(d, {"400", "300", "x", "1", "1", "1", "1"});
    d.image_width = 1;  // other groups' values are ignored
    d.eye_distance = 10;
    return true;
  };
  ASSERT_TRUE(run(cmd::kWindowSizeSettings));
  EXPECT_EQ(seen.window_width, 640);
  EXPECT_EQ(seen.image_width, 120);
  EXPECT_EQ(seen.eye_distance, 65.0);
  EXPECT_EQ(view().size(), QSize(400, 300));
  // bx keeps its 120 although the function set the image width to 1, and just the two window keys
  // are added.
  EXPECT_EQ(python_keys("settei"), "bx=120 wx=400 wy=300");
  EXPECT_EQ(xview().m_sub_base_kyori, 65.0);
}

TEST_F(Recording, AnImageFolderLongerThanItsFieldIsCutAtAWholeCharacter) {
  ASSERT_EQ(start(), 1);
  // The two-byte character takes bytes 1023 and 1024, where the field runs out. A cut by bytes
  // alone could leave its first half, so the whole character goes and 1022 letters remain.
  write_settings("[settei]\r\nbmp_folder=" + std::string(1022, 'a') + "\x82\xa0" + "b\r\n");
  std::string shown;
  settings_dialogs.window_size = [&shown](WindowSizeData& d) {
    shown = d.image_folder;
    return false;
  };
  ASSERT_TRUE(run(cmd::kWindowSizeSettings));
  EXPECT_EQ(shown, std::string(1022, 'a'));
}

TEST_F(Recording, TheImageOkWritesTheImageKeysAndTheViewsAutomaticPicture) {
  ASSERT_EQ(start(), 1);
  write_settings("[settei]\r\n");
  settings_dialogs.window_size = [](WindowSizeData& d) {
    // The switches are set directly, because take_image is handed the contents of the text fields
    // and not the check boxes.
    d.bmp = 1;
    d.auto_picture = 0;
    // The last four numbers are the image size and the automatic picture's size. 10 and 300 are
    // kept, the image height 5 is raised to 8, and the automatic picture's height 10 is raised to
    // 16, as the saved keys below show.
    take_image(d, {"1", "1", "pics", "10", "5", "300", "10"});
    return true;
  };
  ASSERT_TRUE(run(cmd::kWindowSizeSettings));
  EXPECT_EQ(xview().m_image_make_sw, 0);
  EXPECT_EQ(xview().m_image_width, 300);
  EXPECT_EQ(xview().m_image_height, 16);
  EXPECT_EQ(python_keys("settei"),
            "bmp_folder=pics bx=10 by=8 m_image_height=16 m_image_make_sw=0 m_image_width=300 make_bmp_sw=1 "
            "make_png_sw=1 png_touka=1 same_name_sw=1");
}

TEST_F(Recording, TheStereoOkChangesTheDisplayOnlyWhenAValueDiffersAndKeepsAModeWithoutAButton) {
  ASSERT_EQ(start(), 1);
  write_settings("[settei]\r\n");
  // Remembered to tell whether the display was laid out again. It must stay the same when the
  // group is marked changed but its values are not.
  const int laid_out_stereo = xview().layout.laid_out_stereo;
  settings_dialogs.window_size = [](WindowSizeData& d) {
    d.changes = kChangedStereo;
    return true;
  };
  ASSERT_TRUE(run(cmd::kWindowSizeSettings));
  EXPECT_EQ(xview().stereo_mode, 0);
  EXPECT_EQ(xview().layout.laid_out_stereo, laid_out_stereo);
  EXPECT_EQ(python_keys("settei"), "");

  settings_dialogs.window_size = [](WindowSizeData& d) {
    d.stereo_mode = 1;
    // A negative eye distance is accepted as it is, without being raised to a lower limit.
    d.eye_distance = -40;
    d.changes = kChangedStereo;
    return true;
  };
  ASSERT_TRUE(run(cmd::kWindowSizeSettings));
  EXPECT_EQ(xview().stereo_mode, 1);
  EXPECT_EQ(xview().m_sub_base_kyori, -40);
  EXPECT_EQ(xview().layout.laid_out_stereo, 1);
  // The stereo values change the running view but are not written to the settings file by this
  // dialog.
  EXPECT_EQ(python_keys("settei"), "");

  // The grey anaglyph has no button: the dialog shows none and keeps it.
  xview().stereo_mode = 3;
  int shown = 0;
  settings_dialogs.window_size = [&shown](WindowSizeData& d) {
    shown = d.stereo_mode;
    // Taking back the dialog's own unedited texts is an OK with nothing touched. The marker for no
    // choice must not overwrite mode 3.
    take_all(d, edits_of(d));
    return true;
  };
  ASSERT_TRUE(run(cmd::kWindowSizeSettings));
  EXPECT_EQ(shown, kNoStereoChoice);
  EXPECT_EQ(xview().stereo_mode, 3);
}

TEST_F(Recording, AfterCancelTheViewsAutomaticPictureIsTheFilesAndNothingIsWritten) {
  ASSERT_EQ(start(), 1);
  write_settings("[settei]\r\nm_image_width=123\r\n");
  // Both values differ from the file's, so the checks below show that they were read again: 123
  // from the key, and 1 as the default because the switch has no key.
  xview().m_image_width = 999;
  xview().m_image_make_sw = 0;
  settings_dialogs.window_size = [](WindowSizeData& d) {
    // The groups are marked as changed and the width is edited, yet Cancel must discard all of it,
    // both in the view and in the file.
    d.changes = 7;
    d.window_width = 100;
    return false;
  };
  const QSize before = view().size();
  ASSERT_TRUE(run(cmd::kWindowSizeSettings));
  EXPECT_EQ(xview().m_image_width, 123);
  EXPECT_EQ(xview().m_image_make_sw, 1);
  EXPECT_EQ(view().size(), before);
  EXPECT_EQ(python_keys("settei"), "m_image_width=123");
}

// A preview of 12,000 pixels once cost every save 89 s and 3.2 GB.
TEST_F(Recording, SizesFromTheSettingsFileKeepToTheDialogsLimits) {
  ASSERT_EQ(start(), 1);
  // The values lie on both sides of the limits: 12000, 100000 and 8193 come down to 8192, and wy
  // at exactly 8192 stays. The lower limits differ: the automatic picture's height goes from -5 up
  // to 16, the image height from 3 up to 8.
  write_settings("[settei]\r\nm_image_width=12000\r\nm_image_height=-5\r\nwx=100000\r\nwy=8192\r\n"
                 "bx=8193\r\nby=3\r\n");
  WindowSizeData shown;
  settings_dialogs.window_size = [&shown](WindowSizeData& d) {
    shown = d;
    return false;
  };
  ASSERT_TRUE(run(cmd::kWindowSizeSettings));
  EXPECT_EQ(xview().m_image_width, 8192);
  EXPECT_EQ(xview().m_image_height, 16);
  EXPECT_EQ(shown.window_width, 8192);
  EXPECT_EQ(shown.window_height, 8192);
  EXPECT_EQ(shown.image_width, 8192);
  EXPECT_EQ(shown.image_height, 8);
}

TEST_F(Recording, TheDisplayDialogCopiesItsSwitchesOnOkOnly) {
  ASSERT_EQ(start(), 1);
  const DisplayData before = display_data_of(xview());
  settings_dialogs.display = [](DisplayData& d) {
    // The three values are, in order, the comment display, the work plane mesh and the free jump,
    // as the checks after the last OK show.
    d = {0, 1, 1};
    return false;
  };
  // A redraw would replace the -1 by a time of 0 or more. It therefore has to survive the Cancel
  // and be gone after the OK.
  xview().last_redraw_seconds = -1;  // a redraw measures itself
  ASSERT_TRUE(run(cmd::kDisplaySettings));
  EXPECT_EQ(display_data_of(xview()).comment_display, before.comment_display);
  EXPECT_EQ(xview().work_plane_mesh, before.work_plane_mesh);
  EXPECT_EQ(xview().last_redraw_seconds, -1);
  // OK redraws even when nothing changed.
  settings_dialogs.display = [](DisplayData&) { return true; };
  ASSERT_TRUE(run(cmd::kDisplaySettings));
  EXPECT_GE(xview().last_redraw_seconds, 0);
  DisplayData shown;
  settings_dialogs.display = [&shown](DisplayData& d) {
    shown = d;
    d = {0, 1, 1};
    return true;
  };
  ASSERT_TRUE(run(cmd::kDisplaySettings));
  // Still 1, so neither the cancelled edit nor the untouched OK has changed the switch.
  EXPECT_EQ(shown.comment_display, 1);
  EXPECT_EQ(xview().m_comment_disp_sw, 0);
  EXPECT_EQ(xview().work_plane_mesh, 1);
  EXPECT_EQ(xview().m_jump_free, 1);
  // The mesh switch is not kept.
  ASSERT_TRUE(view().SaveSettings());
  const std::string keys = python_keys("settei");
  EXPECT_NE(keys.find("m_comment_disp_sw=0"), std::string::npos);
  EXPECT_NE(keys.find("m_jump_free=1"), std::string::npos);
  EXPECT_EQ(keys.find("mesh"), std::string::npos);
}

TEST_F(Recording, ALayoutIsRecordedAndLoadedBackAndRememberedByItsFileNameOnly) {
  ASSERT_EQ(start(), 1);
  // A copy, because recording overwrites the name in the view and the first proposal is checked
  // against the old one.
  const std::string opened_with = view().last_layout_file;
  const fs::path other = temp.path() / "elsewhere";
  fs::create_directories(other);
  const std::string file = stored_path(other / "mine.wlt");
  ToolWindowSlots& windows = view().tool_windows();
  windows[kSlotTree].rect = {10, 20, 210, 120};

  dialogs.answer(file);
  // The function acts as the user pressing the record button: the form asks for a file, which gets
  // the answer queued above, and its result closes the dialog.
  settings_dialogs.layout = [](WindowLayoutForm& form) { return form.Record(); };
  ASSERT_TRUE(run(cmd::kWindowLayout));
  ASSERT_TRUE(fs::exists(other / "mine.wlt"));
  // The file lies in another folder, but only its name is kept. The folder is dropped.
  EXPECT_STREQ(view().last_layout_file, "mine.wlt");
  ASSERT_EQ(dialogs.seen.size(), 1u);
  EXPECT_EQ(dialogs.seen[0].default_ext, ".wlt");
  EXPECT_EQ(dialogs.seen[0].proposed, stored_path(program_paths().settings_folder, true) + opened_with);

  // Moved away from the recorded place, so that 10 and 120 can come back only from the file.
  windows[kSlotTree].rect = {0, 0, 50, 50};
  dialogs.answer(file);
  settings_dialogs.layout = [](WindowLayoutForm& form) { return form.Load(); };
  ASSERT_TRUE(run(cmd::kWindowLayout));
  EXPECT_EQ(windows[kSlotTree].rect.left, 10);
  EXPECT_EQ(windows[kSlotTree].rect.bottom, 120);
  // The next opening proposes the remembered name beside the program.
  EXPECT_EQ(dialogs.seen[1].proposed, program_paths().folder() + "mine.wlt");

  // Closing without a choice keeps the name.
  settings_dialogs.layout = [](WindowLayoutForm&) { return false; };
  ASSERT_TRUE(run(cmd::kWindowLayout));
  EXPECT_STREQ(view().last_layout_file, "mine.wlt");
}

// "読み込む" brings the windows back as the file has them, not only the slots.
TEST_F(Recording, ALoadedLayoutOpensTheWindowsItMarksShown) {
  shell_test::ToolWindowMakers makers{kSlotTree};
  ASSERT_EQ(start(), 1);
  ToolWindowSlots& windows = view().tool_windows();
  // The window has to be open while the layout is recorded, so that the file marks it as shown.
  windows.Show(kSlotTree, 1);
  const std::string file = stored_path(temp.path() / "open.wlt");
  dialogs.answer(file);
  settings_dialogs.layout = [](WindowLayoutForm& form) { return form.Record(); };
  ASSERT_TRUE(run(cmd::kWindowLayout));
  windows.Show(kSlotTree, 0);
  // Makes sure the window is really closed first. Otherwise the last check would pass even if
  // loading opened nothing.
  ASSERT_FALSE(windows[kSlotTree].open());

  dialogs.answer(file);
  settings_dialogs.layout = [](WindowLayoutForm& form) { return form.Load(); };
  ASSERT_TRUE(run(cmd::kWindowLayout));
  EXPECT_TRUE(windows[kSlotTree].open());
}

}  // namespace
