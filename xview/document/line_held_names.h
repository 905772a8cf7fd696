#pragma once
// File names that are written into a model's lines: a reference's path, a
// picture's file. A line cannot hold a CR or an LF, and a name written
// without it names another file, so such a file is refused where its name
// would be written.

#include <string_view>

// Refuses a file whose stored path holds a CR or an LF with a box naming
// it (true); false for any other.
bool refuses_name_no_line_holds(std::string_view stored);
