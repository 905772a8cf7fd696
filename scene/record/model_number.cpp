/*
 * Appends a double to a string in one of two text forms, chosen by its magnitude.
 */
#include "scene/record/model_number.h"

#include <charconv>
#include <cmath>

#include "common/text/number_text.h"

void append_model_number(std::string& out, double value) {
  const bool tiny = value != 0 && std::fabs(value) <= 1e-100;
  if (!tiny) {
    num_append(out, value);
    return;
  }
  // The longest shortest form, such as -2.2250738585072014e-308, takes 24 characters and fits.
  char text[32];
  out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}
