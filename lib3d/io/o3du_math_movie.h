#pragma once
// Records _OfuBitmap frames into an AVI movie of one video stream, every
// frame a key frame. The first image sets the format; later images of
// another width, height or bit count are refused. The movie replaces the
// target file only when End finishes it (End runs on destruction).
// CO3duMathMovie asks the user for the compressor first (uncompressed
// "DIB " is the one offered); CO3duMathMovie_NoComp records uncompressed
// without asking.

#include "lib3d/core/ofu_bitmap.h"
#include "lib3d/export.h"

#include <memory>

namespace o3du_movie {
class Recording;
}

KOBU3D_API void GetOfuBitmapHeaders(const _OfuBitmap& bitmap, OfuBmpFileHeader& file, OfuBmpInfoHeader& info);

class KOBU3D_API CO3duMathMovie_NoComp {
 public:
  CO3duMathMovie_NoComp();
  virtual ~CO3duMathMovie_NoComp();
  CO3duMathMovie_NoComp(const CO3duMathMovie_NoComp&) = delete;
  CO3duMathMovie_NoComp& operator=(const CO3duMathMovie_NoComp&) = delete;

  // rate: frames per second (above 0); name: the stream's name, cut to 63
  // characters; length: the expected frame count (the finished movie
  // holds the count of frames written). 1 when recording has started.
  int Start(const _OfuBitmap& first, const char* fileName, int rate, const char* name, int length);
  int Add(const _OfuBitmap& image);
  // 1 when the movie is in place; 0 when nothing was recording or the
  // movie could not be finished (the target then unchanged).
  int End();
  int IsStart() const;

 private:
  std::unique_ptr<o3du_movie::Recording> m_recording;
};

class KOBU3D_API CO3duMathMovie : public CO3duMathMovie_NoComp {
 public:
  CO3duMathMovie();
  ~CO3duMathMovie() override;

  // As CO3duMathMovie_NoComp::Start, after the compressor choice; 0 when
  // the user cancels it.
  int Start(const _OfuBitmap& first, const char* fileName, int rate, const char* name, int length);
};
