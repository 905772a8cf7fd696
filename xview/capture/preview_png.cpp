// The preview picture a save leaves beside the model: "<name>.png" in the
// model's folder, the background transparent, as private as the model.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/files/path_text.h"
#include "scene/bridge/cbusmdl.h"
#include "xview/core/xview.h"

namespace {

// The preview is a thumbnail and must cost no more than a frame: a larger
// size is scaled down to this longer side, its aspect kept.
constexpr int kPreviewSideMax = 1024;

int scaled_side(int side, double scale) { return std::max(1, static_cast<int>(std::lround(side * scale))); }

}  // namespace

int XView::SavePreviewPng(int width, int height) {
  if (!bridge) return 0;
  const int longer = std::max(width, height);
  if (longer > kPreviewSideMax) {
    const double scale = static_cast<double>(kPreviewSideMax) / longer;
    width = scaled_side(width, scale);
    height = scaled_side(height, scale);
  }
  // The folder ends with its separator; the doubled one folds on the way to
  // the file system.
  const std::string path = std::string(model_folder) + "\\" + path_text::split(model_file_name).stem + ".png";
  platform::MemHandle image = bridge->RenderImage(width, height, -1);
  if (image == nullptr) return 0;
  const std::string model = std::string(model_folder) + model_file_name;
  bridge->SaveDibAsPng(path.c_str(), image, background_colour, model.c_str());
  platform::mem_free(image);
  return 0;
}
