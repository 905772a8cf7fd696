#pragma once
// Writes an AVI 1.0 movie of one uncompressed video stream, every frame a
// key frame. The movie grows in a temporary file beside the target, which
// replaces the target only when commit has written the index and the final
// sizes and synced them; anything else leaves the target as it was.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/avi/avi_layout.h"

namespace platform {

class AviWriter {
 public:
  AviWriter() = default;
  // Discards an uncommitted movie.
  ~AviWriter();
  AviWriter(const AviWriter&) = delete;
  AviWriter& operator=(const AviWriter&) = delete;

  // Creates the temporary file and writes the headers of the stream
  // (format, palette, name and rate; the counts are filled by commit).
  bool open(const std::filesystem::path& target, const AviStreamLayout& stream);
  bool is_open() const { return fd_ >= 0; }

  // Appends one frame's pixel bytes. False, with nothing accepted, when no
  // movie is open, the movie would pass the format's 4 GB limit, or the
  // write failed (the next frame then overwrites what reached the disk).
  bool add_frame(std::span<const std::uint8_t> pixels);
  int frames() const { return static_cast<int>(index_.size()); }

  // Finishes the movie and moves it into place (frames() still counts
  // it); false discards it.
  bool commit();
  void discard();

 private:
  bool write_at(std::uint64_t position, std::span<const std::uint8_t> bytes);

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  AviStreamLayout layout_;
  int fd_ = -1;
  std::uint64_t headers_size_ = 0;
  std::uint64_t end_ = 0;  // where the next chunk goes
  std::vector<AviIndexEntry> index_;
};

}  // namespace platform
