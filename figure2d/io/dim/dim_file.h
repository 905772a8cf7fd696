#pragma once
// The ".DIM" text format: one block of 72 CR LF lines per record, written
// from and read into the engine-wide dimension table.

#include <string>

#include "figure2d/export.h"
#include "figure2d/io/dim/dim_record.h"

// Appends the record's 72 lines to out. A double quote or a caret after
// two underscores in a text is written as "__^HH^__" (its hex code) so
// that it reads back intact.
KOBUFIG_API void dim_write_record(std::string& out, const DimRecord& record);

// The names of the record and group being read; both start empty.
struct DimParseState {
  std::string record;
  std::string block;
};

// One trimmed line of a ".DIM" file against the engine-wide table.
KOBUFIG_API void dim_read_line(const char* line, DimParseState& state);

// Starts the engine-wide table afresh and reads the file into it; false
// (the table left empty) when the file cannot be opened.
KOBUFIG_API bool read_dim_file(const char* path);
