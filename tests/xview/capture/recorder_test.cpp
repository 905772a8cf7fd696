// Recording the view: unique movie names, what ffprobe reads of the movie,
// frame skipping, the image series, fine recording, the recording clock,
// the walk's frames, and a recording that cannot be written or took no
// frame.
#include <QImage>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "common/draw/dib_blocks.h"
#include "lib3d/math/o3du_math_camera.h"
#include "platform/clock.h"
#include "platform/window/message_queue.h"
#include "tests/support/scripted_prompter.h"
#include "tests/xview/capture/capture_view.h"
#include "xview/capture/capture_paths.h"
#include "xview/capture/frame_reduce.h"

namespace {

using namespace capture_test;
namespace fs = std::filesystem;

std::string probe(const std::string& movie) {
  return run_checked({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                      "stream=codec_name,width,height,r_frame_rate,nb_read_frames", "-of",
                      "default=noprint_wrappers=1", movie});
}

// The first pixel's blue byte of every frame of the movie.
std::vector<int> frame_blues(const std::string& movie) {
  const std::string raw =
      run_checked({"ffmpeg", "-v", "error", "-i", movie, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
  std::vector<int> blues;
  const std::size_t frame = static_cast<std::size_t>(kWidth) * kHeight * 3;
  for (std::size_t at = 0; at + frame <= raw.size(); at += frame) blues.push_back(static_cast<unsigned char>(raw[at + 2]));
  return blues;
}

// The first frame of the movie as rows of red, green and blue from the top.
std::string first_frame(const std::string& movie, int width, int height) {
  const std::string raw = run_checked(
      {"ffmpeg", "-v", "error", "-i", movie, "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
  return raw.substr(0, static_cast<std::size_t>(width) * height * 3);
}

// The last frame of the movie, as first_frame gives the first.
std::string last_frame(const std::string& movie, int width, int height) {
  const std::string raw =
      run_checked({"ffmpeg", "-v", "error", "-i", movie, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
  const std::size_t frame = static_cast<std::size_t>(width) * height * 3;
  return raw.size() >= frame ? raw.substr(raw.size() - raw.size() % frame - frame, frame) : std::string();
}

// Counts the pixels of the picture that differ from the rgb24 rows.
int differing_pixels(platform::MemHandle dib, const std::string& rows, int width, int height) {
  if (rows.size() < static_cast<std::size_t>(width) * height * 3) return width * height;
  int differing = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
      const Rgb row{static_cast<unsigned char>(rows[at]), static_cast<unsigned char>(rows[at + 1]),
                    static_cast<unsigned char>(rows[at + 2])};
      differing += dib_pixel(dib, x, y) == row ? 0 : 1;
    }
  return differing;
}

class RecorderTest : public CaptureView {
 protected:
  RecorderTest() {
    box({0, 0, 0}, 400, kRed);
    view.SetModelFilePath(path("hall.fig").c_str(), 0);
  }
  void redraws(int count) {
    for (int i = 0; i < count; ++i) view.Redraw(0);
  }
};

TEST_F(RecorderTest, DefaultRecordingWritesTheModelsMovieThenNumberedOnes) {
  view.StartAviRecording();
  EXPECT_EQ(view.frames_per_second, 30.0);
  redraws(4);
  view.StopRecording();
  EXPECT_EQ(view.recording, 0);
  EXPECT_EQ(view.frames_per_second, 30.0);
  ASSERT_TRUE(fs::exists(path("hall.avi")));
  EXPECT_EQ(probe(path("hall.avi")),
            "codec_name=rawvideo\nwidth=640\nheight=480\nr_frame_rate=30/1\nnb_read_frames=4\n");
  for (const char* next : {"hall-1.avi", "hall-2.avi"}) {
    view.StartAviRecording();
    redraws(1);
    view.EndRecording();
    EXPECT_TRUE(fs::exists(path(next))) << next;
  }
  EXPECT_NE(probe(path("hall-2.avi")).find("nb_read_frames=1\n"), std::string::npos);
}

TEST_F(RecorderTest, TheAnimationClockIsTheRecordingClockWhileRecording) {
  view.capture.write_movie = 0;
  view.StartAviRecording();
  EXPECT_EQ(view.GetNow(), platform::LocalTime{});
  redraws(31);
  // 33 ms a frame, carried into seconds.
  platform::LocalTime expected{};
  expected.second = 1;
  expected.milliseconds = 23;
  EXPECT_EQ(view.GetNow(), expected);
  // Paused, the animation runs on the local time, and the recording clock
  // goes on from there.
  view.recording_paused = 1;
  const platform::LocalTime local = view.GetNow();
  EXPECT_NE(local.year, 0);
  view.recording_paused = 0;
  EXPECT_EQ(view.GetNow(), local);
  view.EndRecording();
  EXPECT_NE(view.GetNow().year, 0);
}

TEST_F(RecorderTest, APausedRecordingTakesNoFramesAndHoldsItsClock) {
  view.StartAviRecording();
  redraws(2);
  view.recording_paused = 1;
  const platform::LocalTime held = view.record_clock;
  EXPECT_EQ(held.milliseconds, 2 * 33);
  redraws(3);
  EXPECT_EQ(view.record_clock, held);
  view.recording_paused = 0;
  redraws(1);
  view.EndRecording();
  EXPECT_NE(probe(path("hall.avi")).find("nb_read_frames=3\n"), std::string::npos);
}

TEST_F(RecorderTest, TheChosenMovieFileAndRateAreTheRecordings) {
  view.capture.folder_choice = 1;
  view.capture.fps = 15;
  std::snprintf(view.capture.movie_file, kViewTextSize, "%s", path("out.avi").c_str());
  view.StartAviRecording();
  EXPECT_EQ(view.frames_per_second, 15.0);
  redraws(2);
  EXPECT_EQ(view.record_clock.milliseconds, 2 * 66);
  view.EndRecording();
  EXPECT_EQ(view.frames_per_second, 30.0);
  EXPECT_FALSE(fs::exists(path("hall.avi")));
  EXPECT_EQ(probe(path("out.avi")),
            "codec_name=rawvideo\nwidth=640\nheight=480\nr_frame_rate=15/1\nnb_read_frames=2\n");
}

TEST_F(RecorderTest, AMovieWithoutANameIsNonameInTheModelsFolderOrTheTemporaryOne) {
  view.BeginRecording("", kWidth, kHeight, nullptr);
  redraws(1);
  view.EndRecording();
  EXPECT_TRUE(fs::exists(path("noname.avi")));
  // An unsaved model has no folder of its own.
  fs::create_directory(folder.path() / "temp");
  std::snprintf(view.temporary_folder, kViewTextSize, "%s/", path("temp").c_str());
  view.model_folder[0] = view.model_file_name[0] = '\0';
  view.StartAviRecording();
  redraws(1);
  view.EndRecording();
  EXPECT_TRUE(fs::exists(folder.path() / "temp" / "noname.avi"));
}

TEST_F(RecorderTest, ClockCarriesIntoMinutesHoursAndWrapsTheDay) {
  view.capture.write_movie = 0;
  view.StartAviRecording();
  view.record_clock = {0, 0, 0, 0, 23, 59, 59, 990};
  view.AdvanceRecordClock();
  EXPECT_EQ(view.record_clock, (platform::LocalTime{0, 0, 0, 0, 0, 0, 0, 23}));
  view.EndRecording();
}

TEST_F(RecorderTest, FrameSkippingKeepsEveryNthFrameOfTheCounter) {
  view.capture.skip_frames = 1;
  view.capture.frame_step = 3;
  view.StartAviRecording();
  for (int i = 0; i < 7; ++i) {
    view.background_colour = (10 * i) << 16;  // blue grows with the redraw
    view.Redraw(0);
  }
  const platform::LocalTime clock = view.GetNow();
  view.EndRecording();
  EXPECT_EQ(clock.milliseconds, 7 * 33);
  const std::vector<int> blues = frame_blues(path("hall.avi"));
  ASSERT_EQ(blues.size(), 3u);
  EXPECT_NEAR(blues[0], 0, 1);
  EXPECT_NEAR(blues[1], 30, 1);
  EXPECT_NEAR(blues[2], 60, 1);
}

TEST_F(RecorderTest, ImageSeriesWithoutMovieGoesIntoTheFolderOfTheImagePath) {
  view.capture.write_movie = 0;
  view.capture.write_images = 1;
  const std::string images = path("series") + "\\xxx.xxx";
  std::snprintf(view.capture.image_path, kViewTextSize, "%s", images.c_str());
  for (const int type : {1, 0}) {
    view.capture.file_type = type;
    view.StartAviRecording();
    redraws(2);
    view.EndRecording();
  }
  EXPECT_FALSE(fs::exists(path("hall.avi")));
  for (const char* name : {"00000000.png", "00000001.png", "00000000.bmp", "00000001.bmp"}) {
    const QImage image(QString::fromStdString((folder.path() / "series" / name).string()));
    ASSERT_FALSE(image.isNull()) << name;
    EXPECT_EQ(image.size(), QSize(kWidth, kHeight)) << name;
    const QRgb middle = image.pixel(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(reddish({qRed(middle), qGreen(middle), qBlue(middle)})) << name;
  }
  EXPECT_FALSE(fs::exists(folder.path() / "series" / "00000002.png"));
}

TEST_F(RecorderTest, FineRecordingGivesFramesOfTheMovieSize) {
  view.capture.clean = 1;
  view.capture.frame_width = 320;
  view.capture.frame_height = 240;
  view.StartAviRecording();
  // Screen texts are laid out for the picture rendered, twice the frame.
  int width = 0, height = 0;
  ASSERT_TRUE(view.MovieFrameSize(&width, &height));
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  redraws(2);
  view.EndRecording();
  EXPECT_EQ(probe(path("hall.avi")),
            "codec_name=rawvideo\nwidth=320\nheight=240\nr_frame_rate=30/1\nnb_read_frames=2\n");
}

TEST_F(RecorderTest, FineRecordingFramesAreTheDoubleSizedPictureReduced) {
  // Seen from aside, the box's edges cross the pixels slantwise.
  view.SetCamera({900, -1800, 700}, {0, 0, 0}, 55, 0);
  view.capture.clean = 1;
  view.capture.frame_width = 320;
  view.capture.frame_height = 240;
  view.StartAviRecording();
  redraws(1);
  view.EndRecording();
  const std::string frame = first_frame(path("hall.avi"), 320, 240);
  platform::MemHandle large = view.RenderToDib(640, 480);
  platform::MemHandle reduced = dib_reduce_half(large);
  platform::MemHandle plain = view.RenderToDib(320, 240);
  EXPECT_EQ(differing_pixels(reduced, frame, 320, 240), 0);
  // The reduction blends the edges: a frame drawn at its own size differs.
  EXPECT_GT(differing_pixels(plain, frame, 320, 240), 20);
  for (platform::MemHandle dib : {large, reduced, plain}) platform::mem_free(dib);
}

TEST(FrameReduce, TwoByTwoBlocksBecomeTheirRoundedMean) {
  // A 4 x 2 picture (rows of 12 bytes) of a checker of 0 and 255 on the
  // left and 1, 2, 2, 2 on the right.
  platform::MemHandle large = dib_alloc(4, 2);
  auto* data = static_cast<std::uint8_t*>(platform::mem_lock(large));
  std::uint8_t* bits = dib_bits(data);
  const std::uint8_t lower[12] = {0, 0, 0, 255, 255, 255, 1, 1, 1, 2, 2, 2};
  const std::uint8_t upper[12] = {255, 255, 255, 0, 0, 0, 2, 2, 2, 2, 2, 2};
  std::copy(lower, lower + 12, bits);
  std::copy(upper, upper + 12, bits + 12);
  platform::mem_unlock(large);
  platform::MemHandle small = dib_reduce_half(large);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(dib_pixel(small, 0, 0), (Rgb{128, 128, 128}));
  EXPECT_EQ(dib_pixel(small, 1, 0), (Rgb{2, 2, 2}));  // 7 / 4 + 0.5 = 2.25
  platform::mem_free(small);
  platform::mem_free(large);
  EXPECT_EQ(dib_reduce_half(nullptr), nullptr);
}

TEST(CapturePaths, DriveDefaultsMoveUnderTheTemporaryFolder) {
  const struct {
    const char* stored;
    const char* expected;
  } cases[] = {
      {"c:\\0\\out.avi", "/tmp/k/0\\out.avi"},
      {"C:\\0avibmp\\xxx.xxx", "/tmp/k/0avibmp\\xxx.xxx"},
      {"c:\\0\\other.avi", "c:\\0\\other.avi"},
      {"/data/movies/a.avi", "/data/movies/a.avi"},
  };
  for (const auto& c : cases) EXPECT_EQ(capture_paths::in_temporary_folder(c.stored, "/tmp/k/"), c.expected);
  EXPECT_EQ(capture_paths::image_folder("/data/series\\xxx.xxx"), "/data/series");
  EXPECT_EQ(capture_paths::image_folder("xxx.xxx"), "");
}

TEST_F(RecorderTest, MissingMovieFolderIsMadeAndAnUnwritableOneEndsTheRecording) {
  view.BeginRecording((path("made") + "\\a.avi").c_str(), kWidth, kHeight, nullptr);
  redraws(1);
  view.EndRecording();
  EXPECT_TRUE(fs::exists(folder.path() / "made" / "a.avi"));

  folder.write("blocked", "x");  // a file where the folder should be
  test_support::ScriptedPrompter prompts;
  prompts.expect("\x98^\x89\xe6", "blocked", platform::kIdOk);
  view.BeginRecording((path("blocked") + "\\a.avi").c_str(), kWidth, kHeight, nullptr);
  redraws(2);
  EXPECT_EQ(view.recording, 0);
  EXPECT_EQ(view.recorder, nullptr);
  EXPECT_TRUE(fs::is_regular_file(folder.path() / "blocked"));
}

TEST_F(RecorderTest, UnwritableImageSeriesEndsTheRecordingAfterTheFirstFrame) {
  // A file where the series' folder should be.
  folder.write("blocked", "x");
  test_support::ScriptedPrompter prompts;
  prompts.expect("\x98^\x89\xe6", "00000000.bmp", platform::kIdOk);
  view.capture.file_type = 0;
  view.BeginRecording(path("rec.avi").c_str(), kWidth, kHeight, (path("blocked") + "\\xxx.xxx").c_str());
  redraws(3);
  EXPECT_EQ(view.recorder, nullptr);
  EXPECT_EQ(view.recording, 0);
  // The movie cut short is removed.
  EXPECT_FALSE(fs::exists(path("rec.avi")));
}

// The walk runs on a manual clock that each of its waits moves by 100 ms,
// so it draws one frame per wait; the wait after the frame that makes the
// movie this long sends the user's off command, as does the thousandth
// wait of a walk that records nothing.
constexpr int kWalkFrames = 8;
constexpr int kWalkWaits = 1000;
platform::ManualClock* g_walk_clock = nullptr;
XView* g_walking = nullptr;
int g_walk_waits = 0;

void wait_and_end_the_walk(int) {
  g_walk_clock->advance(std::chrono::milliseconds(100));
  const bool recorded = g_walking->recorder && g_walking->recorder->frames_written() == kWalkFrames;
  if (recorded || ++g_walk_waits == kWalkWaits) platform::post_message(g_walking->main_window, JCOM_VIEW_TSUBAME_OFF);
}

class WalkRecordingTest : public RecorderTest {
 protected:
  WalkRecordingTest() : scoped_clock_(clock_) {
    clock_.advance(std::chrono::milliseconds(1234));
    g_walk_clock = &clock_;
    g_walking = &view;
    g_walk_waits = 0;
    O3duSetSleeper(&wait_and_end_the_walk);
  }
  ~WalkRecordingTest() override {
    O3duSetSleeper(nullptr);
    g_walking = nullptr;
    g_walk_clock = nullptr;
  }

 private:
  platform::ManualClock clock_;
  platform::ScopedClock scoped_clock_;
};

TEST_F(WalkRecordingTest, AWalkDuringARecordingIsRecordedAsItIsSeen) {
  test_support::ScriptedPrompter prompts;  // no box
  platform::MemHandle before = view.RenderToDib(kWidth, kHeight);
  view.StartAviRecording();
  platform::send_message(view.main_window, JCOM_VIEW_TSUBAME);
  EXPECT_EQ(view.wandering, 0);
  view.StopRecording();
  EXPECT_NE(probe(path("hall.avi")).find("nb_read_frames=" + std::to_string(kWalkFrames) + "\n"), std::string::npos);
  // The last frame is the picture where the walk left the view, away from
  // where it started.
  const std::string last = last_frame(path("hall.avi"), kWidth, kHeight);
  platform::MemHandle after = view.RenderToDib(kWidth, kHeight);
  EXPECT_EQ(differing_pixels(after, last, kWidth, kHeight), 0);
  EXPECT_GT(differing_pixels(before, last, kWidth, kHeight), 1000);
  platform::mem_free(before);
  platform::mem_free(after);
}

TEST_F(RecorderTest, AStopWithoutAFrameSaysSoAndLeavesNoFile) {
  struct Case {
    const char* what;
    int write_images;
    int paused;
  } cases[] = {{"no redraw", 0, 0}, {"paused throughout, with the image series", 1, 1}};
  const std::string images = path("series") + "\\xxx.xxx";
  std::snprintf(view.capture.image_path, kViewTextSize, "%s", images.c_str());
  for (const Case& c : cases) {
    test_support::ScriptedPrompter prompts;
    prompts.expect("\x98^\x89\xe6", "1\x83R\x83}", platform::kIdOk);  // "録画", "1コマ"
    view.capture.write_images = c.write_images;
    view.StartAviRecording();
    view.recording_paused = c.paused;
    redraws(c.paused);
    view.StopRecording();
    EXPECT_EQ(view.recording, 0) << c.what;
    EXPECT_FALSE(fs::exists(path("hall.avi"))) << c.what;
    EXPECT_FALSE(fs::exists(folder.path() / "series" / "00000000.png")) << c.what;
  }
  // Without a recording the stop is silent.
  test_support::ScriptedPrompter silent;
  view.StopRecording();
}

}  // namespace
