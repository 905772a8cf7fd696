#include "scene/record/text_fields.h"

#include <cstring>

#include "common/text/heap_string.h"

char* set_text_field(char* old, std::string_view field) {
  // Most lines leave most texts empty: keeping them null spares a heap
  // block each, and the record reads null as absent too.
  if (field.empty()) return free_null(old);
  char* text = str_alloc_zeroed(old, static_cast<int>(field.size()));
  std::memcpy(text, field.data(), field.size());
  return text;
}
