/*
 * Checks frames against one fixed format and passes them to an AVI writer as uncompressed images.
 * start takes the format, palette and image size from a bitmap and opens the file; add then
 * accepts frames of that same format until end commits the movie. The bitmap given to start
 * supplies no pixels, so the first frame has to be added as well.
 */
#include "lib3d/io/movie_recording.h"

#include "platform/dib.h"
#include "platform/prompts.h"

#include <cstring>

namespace o3du_movie {
namespace {

constexpr std::size_t kMaxNameLength = 63;
// The stream's frame rectangle holds 16-bit sides.
constexpr int kMaxSide = 0x7FFF;

bool palette_follows(int bits) { return bits == 1 || bits == 8 || bits == 16; }
bool supported(int bits) { return palette_follows(bits) || bits == 24 || bits == 32; }

// Bytes of all rows together, with DIB rows padded to four bytes: 24-bit pixels at width 3 need 9
// bytes and take 12. The height must be positive, since a negative one would wrap in the cast.
std::size_t image_size(const OfuBmpInfoHeader& info) {
  return platform::dib_stride(info.biWidth, info.biBitCount) * static_cast<std::size_t>(info.biHeight);
}

}  // namespace

bool Recording::start(const _OfuBitmap& first, const char* fileName, int rate, const char* name) {
  // A running movie is finished first, even when the new arguments are then refused.
  end();
  const OfuBmpInfoHeader& info = first.infoHeader;
  if (fileName == nullptr || *fileName == '\0' || rate <= 0 || !supported(info.biBitCount) || info.biWidth <= 0 ||
      info.biHeight <= 0 || info.biWidth > kMaxSide || info.biHeight > kMaxSide)
    return false;
  platform::AviStreamLayout stream;
  stream.format.width = info.biWidth;
  stream.format.height = info.biHeight;
  stream.format.planes = 1;
  stream.format.bit_count = info.biBitCount;
  stream.format.size_image = static_cast<std::uint32_t>(image_size(info));
  stream.format.x_pels_per_meter = info.biXPelsPerMeter;
  stream.format.y_pels_per_meter = info.biYPelsPerMeter;
  if (palette_follows(info.biBitCount)) {
    const auto* palette = reinterpret_cast<const std::uint8_t*>(first.palette.GetData());
    stream.palette.assign(palette, palette + 4 * static_cast<std::size_t>(first.palette.GetSize()));
    stream.format.colors_used = static_cast<std::uint32_t>(first.palette.GetSize());
  }
  stream.name = name != nullptr ? std::string(name).substr(0, kMaxNameLength) : std::string();
  stream.rate = static_cast<std::uint32_t>(rate);
  format_ = info;
  image_size_ = stream.format.size_image;
  return movie_.open(fileName, stream);
}

bool Recording::add(const _OfuBitmap& image) {
  const OfuBmpInfoHeader& info = image.infoHeader;
  // A longer pixel array passes, as only the first image_size_ bytes are written; a shorter one
  // would be read past its end.
  if (!active() || info.biWidth != format_.biWidth || info.biHeight != format_.biHeight ||
      info.biBitCount != format_.biBitCount || static_cast<std::size_t>(image.pixels.GetSize()) < image_size_)
    return false;
  return movie_.add_frame({image.pixels.GetData(), image_size_});
}

bool Recording::end() { return movie_.is_open() && movie_.commit(); }

bool choose_uncompressed() {
  return platform::message_box("Record the movie with full frames (uncompressed, DIB)?", "Video Compression",
                               platform::kMbOkCancel | platform::kMbIconQuestion) == platform::kIdOk;
}

}  // namespace o3du_movie
