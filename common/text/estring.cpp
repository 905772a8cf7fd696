/*
 * Assembles a text in one malloc block that grows by reallocation. Append and Concat add at length
 * by way of Reserve, while Assign resizes straight to the new text. Append and Assign finish by
 * writing the NUL at buffer[length], and slack, at least 1, keeps room for it. Growth may move the
 * block, so a pointer taken from buffer earlier must be read again.
 */
#include "common/text/estring.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/text/free_swap.h"
#include "common/text/heap_block.h"

EString::EString(int step) {
  SetGrowStep(step);
  Resize(1);
  buffer[0] = '\0';
}

EString::EString() : EString(1024) {}

EString::~EString() { buffer = free_null(buffer); }

void EString::SetGrowStep(int step) {
  grow_step = std::max(step, 4);
  slack = std::max(grow_step / 10, 1);
}

void EString::Resize(int new_capacity) {
  // When the reallocation throws, neither member has changed and both still describe the old
  // block.
  buffer = block_resize(buffer, static_cast<std::size_t>(new_capacity));
  capacity = new_capacity;
}

void EString::Reserve(int n) {
  if (n < 0) n = 0;
  // With step 1024 and slack 102, appending 3 bytes to a new string finds 1 < 0 + 3 + 102 and
  // resizes to 1027.
  if (capacity < length + n + slack) Resize(length + n + grow_step);
}

int EString::Append(const char* text, int at, int n) {
  if (text == nullptr) return length;
  std::size_t count = n < 0 ? std::strlen(text) : ::strnlen(text, static_cast<std::size_t>(n));
  // The text may lie inside the buffer, which the cut and the growth change.
  std::string kept;
  if (lies_in_block(buffer, text)) {
    kept.assign(text, count);
    text = kept.c_str();
  }
  if (at >= 0 && at < length) {
    length = at;
    buffer[length] = '\0';
  }
  Reserve(static_cast<int>(count));
  std::memcpy(buffer + length, text, count);
  length += static_cast<int>(count);
  buffer[length] = '\0';
  return length;
}

int EString::Concat(const char* t1, const char* t2, const char* t3, const char* t4,
                    const char* t5, const char* t6, const char* t7) {
  for (const char* t : {t1, t2, t3, t4, t5, t6, t7}) Append(t);
  return length;
}

int EString::Assign(const char* text, int n) {
  if (text == nullptr) text = "";
  std::size_t count = n < 0 ? std::strlen(text) : ::strnlen(text, static_cast<std::size_t>(n));
  std::string kept;
  if (lies_in_block(buffer, text)) {
    kept.assign(text, count);
    text = kept.c_str();
  }
  Resize(static_cast<int>(count) + slack);
  std::memcpy(buffer, text, count);
  length = static_cast<int>(count);
  buffer[length] = '\0';
  return length;
}

int EString::UpdateLength() {
  // The search starts at the old length, so length moves only if the caller overwrote the NUL
  // there.
  const void* nul = std::memchr(buffer + length, '\0', static_cast<std::size_t>(capacity - length));
  if (nul != nullptr) length = static_cast<int>(static_cast<const char*>(nul) - buffer);
  return length;
}
