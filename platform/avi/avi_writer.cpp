/*
 * Writes an AVI to a temporary file beside the target and renames it into place on commit. open()
 * puts down provisional headers, add_frame() appends chunks at end_ and remembers their index
 * entries, and commit() adds the index and rewrites the headers with the final totals. An open
 * descriptor marks a movie in progress: without one, add_frame() and commit() refuse and discard()
 * does nothing.
 */
#include "platform/avi/avi_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {
namespace {

// The RIFF size field is 32 bits wide.
constexpr std::uint64_t max_movie_bytes = 0xFFFFFFFFull;

// The same folder keeps the rename within one file system; process id and counter keep names of
// concurrent writers apart.
fs::path temporary_beside(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  return target.parent_path() / ("." + target.filename().string() + ".part" + std::to_string(::getpid()) + "-" +
                                 std::to_string(counter++));
}

}  // namespace

AviWriter::~AviWriter() { discard(); }

bool AviWriter::open(const fs::path& target, const AviStreamLayout& stream) {
  discard();
  index_.clear();
  target_ = target;
  temporary_ = temporary_beside(target);
  // O_EXCL refuses a name already taken, and the early return leaves that file alone.
  fd_ = ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd_ < 0) return false;
  layout_ = stream;
  // Zero totals hold the place: the headers keep their length, so commit() can write over them
  // without moving a frame.
  layout_.frames = layout_.movi_bytes = layout_.index_bytes = 0;
  const auto headers = avi_headers(layout_);
  headers_size_ = end_ = headers.size();
  if (!write_at(0, headers)) {
    discard();
    return false;
  }
  return true;
}

bool AviWriter::add_frame(std::span<const std::uint8_t> pixels) {
  if (fd_ < 0) return false;
  const std::uint64_t size = pixels.size();
  const std::uint64_t chunk_bytes = avi_chunk_head_size + size + (size & 1);
  const std::uint64_t index_bytes = avi_chunk_head_size + (index_.size() + 1) * avi_index_entry_size;
  // Room for the index with this frame's entry is counted in advance, so a frame accepted here
  // still lets commit() fit its 32-bit sizes.
  if (end_ + chunk_bytes + index_bytes > max_movie_bytes) return false;
  static constexpr std::uint8_t pad[1] = {0};
  const auto head = avi_frame_chunk_head(static_cast<std::uint32_t>(size));
  if (!write_at(end_, head) || !write_at(end_ + head.size(), pixels) ||
      ((size & 1) && !write_at(end_ + head.size() + size, pad)))
    return false;
  // Index offsets count from the "movi" tag, 4 bytes before the first chunk.
  index_.push_back({static_cast<std::uint32_t>(end_ - (headers_size_ - 4)), static_cast<std::uint32_t>(size)});
  // Moved only after a complete write, so a failed frame's bytes are overwritten by whatever comes
  // next. A first frame of 5 bytes has offset 4 and takes 8 + 5 + 1 = 14, giving the next one
  // offset 18.
  end_ += chunk_bytes;
  return true;
}

bool AviWriter::write_at(std::uint64_t position, std::span<const std::uint8_t> bytes) {
  // pwrite may take only part of the bytes; the rest is retried from where it stopped.
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(position));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
    position += static_cast<std::uint64_t>(n);
  }
  return true;
}

bool AviWriter::commit() {
  if (fd_ < 0) return false;
  const auto index = avi_index(index_);
  layout_.frames = static_cast<std::uint32_t>(index_.size());
  layout_.movi_bytes = static_cast<std::uint32_t>(end_ - headers_size_);
  layout_.index_bytes = static_cast<std::uint32_t>(index.size() - avi_chunk_head_size);
  // The truncation cuts off what a failed frame may have left beyond the index. The sync comes
  // before the rename, so the target name never points to a movie not yet flushed.
  const bool written = write_at(end_, index) && ::ftruncate(fd_, static_cast<off_t>(end_ + index.size())) == 0 &&
                       write_at(0, avi_headers(layout_)) && ::fsync(fd_) == 0;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  std::error_code ec;
  if (written && closed) fs::rename(temporary_, target_, ec);
  if (!written || !closed || ec) {
    fs::remove(temporary_, ec);
    index_.clear();
    return false;
  }
  return true;
}

void AviWriter::discard() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  std::error_code ec;
  fs::remove(temporary_, ec);
  index_.clear();
}

}  // namespace platform
