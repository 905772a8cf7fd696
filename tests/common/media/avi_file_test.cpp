/*
 * Writes small AVI movies through CAVIFile and checks them from outside, with ffprobe, ffmpeg and
 * a Python chunk walker, so that the writer is not judged by its own reading. Synthetic frames go
 * in through AddFrame, and Close or the destructor completes the movie, so the tools run only
 * after one of these. Other tests cover frames of the wrong size or form, replacing an old file,
 * paths that cannot be opened, and a write that fails part-way.
 */
#include "common/media/avi_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::DibHeader;
using test_support::run_program;

// A packed 24-bit DIB whose pixels differ per frame, row and column.
std::vector<std::uint8_t> frame(int width, int height, int seed) {
  // The cast keeps the low 8 bits, so large frames wrap around. Padding bytes are not touched,
  // because x stops at width * 3, short of the stride when rows are padded: 303 of 304 bytes for a
  // width of 101.
  std::vector<std::uint8_t> dib = platform::make_dib24(width, height);
  const std::size_t stride = platform::dib_stride(width, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width * 3; ++x)
      dib[sizeof(DibHeader) + y * stride + x] = static_cast<std::uint8_t>(seed * 31 + y * 7 + x * 3);
  return dib;
}

// What a decoder shows of the frames: top row first, no row padding.
std::string top_down_pixels(const std::vector<std::vector<std::uint8_t>>& frames, int width, int height) {
  // A DIB with positive height stores its bottom row first, so counting y down from height - 1
  // gives the decoder's order. Only width * 3 bytes of each stride are copied, which drops the
  // padding.
  const std::size_t stride = platform::dib_stride(width, 24);
  std::string out;
  for (const auto& f : frames)
    for (int y = height - 1; y >= 0; --y)
      out.append(reinterpret_cast<const char*>(f.data() + sizeof(DibHeader) + y * stride), width * 3);
  return out;
}

std::string probe(const fs::path& movie, const std::string& entries) {
  // With -count_frames ffprobe reads the stream through, so nb_read_frames is counted from the
  // data while nb_frames comes from the headers. Asking for both shows whether they agree.
  auto r = run_program({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                        entries, "-of", "default=noprint_wrappers=1", movie.string()});
  // EXPECT is used since ASSERT cannot return from a function with a result. On failure the empty
  // or partial text then also fails the caller's comparison.
  EXPECT_TRUE(r && r->exit_code == 0);
  return r ? r->out : std::string();
}

// Our own chunk walk, for the header fields decoders do not show.
std::string walk(const fs::path& movie) {
  auto r = run_program({"python3", KOBU_MEDIA_TEST_DIR "/avi_walk.py", movie.string()});
  EXPECT_TRUE(r && r->exit_code == 0);
  return r ? r->out : std::string();
}

std::string decode(const fs::path& movie) {
  // bgr24 is the byte order of a 24-bit DIB, so the output can be compared byte for byte without
  // converting colours.
  auto r = run_program({"ffmpeg", "-v", "error", "-i", movie.string(), "-f", "rawvideo", "-pix_fmt", "bgr24", "-"});
  EXPECT_TRUE(r && r->exit_code == 0);
  return r ? r->out : std::string();
}

