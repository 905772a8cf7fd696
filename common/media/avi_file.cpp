/*
 * Appends uncompressed 24-bit bitmap frames to an AVI movie. AddFrame checks the header at the
 * front of each buffer, takes a side the constructor left negative from the first accepted frame,
 * and opens the file only then. Close commits the movie and bars further frames.
 */
#include "common/media/avi_file.h"

#include <cstring>

namespace fs = std::filesystem;

namespace {

// The stream's frame rectangle holds 16-bit sides.
constexpr int max_side = 0x7FFF;

bool acceptable_format(const platform::DibHeader& h) {
  return h.size == sizeof(platform::DibHeader) && h.planes == 1 && h.bit_count == 24 && h.compression == 0 &&
         h.width > 0 && h.height > 0 && h.width <= max_side && h.height <= max_side;
}

}  // namespace

CAVIFile::CAVIFile(fs::path name, int width, int height)
    : file_name(std::move(name)), width_(width), height_(height) {}

CAVIFile::~CAVIFile() { Close(); }

// The rate is read when the first frame opens the movie, so it has to be set before that.
void CAVIFile::SetRate(int frames_per_second) {
  if (frames_per_second > 0) rate_ = frames_per_second;
}

std::size_t CAVIFile::GetImageSize(const platform::DibHeader& frame) {
  if (frame.width <= 0 || frame.height <= 0) return 0;
  return platform::dib_stride(frame.width, 24) * static_cast<std::size_t>(frame.height);
}

bool CAVIFile::AddFrame(std::span<std::uint8_t> frame) {
  platform::DibHeader h;
  if (closed_ || file_name.empty() || frame.size() < sizeof h) return false;
  std::memcpy(&h, frame.data(), sizeof h);
  if (!acceptable_format(h)) return false;
  const std::size_t image_size = GetImageSize(h);
  // The subtraction cannot wrap, since the buffer was found to hold at least a header.
  if (frame.size() - sizeof h < image_size) return false;
  h.size_image = static_cast<std::uint32_t>(image_size);
  // The computed image size also goes into the caller's buffer.
  std::memcpy(frame.data(), &h, sizeof h);

  if ((width_ >= 0 && width_ != h.width) || (height_ >= 0 && height_ != h.height)) return false;
  width_ = h.width;
  height_ = h.height;

  if (!movie_.is_open()) {
    platform::AviStreamLayout stream;
    stream.format = h;
    stream.rate = static_cast<std::uint32_t>(rate_);
    if (!movie_.open(file_name, stream)) return false;
  }
  return movie_.add_frame(frame.subspan(sizeof h, image_size));
}

bool CAVIFile::Close() {
  closed_ = true;
  // Without an open movie there is nothing to commit, which counts as success.
  if (!movie_.is_open()) return true;
  return movie_.commit();
}
