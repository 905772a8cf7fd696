#pragma once
// A figure file read into a locked figure of the 2D engine for the length
// of one call: opened, locked and read on construction, unlocked and closed
// on destruction, so no failure path leaves a figure behind.

#include "figure2d/include/kobufig.h"

class LoadedFigure {
 public:
  // Reads the file (the engine picks the reader by its extension; any other
  // extension reads nothing). context() is null when no figure could be made
  // or the file could not be read whole: a partly read store would be drawn
  // without the scales and origin of its header.
  explicit LoadedFigure(const char* path);
  ~LoadedFigure();
  LoadedFigure(const LoadedFigure&) = delete;
  LoadedFigure& operator=(const LoadedFigure&) = delete;

  KobufigContext* context() const { return read_ ? context_ : nullptr; }

 private:
  KobufigHandle handle_ = nullptr;
  KobufigContext* context_ = nullptr;
  bool read_ = false;
};
