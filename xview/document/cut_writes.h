#pragma once
// What the view tells of the saves of files of several names
// (platform/cut_write.h) beyond the repair's box.

#include <string>
#include <system_error>

// The box's text for a save refused because the folder of the records of
// such saves cannot be used: the folder and why, and that no file of
// several names can be saved until it can; empty for any other reason.
// `file` is the file as the box shows it.
std::string CutWriteRecordsFailureText(std::error_code why, const std::string& file);
