// The preview picture a save leaves beside the model: "<name>.png" in the
// model's folder, the background transparent.
#include <string>

#include "common/files/path_text.h"
#include "scene/bridge/cbusmdl.h"
#include "xview/core/xview.h"

int XView::SavePreviewPng(int width, int height) {
  if (!bridge) return 0;
  // The folder ends with its separator; the doubled one folds on the way to
  // the file system.
  const std::string path = std::string(model_folder) + "\\" + path_text::split(model_file_name).stem + ".png";
  platform::MemHandle image = bridge->RenderImage(width, height, -1);
  if (image == nullptr) return 0;
  bridge->SaveDibAsPng(path.c_str(), image, background_colour);
  platform::mem_free(image);
  return 0;
}
