#pragma once
// Absolute and relative forms of stored paths against a base folder, and
// the components of a web address. Web addresses ("http:") keep "/" as their
// separator; everything else is written with "\".

#include <string>
#include <string_view>

// Longest result written by path_make_absolute and path_make_relative into
// a caller's buffer; a longer result is written as "". path_absolute and
// path_relative give results of any length.
inline constexpr int kPathResultMax = 2047;

// The absolute form of path (its first length bytes when length > 0)
// against base. Web paths are kept; a "file:" name is the path it names
// ("file:///C:/x" is C:\x, "file://srv/share/x" \\srv\share\x), and one
// naming another "file:" name is kept as it stands, as path_relative
// writes it; UNC, drive and host-rooted paths ("/home/a.fig", read as
// \home\a.fig) keep their root and are normalised; other paths are joined
// to the base and normalised. With no path the result is the base folder.
void path_make_absolute(char* out, const char* base, const char* path, int length);
std::string path_absolute(std::string_view base, const char* path);

// The form of path relative to base: the rest behind the base when the
// base is its prefix, "..\" steps up to the last common folder, or the path
// itself when nothing is shared. Only paths of one place have anything in
// common: one share ("\\srv\share\"; "\\?\C:\" is a place of its own),
// one drive, or the host's root; a path of another place stays absolute. A
// rest that would read as absolute ("x:\", "file:", "\") starts with ".\".
// An absent or empty path gives "".
void path_make_relative(const char* base, const char* path, char* out);
std::string path_relative(std::string_view base, const char* path);

// Splits "http://host/f1/f2/name.ext?query" into "http://host", "/f1/f2/",
// "name", ".ext" and "?query"; other texts give "" for all but the query.
// Any output may be null.
void url_split_path(const char* path, char* site, char* folder, char* name, char* ext, char* query);
