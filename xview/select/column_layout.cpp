// Texts laid out side by side in fixed-width byte columns for the hover
// pop-up: each column is cut into pieces that never split a double-byte
// character, and "__" inside a text ends its piece.
#include <cstring>
#include <string>

#include "common/text/tokenizer.h"
#include "xview/core/xview.h"

namespace {

constexpr int kLeadByte = 2;

}  // namespace

int XView::CutColumnPiece(const char* text, char* buffer, int width) {
  if (width < 0) width = 0;
  std::memset(buffer, ' ', static_cast<std::size_t>(width));
  buffer[width] = '\0';
  if (text == nullptr) return 0;
  const int length = static_cast<int>(std::strlen(text));
  int piece = length > width ? width : length;
  int consumed = piece;
  // Walk by characters so that a trail byte is never taken for "_" and a
  // double-byte character never straddles the column's edge.
  for (int at = 0; at < piece;) {
    if (sjis_char_type(text, at) == kLeadByte) {
      if (at + 1 >= piece && length > width) {
        piece = consumed = at;
        break;
      }
      at += 2;
      continue;
    }
    if (text[at] == '_' && at + 1 < piece && text[at + 1] == '_') {
      piece = at;
      consumed = at + 2;
      break;
    }
    ++at;
  }
  std::memcpy(buffer, text, static_cast<std::size_t>(piece));
  return consumed;
}

std::string XView::FormatColumns(std::string text, const char* first, int first_width, const char* second,
                                 int second_width, const char* third, int third_width) {
  const char* columns[3] = {first != nullptr ? first : "", second != nullptr ? second : "",
                            third != nullptr ? third : ""};
  const int widths[3] = {first_width, second_width, third_width};
  std::string piece;
  do {
    for (int c = 0; c < 3; ++c) {
      piece.assign(static_cast<std::size_t>(widths[c] > 0 ? widths[c] : 0) + 1, '\0');
      const int consumed = CutColumnPiece(columns[c], piece.data(), widths[c]);
      // A column too narrow for its next character would never advance.
      columns[c] = consumed > 0 ? columns[c] + consumed : "";
      text += piece.c_str();
    }
    text += "__";
  } while (*columns[0] != '\0' || *columns[1] != '\0' || *columns[2] != '\0');
  return text;
}
