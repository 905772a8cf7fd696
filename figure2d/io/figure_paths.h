#pragma once
// Stored figure paths split into drive, folder, name and extension
// (Shift-JIS aware: a trail byte 0x5C is no separator), and the file kinds
// the readers and writers dispatch on.

#include <string>

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

struct PathParts {
  std::string drive;   // "C:" or empty
  std::string folder;  // up to and including the last separator
  std::string name;
  std::string ext;     // from the last '.' of the name on, or empty
  std::string joined() const { return drive + folder + name + ext; }
};

KOBUFIG_API PathParts split_figure_path(const char* path);

enum class FileKind { kOther, kMpp, kMpw, kDxf, kLay };
// By the extension, without regard to case.
KOBUFIG_API FileKind file_kind(const char* path);

// Drive, folder and name of path without its extension, into out (size
// bytes, cut to fit).
KOBUFIG_C void path_without_extension(const char* path, char* out, int size);
