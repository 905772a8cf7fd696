#pragma once
// The recording behind both movie classes.

#include "lib3d/core/ofu_bitmap.h"
#include "platform/avi/avi_writer.h"

namespace o3du_movie {

class Recording {
 public:
  bool start(const _OfuBitmap& first, const char* fileName, int rate, const char* name);
  bool add(const _OfuBitmap& image);
  bool end();
  bool active() const { return movie_.is_open(); }

 private:
  OfuBmpInfoHeader format_{};
  std::size_t image_size_ = 0;
  platform::AviWriter movie_;
};

// The compressor choice: true when the user accepts uncompressed frames.
bool choose_uncompressed();

}  // namespace o3du_movie
