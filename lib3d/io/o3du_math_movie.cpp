/*
 * Wraps a Recording for callers that want 1 or 0 instead of bool. The asking class puts a question
 * before the base Start and shares its recording, so adding, ending and the state query work the
 * same in both.
 */
#include "lib3d/io/o3du_math_movie.h"

#include "lib3d/io/movie_recording.h"

void GetOfuBitmapHeaders(const _OfuBitmap& bitmap, OfuBmpFileHeader& file, OfuBmpInfoHeader& info) {
  file = bitmap.fileHeader;
  info = bitmap.infoHeader;
}

CO3duMathMovie_NoComp::CO3duMathMovie_NoComp() : m_recording(std::make_unique<o3du_movie::Recording>()) {}
CO3duMathMovie_NoComp::~CO3duMathMovie_NoComp() { End(); }

int CO3duMathMovie_NoComp::Start(const _OfuBitmap& first, const char* fileName, int rate, const char* name, int) {
  return m_recording->start(first, fileName, rate, name) ? 1 : 0;
}
int CO3duMathMovie_NoComp::Add(const _OfuBitmap& image) { return m_recording->add(image) ? 1 : 0; }
int CO3duMathMovie_NoComp::End() { return m_recording->end() ? 1 : 0; }
int CO3duMathMovie_NoComp::IsStart() const { return m_recording->active() ? 1 : 0; }

CO3duMathMovie::CO3duMathMovie() = default;
CO3duMathMovie::~CO3duMathMovie() = default;

int CO3duMathMovie::Start(const _OfuBitmap& first, const char* fileName, int rate, const char* name, int length) {
  // Runs before the question, so an earlier movie is finished even when the user then cancels.
  End();
  if (!o3du_movie::choose_uncompressed()) return 0;
  return CO3duMathMovie_NoComp::Start(first, fileName, rate, name, length);
}
