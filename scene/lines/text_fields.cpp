/*
 * Replaces an owned heap text with a copy of a field, which needs no terminator.
 */
#include "scene/lines/text_fields.h"

#include <cstring>

#include "common/text/heap_string.h"

char* set_text_field(char* old, std::string_view field) {
  char* text = str_alloc_zeroed(old, static_cast<int>(field.size()));
  if (!field.empty()) std::memcpy(text, field.data(), field.size());
  return text;
}
