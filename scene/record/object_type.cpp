/*
 * Turns a kind number into its keyword by direct lookup in a constant table.
 */
#include "scene/record/object_type.h"

#include <array>

namespace {

// The position is the kind: 8 gives "hpoly" and 20 "refer", so the blank entries must stay to keep
// the later words in place.
constexpr std::array<const char*, 24> kWords = {
    "",     "trunk", "box",   "ball",   "hankyuu", "sui",    "cylinder", "poly",
    "hpoly", "zpoly", "d3poly", "kaiten", "",       "",       "",         "",
    "",     "",      "",      "",       "refer",   "putref", "pose",     "stage"};

}  // namespace

const char* object_type_word(int kind) {
  return kind >= 0 && kind < static_cast<int>(kWords.size()) ? kWords[static_cast<std::size_t>(kind)]
                                                             : "";
}
