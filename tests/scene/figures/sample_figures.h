#pragma once
// Figure files written by the figure engine itself for the figure tests,
// and the numbers they were written with.

#include <filesystem>
#include <string>

#include "figure2d/include/kobufig.h"

namespace scene_test {

// The sample figure: unit S 0.5 and plot scale P 0.25 (so S / P = 2),
// origin (1000, 500); layer 1 shown, layer 2 hidden.
struct SampleFigure {
  static constexpr double kUnit = 0.5;
  static constexpr double kPlotScale = 0.25;
  static constexpr double kOriginX = 1000;
  static constexpr double kOriginY = 500;
  static constexpr int kRed = 0x0000FF;     // pen colour of colour 1
  static constexpr int kGreen = 0x00FF00;   // pen colour of colour 3
  static constexpr int kBlue = 0xFF0000;    // print pen colour of colour 15
  // Colour 1, layer 1: the shown line.
  static constexpr double kLine[4] = {1000, 500, 3000, 1500};
  // Colour 1, layer 2: the hidden line.
  static constexpr double kHiddenLine[4] = {0, 0, 100, 100};
  // Colour 3, layer 1: "AB", code 5 (centred), base point, w, h, s.
  static constexpr double kTextBase[2] = {2000, 1000};
  static constexpr double kTextWidth = 80;
  static constexpr double kTextHeight = 200;
  static constexpr double kTextSpacing = 20;
  // Colour number 20, layer 1: "ＡＢ" as double-byte text.
};

// Writes the sample figure to `path` (".MPW", ".MPP" or ".DXF"); false
// when the engine refused.
bool write_sample_figure(const std::filesystem::path& path);

// One line on layer 1 in colour 1 (print pen red, line width 2) with unit 1,
// plot scale 1 and origin (0, 0).
bool write_line_figure(const std::filesystem::path& path, double x1, double y1, double x2, double y2);

// A figure read back by the engine, for its own scales and origin.
class ReadFigure {
 public:
  explicit ReadFigure(const std::filesystem::path& path);
  ~ReadFigure();
  ReadFigure(const ReadFigure&) = delete;
  ReadFigure& operator=(const ReadFigure&) = delete;
  const KobufigContext* operator->() const { return context_; }

 private:
  KobufigHandle handle_;
  KobufigContext* context_;
};

}  // namespace scene_test
