#pragma once
// Where the recorder writes (stored paths of the movie and the image
// series), and what the user is told when it cannot or did not write.

#include <string>
#include <string_view>

namespace capture_paths {

// The settings' drive defaults ("c:\0\out.avi", "c:\0avibmp\xxx.xxx") as
// the same names under the temporary folder; any other path as given.
std::string in_temporary_folder(std::string_view stored, std::string_view temporary_folder);

// The name itself while no file has it, else "<folder><title>-<n><ext>"
// with the smallest n from 1 that names no file.
std::string unique_movie_name(std::string_view name);

// The path's drive and folder without the closing separator (the folder
// of a movie, or of an image series given by a path of one of its files).
std::string image_folder(std::string_view path);

// Tells the user that the recording stops because the file at the stored
// path cannot be written.
void report_unwritable(std::string_view path);

// Tells the user that a recording ended without a single frame, so no file
// was written.
void report_nothing_recorded();

}  // namespace capture_paths
