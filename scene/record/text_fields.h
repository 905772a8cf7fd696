#pragma once
// Setting a record's heap texts from parsed fields.

#include <string_view>

// The field as a heap text replacing old; an empty field leaves null.
char* set_text_field(char* old, std::string_view field);