TEST(AviFile, ThreeFramesMakeAMovieThatDecodersReadBack) {
  test_support::TempDir dir;
  const fs::path movie = dir.path() / "noname.avi";
  std::vector<std::vector<std::uint8_t>> frames;
  for (int i = 0; i < 3; ++i) frames.push_back(frame(101, 50, i));
  {
    // The block ends the writer's life before the movie is probed. Close is not called here, so
    // this also covers completion by the destructor. With -1, -1 the first frame sets the size.
    CAVIFile avi(movie, -1, -1);
    avi.SetRate(25);
    avi.SetRate(0);  // refused: stays 25
    for (auto& f : frames) {
      ASSERT_TRUE(avi.AddFrame(f));
      avi.SetRate(10);  // too late to change the stream
    }
    EXPECT_EQ(avi.frames_written(), 3);
    DibHeader h;
    ASSERT_TRUE(platform::read_dib_header(frames[0], h));
    // 101 pixels take 303 bytes, padded to 304, and 304 * 50 rows = 15200.
    EXPECT_EQ(h.size_image, 15200u);
  }
  EXPECT_EQ(probe(movie, "stream=codec_name,pix_fmt,width,height,r_frame_rate,nb_frames,nb_read_frames"),
            "codec_name=rawvideo\nwidth=101\nheight=50\npix_fmt=bgr24\nr_frame_rate=25/1\n"
            "nb_frames=3\nnb_read_frames=3\n");
  EXPECT_EQ(probe(movie, "packet=flags"), "flags=K_\nflags=K_\nflags=K_\n");
  EXPECT_EQ(probe(movie, "stream_tags=title"), "TAG:title=made in KOBU KINRA\n");
  EXPECT_TRUE(decode(movie) == top_down_pixels(frames, 101, 50));
  // usec_per_frame follows from the rate: 1,000,000 / 25 = 40000. A late SetRate(10) taking effect
  // would show here as 100000.
  EXPECT_EQ(walk(movie),
            "riff=RIFF AVI  size_matches_file=True\n"
            "avih usec_per_frame=40000 flags=0x10 frames=3 streams=1 size=101x50\n"
            "strh type=vids handler=DIB  scale=1 rate=25 length=3 quality=-1 frame=0,0,101,50\n"
            "strf size=40 width=101 height=50 bits=24 compression=0 image=15200\n"
            "strn=made in KOBU KINRA\n"
            "movi frames=3\n"
            "idx1 entries=3 all_key=True match_chunks=True\n");
  // Only the movie is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1);
}

TEST(AviFile, ImageSizeIsPaddedRowsTimesHeight) {
  struct Case {
    int width, height;
    std::size_t bytes;
  };
  // 1x1 needs 3 bytes and pads to 4; 4x3 has rows of exactly 12, so 36. A zero width or a negative
  // height gives 0 and not a wrapped unsigned number.
  for (const auto& c : {Case{101, 50, 15200}, Case{1, 1, 4}, Case{4, 3, 36}, Case{0, 5, 0}, Case{5, -2, 0}}) {
    DibHeader h;
    h.width = c.width;
    h.height = c.height;
    EXPECT_EQ(CAVIFile::GetImageSize(h), c.bytes) << c.width << "x" << c.height;
  }
}

TEST(AviFile, EveryFrameMustHaveTheRequiredSize) {
  test_support::TempDir dir;
  // The size is required from the start here, so even the first frame can be refused, and a
  // refusal does not stop a later frame of the right size.
  CAVIFile fixed(dir.path() / "fixed.avi", 101, 50);
  auto narrow = frame(100, 50, 0);
  auto right = frame(101, 50, 0);
  EXPECT_FALSE(fixed.AddFrame(narrow));
  EXPECT_TRUE(fixed.AddFrame(right));

  // Without a given size, the first accepted frame fixes it for the rest of the movie.
  CAVIFile any(dir.path() / "any.avi", -1, -1);
  auto first = frame(8, 6, 0);
  auto taller = frame(8, 7, 0);
  EXPECT_TRUE(any.AddFrame(first));
  EXPECT_EQ(any.width(), 8);
  EXPECT_EQ(any.height(), 6);
  EXPECT_FALSE(any.AddFrame(taller));
  EXPECT_TRUE(any.AddFrame(first));
  EXPECT_EQ(any.frames_written(), 2);
}

