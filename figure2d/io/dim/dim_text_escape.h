#pragma once
// Texts of a ".DIM" file are written between double quotes with nothing
// escaped, and the reader cuts a value at "__^^__". A quote inside a text
// would end the quoted stretch early, so the writer codes it (and any
// caret after two underscores, which could form the cut marker or an
// escape) as "__^HH^__" with the byte's hex code.

#include <string>
#include <string_view>

std::string escape_dim_text(std::string_view text);
std::string unescape_dim_text(std::string_view text);
