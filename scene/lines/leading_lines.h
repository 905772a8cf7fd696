#pragma once
// The lines a writer emits ahead of an item's or trunk's own line.

#include <span>
#include <string>

// Each leading line followed by CR LF.
inline void append_leading_lines(std::string& out, std::span<const std::string> leading_lines) {
  for (const std::string& leading : leading_lines) {
    out.append(leading);
    out.append("\r\n");
  }
}
