// The shared AVI writer: streams with a palette and named streams read by
// ffprobe, and the old file kept when the movie cannot be put in place.
#include "platform/avi/avi_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Each palette entry i is the gray (i, i, i), so a pixel byte is its own gray level. The image
// size counts padded rows: a width of 6 takes 8 bytes a row, 16 for two rows.
platform::AviStreamLayout gray_stream(int width, int height) {
  platform::AviStreamLayout s;
  s.format.width = width;
  s.format.height = height;
  s.format.bit_count = 8;
  s.format.colors_used = 256;
  s.format.size_image = static_cast<std::uint32_t>(platform::dib_stride(width, 8) * height);
  for (int i = 0; i < 256; ++i) s.palette.insert(s.palette.end(), {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 0});
  s.name = "gray";
  s.rate = 7;
  return s;
}

TEST(AviWriter, PaletteStreamDecodesWithItsColours) {
  test_support::TempDir dir;
  const fs::path movie = dir.path() / "gray.avi";
  platform::AviWriter writer;
  ASSERT_TRUE(writer.open(movie, gray_stream(6, 2)));
  // Two rows of 6 gray levels, padded to 8 bytes.
  const std::vector<std::uint8_t> pixels = {0, 50, 100, 150, 200, 250, 9, 9, 10, 20, 30, 40, 50, 60, 9, 9};
  ASSERT_TRUE(writer.add_frame(pixels));
  // The same picture goes in twice, so both frames() and ffprobe's decoded frame count must be 2.
  ASSERT_TRUE(writer.add_frame(pixels));
  ASSERT_TRUE(writer.commit());
  EXPECT_EQ(writer.frames(), 2);

  auto probe = test_support::run_program({"ffprobe", "-v", "error", "-count_frames", "-show_entries",
                                          "stream=pix_fmt,width,height,r_frame_rate,nb_read_frames:stream_tags=title",
                                          "-of", "default=noprint_wrappers=1", movie.string()});
  ASSERT_TRUE(probe && probe->exit_code == 0);
  // The rate of 7 set in gray_stream must appear as 7/1, the palette as pal8 and the stream's name
  // as its title tag.
  EXPECT_EQ(probe->out, "width=6\nheight=2\npix_fmt=pal8\nr_frame_rate=7/1\nnb_read_frames=2\nTAG:title=gray\n");
  auto gray = test_support::run_program({"ffmpeg", "-v", "error", "-i", movie.string(), "-frames:v", "1", "-f",
                                         "rawvideo", "-pix_fmt", "rgb24", "-"});
  ASSERT_TRUE(gray && gray->exit_code == 0);
  std::string levels;  // top row first
  // DIB rows are stored bottom first, so the second row given, 10 to 60, is decoded as the top
  // one. The padding 9s must not appear, and each level is repeated for red, green and blue: 12
  // pixels make 36 bytes.
  for (std::uint8_t level : {10, 20, 30, 40, 50, 60, 0, 50, 100, 150, 200, 250}) levels.append(3, char(level));
  EXPECT_EQ(gray->out, levels);
}

TEST(AviWriter, UnfinishedOrMisplacedMovieKeepsTheTarget) {
  test_support::TempDir dir;
  const fs::path target = dir.write("kept.avi", "old");
  {
    platform::AviWriter writer;
    ASSERT_TRUE(writer.open(target, gray_stream(2, 2)));
    // A row of 2 pixels pads to 4 bytes, hence 8 for the frame. The writer then goes out of scope
    // uncommitted, and the target must still read "old" at the end.
    ASSERT_TRUE(writer.add_frame(std::vector<std::uint8_t>(8, 1)));
  }  // never committed
  const fs::path folder = dir.path() / "folder.avi";
  fs::create_directory(folder);
  fs::create_directory(folder / "inside");
  platform::AviWriter writer;
  ASSERT_TRUE(writer.open(folder, gray_stream(2, 2)));
  // A movie file cannot replace a folder, so the commit fails. The writer takes no further frames
  // after that, and what was inside the folder must survive.
  EXPECT_FALSE(writer.commit());
  EXPECT_FALSE(writer.add_frame(std::vector<std::uint8_t>(8, 1)));
  std::ifstream in(target);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "old");
  EXPECT_TRUE(fs::is_directory(folder / "inside"));
  // Only the target and the folder remain: no temporary files.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

}  // namespace
