// The movie recorder: where a recording goes, its start and end, and the
// recording clock the animation runs on while frames are recorded.
#include <string>

#include "common/files/file_query.h"
#include "common/files/folder_ops.h"
#include "common/files/path_text.h"
#include "platform/path_map.h"
#include "xview/capture/capture_paths.h"
#include "xview/core/xview.h"

// Turns the capture settings into a movie name and an image path for BeginRecording. The name
// stays empty when no movie is wanted, but also when the model has no title; BeginRecording tells
// the two apart by write_movie.
void XView::StartAviRecording() {
  std::string name;
  if (capture.write_movie != 0) {
    if (capture.folder_choice == 1) {
      name = capture_paths::in_temporary_folder(capture.movie_file, temporary_folder);
    } else if (const std::string title = path_text::split(model_file_name).stem; !title.empty()) {
      name = std::string(model_folder) + title + ".avi";
    }
  }
  const std::string images = capture_paths::in_temporary_folder(capture.image_path, temporary_folder);
  BeginRecording(name.c_str(), capture.frame_width, capture.frame_height,
                 capture.write_images != 0 ? images.c_str() : nullptr);
}

void XView::BeginRecording(const char* name, int width, int height, const char* image_path) {
  // Ending any running recording first also means that the early return for an unwritable path
  // leaves nothing recording.
  EndRecording();
  std::string movie = name != nullptr ? name : "";
  if (capture.write_movie != 0 && movie.empty()) {
    // An unsaved model has no folder of its own.
    movie = std::string(model_folder[0] != '\0' ? model_folder : temporary_folder) + "noname.avi";
  }
  std::filesystem::path movie_file;
  if (!movie.empty()) {
    // The movie's folder is made as the image series' is.
    const std::string movie_folder = capture_paths::image_folder(movie);
    // Folders of one character or none are not created; the image series below keeps the same
    // rule.
    if (movie_folder.size() > 1 && path_is_folder(movie_folder.c_str()) == 0) path_create_folders(movie_folder.c_str());
    // The free name is sought before the path is mapped for writing, so an existing movie is not
    // overwritten.
    movie = capture_paths::unique_movie_name(movie);
    const auto host = platform::writable_path(movie);
    if (!host) return capture_paths::report_unwritable(movie);
    movie_file = *host;
  }
  capture.frame_width = width;
  capture.frame_height = height;
  recorder = std::make_unique<CAVIFile>(movie_file, width, height);
  recorder->SetRate(capture.fps);
  // The rate is read back from the recorder after SetRate, so the clock steps by the rate the
  // recorder holds rather than by the setting.
  frames_per_second = recorder->rate();
  if (image_path != nullptr) {
    const std::string folder = capture_paths::image_folder(image_path);
    if (folder.size() > 1) {
      recorder->image_folder = folder;
      if (path_is_folder(folder.c_str()) == 0) path_create_folders(folder.c_str());
    }
  }
  ClearRecordClock();
  recording = 1;
  recording_paused = 0;
  record_frame_counter = 0;
}

void XView::StopRecording() {
  // This has to be worked out before EndRecording, which destroys the recorder and its counters.
  const bool nothing_taken = recorder && recorder->frames_written() == 0 && recorder->image_counter == 0;
  EndRecording();
  // Without a frame the recorder writes no file, which would go unnoticed.
  if (nothing_taken) capture_paths::report_nothing_recorded();
}

// Can be called with no recording running. With the recorder gone, CaptureFrame and
// AdvanceRecordClock return at once.
void XView::EndRecording() {
  recorder.reset();
  frames_per_second = 30.0;
  recording = 0;
  recording_paused = 0;
}

void XView::AdvanceRecordClock() {
  if (recording_paused != 0 || !recorder) return;
  platform::LocalTime& c = record_clock;
  // The step is cut to whole milliseconds, 33 at 30 frames a second. From 12:59:59.980 the sum is
  // 1013, which leaves 13 ms and carries through seconds and minutes to 13:00:00.013.
  int milliseconds = c.milliseconds + static_cast<int>(1000 / frames_per_second);
  int seconds = c.second + milliseconds / 1000;
  int minutes = c.minute + seconds / 60;
  const int hours = c.hour + minutes / 60;
  c.milliseconds = static_cast<std::uint16_t>(milliseconds % 1000);
  c.second = static_cast<std::uint16_t>(seconds % 60);
  c.minute = static_cast<std::uint16_t>(minutes % 60);
  // Hours wrap at midnight and the carry stops there; the date fields are left as they are.
  c.hour = static_cast<std::uint16_t>(hours % 24);
}
