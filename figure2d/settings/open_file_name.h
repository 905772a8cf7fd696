#pragma once
// The name of the figure's file (full path and its drive, folder, name and
// extension parts, split and joined like stored Windows paths), the name
// of its innermost folder, and the program folder.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

// Each argument may be null (the stored part is kept); 1.
KOBUFIG_C int xtob_set_open_file(FigureContext* ctx, const char* path, const char* drive, const char* folder,
                                 const char* name, const char* extension);
KOBUFIG_C int xtob_set_execpath(FigureContext* ctx, const char* folder);
// The full path joined from the four parts; buffer holds 512 bytes. 1.
KOBUFIG_C int xtob_get_last_file_name(FigureContext* ctx, char* buffer);
// split_token of the line tokenizer, offered to outside callers.
KOBUFIG_C int xtob_input_string(char* source, char* token, int token_size, const char* d1, const char* d2,
                                const char* d3, const char* d4, const char* d5, const char* d6);
