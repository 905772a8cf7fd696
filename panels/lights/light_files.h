#pragma once
// Lighting files (".ltg", the six light factors) and background-colour
// files (".bkc", the background colour): "set" lines of the model's own
// setting vocabulary, Shift-JIS with CR LF, written atomically. Paths are
// stored paths (Shift-JIS, Windows form allowed).

#include <string>
#include <string_view>

class XView;

std::string light_file_text(const XView& view);
std::string back_colour_file_text(const XView& view);

// 1 when written, 0 when the file could not be written.
int WriteLightFile(const XView& view, std::string_view path);
int WriteBackColorFile(const XView& view, std::string_view path);
// Every line whose first field (cut at "," or TAB) is "set" in any case
// goes to the view's setting reader. 0 when the file cannot be read, and
// then nothing changes; else 1.
int read_setting_lines(XView& view, std::string_view path);
void apply_setting_lines(XView& view, std::string_view text);

// The folder part of a stored path, its last separator included.
std::string stored_folder(std::string_view path);
