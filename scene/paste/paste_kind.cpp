/*
 * Sorts paste texts into kinds and maps face numbers to blocks of 1000. Tags are tested before
 * extensions, so a tagged text that ends like a file name keeps its tag's kind.
 */
#include "scene/paste/paste_kind.h"

#include <limits>

#include "common/files/path_text.h"

namespace {

bool has_tag(std::string_view text, std::string_view word) {
  if (text.empty() || (text[0] != '[' && text[0] != '<')) return false;
  return path_text::starts_with_nocase(text.substr(1), word);
}

bool is_one_of(std::string_view ext, std::initializer_list<std::string_view> list) {
  for (std::string_view candidate : list)
    if (path_text::equal_nocase(ext, candidate)) return true;
  return false;
}

}  // namespace

int paste_kind_of(std::string_view text) {
  if (has_tag(text, "loadimage=")) return 4;
  if (has_tag(text, "text=")) return 3;
  if (has_tag(text, "tobfont=")) return 5;
  const std::string ext = path_text::split(text).ext;
  // A lone "." counts as no extension, giving 0 rather than -1.
  if (ext.empty() || ext == ".") return 0;
  if (is_one_of(ext, {".mpp", ".mpw", ".mpz", ".mpx", ".dxf", ".dwg", ".jwc", ".jww"})) return 1;
  if (is_one_of(ext, {".jpg", ".jpeg", ".bmp", ".gif", ".tif", ".png"})) return 2;
  return -1;
}

int face_block_of_digit(int digit) {
  // The digit indexes the table unchecked, so callers must hold it to 0-5.
  static constexpr int kBlocks[] = {1000, 2000, 5000, 4000, 6000, 3000};
  return kBlocks[digit];
}

// A start of 2100 gives 2000 + 999 = 2999; the sum is made in long long so that it cannot
// overflow.
int face_block_end(int start) {
  // The last block of the int range has no room for all of its 999.
  const long long end = static_cast<long long>(start) / 1000 * 1000 + 999;
  return end > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                               : static_cast<int>(end);
}
