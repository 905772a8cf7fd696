#pragma once
// Registered clipboard format ids: one id per name, compared without
// regard to ASCII case, counted from 0xC000 as the system's registry does.

#include "figure2d/export.h"

// The id of the format name; 0 for a null or empty name.
KOBUFIG_API int register_clipboard_format(const char* name);
