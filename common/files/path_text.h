#pragma once
// Stored paths as text: Shift-JIS byte strings with "\" as separator, as
// models hold them. Every search for "\" or "/" steps over two-byte
// characters, so a second byte 0x5C is never taken for a separator.
// Output buffers belong to the caller and must hold the result (never
// longer than the input plus what the function adds).

#include <string>
#include <string_view>

// Every "/" becomes "\" (every "\" becomes "/"): in place, or into copy
// when one is given.
void path_to_backslashes(char* path, char* copy = nullptr);
void path_to_backslashes(const char* path, char* copy);
void path_to_slashes(char* path, char* copy = nullptr);
void path_to_slashes(const char* path, char* copy);

// Appends "\" unless the path ends with one ("" becomes "\"); the new length.
int path_add_backslash(char* folder);

// "c:\..." becomes "C:\...".
void path_upper_drive(char* path);

// Drive and folder part ending with "\" (or ""), and name with extension.
void path_folder_of(const char* path, char* folder);
void path_split_folder_name(const char* path, char* folder, char* name);

// path with ext (".fig") when its name has no extension or only a final ".".
void path_default_ext(char* out, const char* path, const char* ext);

// 1 when the extension (with its dot) equals ext without regard to case.
int path_has_ext(const char* path, const char* ext);

// A heap string of the normalised path in old's block (see
// path_text::normalize); "" for no path.
char* path_normalize(char* old, const char* path);

// The same operations on std::string for the rest of the library.
namespace path_text {

// Byte length of the character at text[i] (2 for a Shift-JIS pair).
std::size_t char_length(std::string_view text, std::size_t i);
bool is_separator_at(std::string_view text, std::size_t i);
bool starts_with_nocase(std::string_view text, std::string_view prefix);
bool equal_nocase(std::string_view a, std::string_view b);

std::string to_backslashes(std::string_view path);
std::string to_slashes(std::string_view path);
void add_backslash(std::string& folder);
void upper_drive(std::string& path);

struct Parts {
  std::string folder;  // drive and folders, ending with a separator, or ""
  std::string stem;    // name without its extension
  std::string ext;     // extension with its dot, or ""
};
Parts split(std::string_view path);

// "\..\" drops the folder before it, "\.\" becomes "\", a leading ".\" goes.
std::string normalize(std::string_view path);

// Copies text into a caller's buffer (when there is one) with its NUL.
void copy_out(std::string_view text, char* out);

}  // namespace path_text
