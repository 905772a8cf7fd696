#pragma once
// Movie recording: frames of the 3D view, as packed 24-bit bottom-up DIBs,
// go into an AVI 1.0 file with one uncompressed "DIB " video stream, every
// frame a key frame. The movie is written to a temporary file beside the
// target, which replaces the target when the recording is closed.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/avi/avi_writer.h"
#include "platform/dib.h"

class CAVIFile {
 public:
  // A negative width or height accepts any size for the first frame; every
  // later frame must have the size of the first.
  CAVIFile(std::filesystem::path file_name, int width, int height);
  // Completes the file (see Close).
  virtual ~CAVIFile();
  CAVIFile(const CAVIFile&) = delete;
  CAVIFile& operator=(const CAVIFile&) = delete;

  // Frames per second of the stream; takes effect only before the first
  // frame. A rate of 0 or less is refused.
  void SetRate(int frames_per_second);

  // Bytes of the frame's pixel rows: padded row length times height.
  static std::size_t GetImageSize(const platform::DibHeader& frame);

  // Appends one frame: a 40-byte header (24 bits per pixel, uncompressed,
  // bottom-up) followed by its rows; the header's image-size field is set.
  // False, writing nothing, for a missing or malformed frame, a frame of
  // another size, a file that cannot be created, a movie that would pass
  // the format's 4 GB limit, or a failed write; the next frame may try
  // again.
  bool AddFrame(std::span<std::uint8_t> frame);

  // Writes the index and the final sizes and moves the movie into place.
  // True when a movie of every accepted frame is in place, or when no frame
  // was ever accepted (nothing is written then). Later calls do nothing,
  // and no frame is accepted after it.
  bool Close();

  int width() const { return width_; }
  int height() const { return height_; }
  int rate() const { return rate_; }
  int frames_written() const { return movie_.frames(); }

  // Set by the recording controller when frames are also saved as images.
  std::string image_folder;
  int image_counter = 0;
  // The movie to write; empty means that no movie frames are written.
  std::filesystem::path file_name;

 private:
  int width_;
  int height_;
  int rate_ = 30;
  bool closed_ = false;
  platform::AviWriter movie_;
};
