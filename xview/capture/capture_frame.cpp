// One frame of a running recording, taken after each redraw: rendered off
// screen at the frame size (twice that and reduced for fine recording),
// appended to the movie and saved as the next picture of the image series.
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "platform/path_map.h"
#include "scene/bridge/cbusmdl.h"
#include "xview/capture/capture_paths.h"
#include "xview/capture/frame_reduce.h"
#include "xview/core/xview.h"

namespace {

bool append_to_movie(CAVIFile& movie, platform::MemHandle frame) {
  void* data = platform::mem_lock(frame);
  if (data == nullptr) return false;
  const bool added = movie.AddFrame({static_cast<std::uint8_t*>(data), platform::mem_size(frame)});
  platform::mem_unlock(frame);
  return added;
}

}  // namespace

void XView::CaptureFrame() {
  if (recording_paused != 0 || !recorder || !bridge) return;
  const int counter = record_frame_counter++;
  const int step = capture.frame_step;
  if (capture.skip_frames != 0 && step != 0 && counter % step != 0) return;
  const int width = recorder->width();
  const int height = recorder->height();
  const bool movie = !recorder->file_name.empty();
  if (!movie && recorder->image_folder.empty()) return;
  platform::MemHandle frame = nullptr;
  if (movie && capture.clean != 0) {
    platform::MemHandle large = RenderToDib(2 * width, 2 * height);
    frame = dib_reduce_half(large);
    platform::mem_free(large);
  } else {
    frame = RenderToDib(width, height);
  }
  std::string failed;
  if (movie && !append_to_movie(*recorder, frame)) failed = platform::host_to_stored(recorder->file_name);
  if (failed.empty() && !recorder->image_folder.empty()) {
    const bool png = capture.file_type == 1;
    char name[kViewTextSize + 16];
    std::snprintf(name, sizeof name, png ? "%s\\%08d.png" : "%s\\%08d.bmp", recorder->image_folder.c_str(),
                  recorder->image_counter);
    ++recorder->image_counter;
    if (png) {
      if (bridge->SaveDibAsPng(name, frame, -1) == 0) failed = name;
    } else if (bridge->SaveDibAsBmp(name, frame) == 1) {
      frame = nullptr;  // the writer released it
    } else {
      failed = name;
    }
  }
  platform::mem_free(frame);
  if (failed.empty()) return;
  // A movie cut short is not left behind as if it were whole.
  const std::filesystem::path partial = movie ? recorder->file_name : std::filesystem::path();
  EndRecording();
  std::error_code ignored;
  if (!partial.empty()) std::filesystem::remove(partial, ignored);
  capture_paths::report_unwritable(failed);
}
