#pragma once
// What a paste entry's text names, from its tag or its file extension.

#include <string_view>

// The paste kind: 3 text, 4 bitmap resource, 5 stroke-font text (by their
// "[" or "<" tag), 1 CAD figure file, 2 image file, 0 a name without an
// extension; -1 for any other extension (the entry is skipped).
int paste_kind_of(std::string_view text);

// Face block number of a face digit 0-5 (1000 bottom, 2000 top, ...).
int face_block_of_digit(int digit);
// The open end of a range starting at start: the last number of its block.
int face_block_end(int start);
