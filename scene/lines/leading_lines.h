#pragma once
// The lines a writer emits ahead of an item's or trunk's own line.

#include <span>
#include <string>

#include "common/text/heap_string.h"

// Each leading line followed by CR LF, then the line, as a heap text
// replacing target.
inline char* join_leading_lines(char* target, std::span<const std::string> leading_lines,
                                const std::string& line) {
  std::string text;
  for (const std::string& leading : leading_lines) {
    text.append(leading);
    text.append("\r\n");
  }
  text.append(line);
  return str_set(target, text.c_str());
}
