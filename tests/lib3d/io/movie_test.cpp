// Movies of _OfuBitmap frames, read back by ffprobe and ffmpeg.
#include "lib3d/io/o3du_math_movie.h"
#include "tests/support/run_program.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using test_support::run_program;

_OfuBitmap frame(int width, int height, int seed) {
  _OfuBitmap b;
  SetBmpFileHeader(b, 24);
  SetBmpInfoHeader(b.infoHeader, 24);
  b.infoHeader.biWidth = width;
  b.infoHeader.biHeight = height;
  EXPECT_EQ(AllocOfuBitmapPixels(b), 1);
  // The bytes count upwards from 17 times the seed and wrap at 256, so frame 0 starts with 0 and
  // frame 1 with 17. Padding bytes are filled too.
  for (int i = 0; i < b.pixels.GetSize(); ++i) b.pixels[i] = static_cast<std::uint8_t>(seed * 17 + i);
  return b;
}

// Returns one key=value line for each requested entry, which the tests compare as text. With
// -count_frames the frames are really read and counted, not taken from the file's header.
std::string probe(const fs::path& movie) {
  auto r = run_program({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                        "stream=codec_name,width,height,r_frame_rate,nb_read_frames:stream_tags=title", "-of",
                        "default=noprint_wrappers=1", movie.string()});
  EXPECT_TRUE(r && r->exit_code == 0);
  return r ? r->out : std::string();
}

// The first frame as ffmpeg decodes it, bottom row first like the bitmap.
std::string first_frame_bgr(const fs::path& movie) {
  // The raw output has no row padding, and vflip puts the bottom row first, so it can be compared
  // with the bitmap row by row.
  auto r = run_program({"ffmpeg", "-v", "error", "-i", movie.string(), "-frames:v", "1", "-vf", "vflip", "-f",
                        "rawvideo", "-pix_fmt", "bgr24", "-"});
  EXPECT_TRUE(r && r->exit_code == 0);
  return r ? r->out : std::string();
}

TEST(MovieNoComp, TenFramesAtTheirSizeAndRate) {
  test_support::TempDir dir;
  const fs::path movie = dir.path() / "ten.avi";
  // Longer than the title that comes back: the probe below finds only the first 63 characters.
  const std::string long_name(100, 'n');
  {
    CO3duMathMovie_NoComp recorder;
    EXPECT_EQ(recorder.Add(frame(33, 20, 0)), 0);  // before Start
    ASSERT_EQ(recorder.Start(frame(33, 20, 0), movie.c_str(), 12, long_name.c_str(), 10), 1);
    EXPECT_EQ(recorder.IsStart(), 1);
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(recorder.Add(frame(33, 20, i)), 1);
      // Halfway through, frames of another width, height or bit depth are refused. The recording
      // must go on undisturbed, and the final count of 10 shows that none of the three got in.
      if (i == 4) {
        EXPECT_EQ(recorder.Add(frame(34, 20, i)), 0);
        EXPECT_EQ(recorder.Add(frame(33, 21, i)), 0);
        _OfuBitmap other_bits = frame(33, 20, i);
        other_bits.infoHeader.biBitCount = 32;
        EXPECT_EQ(recorder.Add(other_bits), 0);
      }
    }
    EXPECT_FALSE(fs::exists(movie));  // in place only once finished
  }  // the destructor finishes it
  EXPECT_EQ(probe(movie), "codec_name=rawvideo\nwidth=33\nheight=20\nr_frame_rate=12/1\nnb_read_frames=10\nTAG:title=" +
                              std::string(63, 'n') + "\n");
  const _OfuBitmap first = frame(33, 20, 0);
  const std::string decoded = first_frame_bgr(movie);
  ASSERT_EQ(decoded.size(), 33u * 20u * 3u);
  // Rows of 99 bytes, padded to 100 in the bitmap.
  EXPECT_EQ(decoded.compare(0, 99, std::string(reinterpret_cast<const char*>(first.pixels.GetData()), 99)), 0);
  // The second row starts at byte 99 in the decoded frame but at byte 100 in the bitmap, after one
  // byte of padding.
  EXPECT_EQ(decoded.compare(99, 99, std::string(reinterpret_cast<const char*>(first.pixels.GetData()) + 100, 99)), 0);
}

TEST(MovieNoComp, RefusedStartsAndAddAfterEnd) {
  test_support::TempDir dir;
  const fs::path movie = dir.path() / "m.avi";
  CO3duMathMovie_NoComp recorder;
  // Three starts must fail: 4 bits a pixel, a rate of 0, and a folder that does not exist. After
  // them the recorder is still idle, so End returns 0 too.
  _OfuBitmap four_bits = frame(8, 8, 0);
  four_bits.infoHeader.biBitCount = 4;
  EXPECT_EQ(recorder.Start(four_bits, movie.c_str(), 10, "s", 1), 0);
  EXPECT_EQ(recorder.Start(frame(8, 8, 0), movie.c_str(), 0, "s", 1), 0);
  EXPECT_EQ(recorder.Start(frame(8, 8, 0), (dir.path() / "no" / "m.avi").c_str(), 10, "s", 1), 0);
  EXPECT_EQ(recorder.IsStart(), 0);
  EXPECT_EQ(recorder.End(), 0);

  // The same recorder can start after the refusals, and a null stream name is accepted.
  ASSERT_EQ(recorder.Start(frame(8, 8, 0), movie.c_str(), 10, nullptr, 1), 1);
  EXPECT_EQ(recorder.Add(frame(8, 8, 1)), 1);
  EXPECT_EQ(recorder.End(), 1);
  EXPECT_EQ(recorder.IsStart(), 0);
  // Once ended, the recorder takes no more frames, and the count of 1 below confirms that this one
  // was not written.
  EXPECT_EQ(recorder.Add(frame(8, 8, 2)), 0);
  EXPECT_TRUE(probe(movie).find("nb_read_frames=1\n") != std::string::npos);
}

TEST(Movie, CompressorChoiceOffersUncompressedFrames) {
  test_support::TempDir dir;
  const fs::path movie = dir.path() / "chosen.avi";
  const std::string old_movie = "an older file";
  dir.write("chosen.avi", old_movie);
  {
    test_support::ScriptedPrompter prompts;
    // The answers are used in order: the first Start is cancelled and returns 0, the second is
    // confirmed and records.
    prompts.expect("Video Compression", "uncompressed", platform::kIdCancel);
    prompts.expect("Video Compression", "uncompressed", platform::kIdOk);
    CO3duMathMovie recorder;
    EXPECT_EQ(recorder.Start(frame(16, 9, 0), movie.c_str(), 5, "cam", 3), 0);
    // The older file still has its 13 bytes, so a cancelled Start has not truncated it.
    EXPECT_EQ(fs::file_size(movie), old_movie.size());  // cancelling keeps what was there
    ASSERT_EQ(recorder.Start(frame(16, 9, 0), movie.c_str(), 5, "cam", 3), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(recorder.Add(frame(16, 9, i)), 1);
    EXPECT_EQ(recorder.End(), 1);
  }
  EXPECT_EQ(probe(movie), "codec_name=rawvideo\nwidth=16\nheight=9\nr_frame_rate=5/1\nnb_read_frames=3\nTAG:title=cam\n");
}

}  // namespace
