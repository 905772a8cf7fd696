/*
 * Checks a stored path for a CR or LF before it goes into a model line; on a hit it reports to
 * both stderr and a box and returns true, telling the caller not to write the name.
 */
#include "xview/document/line_held_names.h"

#include <cstdio>
#include <string>

#include "platform/host_name.h"
#include "platform/prompts.h"
#include "platform/shown_path.h"
#include "platform/text_codec.h"

bool refuses_name_no_line_holds(std::string_view stored) {
  if (stored.find_first_of("\r\n") == std::string_view::npos) return false;
  const std::string shown = platform::shown_path(stored);
  // The console line stays one line.
  std::string console;
  // A name of a, LF, b prints as a\nb, the break spelled out.
  for (const char c : platform::host_name_from_stored(shown))
    console += c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
  std::fprintf(stderr, "kobu: %s cannot be placed: its name holds a line break\n", console.c_str());
  platform::message_box(
      platform::utf8_to_cp932("ファイル名に改行があり、モデルの行に書けないため、このファイルは使えません。\r\n") + shown,
      platform::utf8_to_cp932("開く"));
  return true;
}
