/*
 * Makes the arrays, labels and number texts that the property lists are filled with.
 */
#include "xview/attributes/property_rows.h"

#include <cstdio>
#include <cstdlib>

#include "platform/text_codec.h"
#include "scene/lines/line_builder.h"

char** new_property_array() { return static_cast<char**>(std::calloc(kPropertySlots, sizeof(char*))); }

std::string property_label(int number, const char* letter, const char* caption_utf8, bool in_parentheses) {
  // Holds heads such as "13 N " with room to spare; snprintf cuts what would not fit.
  char head[16];
  std::snprintf(head, sizeof head, "%2d %s ", number, letter);
  const std::string caption = platform::utf8_to_cp932(caption_utf8);
  return head + (in_parentheses ? "(" + caption + ")" : caption);
}

std::string property_number(double value) {
  std::string text;
  append_number(text, value);
  return text;
}