TEST(AviFile, MalformedFramesAreRefused) {
  test_support::TempDir dir;
  CAVIFile avi(dir.path() / "bad.avi", -1, -1);
  // Starts from a valid 4x4 frame, so each case has one thing wrong. The header is written back
  // after the change, so header edits must go through h; edits made to those bytes through f would
  // be overwritten.
  auto edit = [](auto change) {
    auto f = frame(4, 4, 0);
    DibHeader h;
    std::memcpy(&h, f.data(), sizeof h);
    change(h, f);
    std::memcpy(f.data(), &h, sizeof h);
    return f;
  };
  // A width of 5 needs rows of 16 bytes, 64 in all, while the 4x4 frame carries only 48.
  std::vector<std::vector<std::uint8_t>> bad = {
      {},
      std::vector<std::uint8_t>(39, 0),
      edit([](DibHeader& h, auto&) { h.bit_count = 32; }),
      edit([](DibHeader& h, auto&) { h.compression = 1; }),
      edit([](DibHeader& h, auto&) { h.height = -4; }),  // top-down rows
      edit([](DibHeader& h, auto&) { h.size = 124; }),
      edit([](DibHeader& h, auto&) { h.width = 40000; }),
      edit([](DibHeader&, auto& f) { f.pop_back(); }),  // rows cut short
      edit([](DibHeader& h, auto&) { h.width = 5; }),    // claims more rows than it has
  };
  for (std::size_t i = 0; i < bad.size(); ++i) EXPECT_FALSE(avi.AddFrame(bad[i])) << i;
  EXPECT_EQ(avi.frames_written(), 0);
  // Closing a writer that accepted no frame counts as success and leaves no file behind.
  EXPECT_TRUE(avi.Close());
  EXPECT_FALSE(fs::exists(dir.path() / "bad.avi"));
}

TEST(AviFile, AnOldFileIsReplacedOnlyWhenTheMovieIsComplete) {
  test_support::TempDir dir;
  const fs::path movie = dir.write("take.avi", "old");
  CAVIFile avi(movie, -1, -1);
  auto f = frame(6, 4, 1);
  ASSERT_TRUE(avi.AddFrame(f));
  // The old content must still be readable after a frame was accepted; only Close puts the movie
  // in its place.
  EXPECT_EQ(platform::read_file(movie), "old");
  EXPECT_TRUE(avi.Close());
  EXPECT_FALSE(avi.AddFrame(f));
  EXPECT_EQ(probe(movie, "stream=nb_read_frames"), "nb_read_frames=1\n");
}

TEST(AviFile, AMovieInAMissingFolderOrWithoutANameIsRefused) {
  test_support::TempDir dir;
  auto f = frame(6, 4, 1);
  // The constructor reports nothing about a bad path; the first AddFrame does, by returning false.
  CAVIFile lost(dir.path() / "no" / "such.avi", -1, -1);
  EXPECT_FALSE(lost.AddFrame(f));
  CAVIFile unnamed("", -1, -1);
  EXPECT_FALSE(unnamed.AddFrame(f));
}

// The file-size limit makes writes fail part-way, as a full disk does.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // The limit and the signal handler belong to the whole process and are inherited by child
    // programs, so the old values are kept for the destructor.
    getrlimit(RLIMIT_FSIZE, &old_);
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error the
    // writer can report, so this must come before the limit is lowered.
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    // Only the soft limit changes. With the hard limit left alone, the destructor may raise the
    // soft one again without special rights.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int);
};

TEST(AviFile, AFailedWriteIsReportedAndTheMovieStillClosesWhole) {
  test_support::TempDir dir;
  const fs::path movie = dir.path() / "full.avi";
  std::vector<std::vector<std::uint8_t>> frames;
  for (int i = 0; i < 3; ++i) frames.push_back(frame(101, 50, i));
  {
    // Room for the headers, two frames and their index, not a third frame.
    FileSizeLimit limit(40000);
    // Declared after the limit, so it is destroyed before the limit is lifted, and Close too runs
    // under it. Two frames take 30400 bytes of pixels and three would take 45600, past the 40000
    // allowed.
    CAVIFile avi(movie, -1, -1);
    EXPECT_TRUE(avi.AddFrame(frames[0]));
    EXPECT_TRUE(avi.AddFrame(frames[1]));
    EXPECT_FALSE(avi.AddFrame(frames[2]));
    EXPECT_EQ(avi.frames_written(), 2);
    EXPECT_TRUE(avi.Close());
  }
  // The refused third frame must leave no trace, so the expected pixels are those of the first
  // two.
  frames.pop_back();
  EXPECT_EQ(probe(movie, "stream=nb_frames,nb_read_frames"), "nb_frames=2\nnb_read_frames=2\n");
  const std::string layout = walk(movie);
  EXPECT_NE(layout.find("size_matches_file=True"), std::string::npos) << layout;
  EXPECT_NE(layout.find("movi frames=2\nidx1 entries=2 all_key=True match_chunks=True"), std::string::npos) << layout;
  EXPECT_TRUE(decode(movie) == top_down_pixels(frames, 101, 50));
}

}  // namespace
