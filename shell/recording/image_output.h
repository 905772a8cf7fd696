#pragma once
// The view's picture as PNG and/or BMP files in the image folder beside
// the model, named after the model file or after the time.

#include <string>
#include <string_view>

#include "platform/clock.h"

struct ImageFileSettings;
class XView;

// The model file's name without folder and extension, or the local time
// as ten digits MMDDhhmmss.
std::string image_file_stem(std::string_view model_file_name, int same_name, const platform::LocalTime& now);

// Writes the files the settings ask for and names the ones written to the
// user. A folder that cannot be made is named to the user and nothing is
// written; a file that cannot be written is named and the other file is
// still written.
void record_image(XView& view, const ImageFileSettings& settings);
