#include "common/media/avi_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The RIFF size field is 32 bits wide.
constexpr std::uint64_t max_movie_bytes = 0xFFFFFFFFull;
// The stream's frame rectangle holds 16-bit sides.
constexpr int max_side = 0x7FFF;

fs::path temporary_beside(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  return target.parent_path() / ("." + target.filename().string() + ".part" + std::to_string(::getpid()) + "-" +
                                 std::to_string(counter++));
}

bool acceptable_format(const platform::DibHeader& h) {
  return h.size == sizeof(platform::DibHeader) && h.planes == 1 && h.bit_count == 24 && h.compression == 0 &&
         h.width > 0 && h.height > 0 && h.width <= max_side && h.height <= max_side;
}

}  // namespace

CAVIFile::CAVIFile(fs::path name, int width, int height)
    : file_name(std::move(name)), width_(width), height_(height) {}

CAVIFile::~CAVIFile() { Close(); }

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
  if (frame.size() - sizeof h < image_size) return false;
  h.size_image = static_cast<std::uint32_t>(image_size);
  std::memcpy(frame.data(), &h, sizeof h);

  if ((width_ >= 0 && width_ != h.width) || (height_ >= 0 && height_ != h.height)) return false;
  width_ = h.width;
  height_ = h.height;

  const std::uint64_t chunk_bytes = avi_chunk_head_size + image_size + (image_size & 1);
  const std::uint64_t start = fd_ >= 0 ? end_ : avi_headers_size;
  const std::uint64_t index_bytes = avi_chunk_head_size + (index_.size() + 1) * avi_index_entry_size;
  if (start + chunk_bytes + index_bytes > max_movie_bytes) return false;
  if (fd_ < 0 && !open_movie(h)) return false;

  static constexpr std::uint8_t pad[1] = {0};
  const auto head = avi_frame_chunk_head(static_cast<std::uint32_t>(image_size));
  // A failed write leaves end_ where it was: the next frame or the index
  // overwrites whatever part of the chunk reached the disk.
  if (!write_at(end_, head) || !write_at(end_ + head.size(), frame.subspan(sizeof h, image_size)) ||
      ((image_size & 1) && !write_at(end_ + head.size() + image_size, pad)))
    return false;
  index_.push_back({static_cast<std::uint32_t>(end_ - avi_movi_tag_offset), static_cast<std::uint32_t>(image_size)});
  end_ += chunk_bytes;
  return true;
}

bool CAVIFile::open_movie(const platform::DibHeader& format) {
  temporary_ = temporary_beside(file_name);
  fd_ = ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd_ < 0) return false;
  format_ = format;
  stream_rate_ = rate_;
  end_ = avi_headers_size;
  AviStreamLayout layout;
  layout.format = format_;
  layout.rate = static_cast<std::uint32_t>(stream_rate_);
  if (!write_at(0, avi_headers(layout))) {
    discard_movie();
    return false;
  }
  return true;
}

bool CAVIFile::write_at(std::uint64_t position, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(position));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
    position += static_cast<std::uint64_t>(n);
  }
  return true;
}

bool CAVIFile::Close() {
  closed_ = true;
  if (fd_ < 0) return true;
  const bool done = finish_movie();
  if (!done) discard_movie();
  return done;
}

bool CAVIFile::finish_movie() {
  const auto index = avi_index(index_);
  AviStreamLayout layout;
  layout.format = format_;
  layout.rate = static_cast<std::uint32_t>(stream_rate_);
  layout.frames = static_cast<std::uint32_t>(index_.size());
  layout.movi_bytes = static_cast<std::uint32_t>(end_ - avi_headers_size);
  layout.index_bytes = static_cast<std::uint32_t>(index.size() - avi_chunk_head_size);
  const bool written = write_at(end_, index) && ::ftruncate(fd_, static_cast<off_t>(end_ + index.size())) == 0 &&
                       write_at(0, avi_headers(layout)) && ::fsync(fd_) == 0;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!written || !closed) return false;
  std::error_code ec;
  fs::rename(temporary_, file_name, ec);
  return !ec;
}

void CAVIFile::discard_movie() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  std::error_code ec;
  fs::remove(temporary_, ec);
  index_.clear();
}
