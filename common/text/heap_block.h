#pragma once
// Helpers over malloc blocks for the string functions.

#include <cstddef>

// True when p points into the allocated block (which may be null).
bool lies_in_block(const void* block, const void* p);
// Reallocates to n bytes; an allocation failure aborts rather than losing
// the caller's block silently.
char* block_resize(char* block, std::size_t n);
