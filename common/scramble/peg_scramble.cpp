/*
 * Scrambles and restores model texts by XOR with a single byte, which is its own inverse. One form
 * applies a fixed byte to the whole buffer, the other stores a header from which the key is
 * computed. Both directions of the header form get the key from the same header check, so they
 * cannot disagree about it. Work is done in place, with the data shifted by the header size.
 */
#include "common/scramble/peg_scramble.h"

#include <array>
#include <cstring>

#include "common/text/heap_string.h"
#include "common/text/random15.h"
#include "common/text/sjis_bytes.h"

namespace {

// Bytes no Shift-JIS text holds: 0x7F and 0xFD-0xFF.
constexpr unsigned char kFixedByte = 0xFD;
// No key is 0, which leaves 0 free to mean "no header".
constexpr std::array<unsigned char, 4> kKeys = {0xFE, 0x7F, 0xFF, 0xFD};

constexpr std::array<unsigned char, 4> kMarker = {0xFE, 0x7F, 'K', 'B'};
constexpr std::array<char, 4> kLetters = {'P', 'E', 'G', 'K'};
constexpr std::array<int, 3> kLetterPlaces = {5, 9, 13};
constexpr int kTurnPlace = 7;  // a further byte 0-3 added to the letter codes

// Free places are 4, 6, 8, 10, 11, 12, 14 and 15; a valid header holds zero in them.
bool is_free_place(int i) {
  if (i < static_cast<int>(kMarker.size()) || i == kTurnPlace) return false;
  for (int place : kLetterPlaces) {
    if (i == place) return false;
  }
  return true;
}

void xor_bytes(char* data, int length, unsigned char key) {
  for (int i = 0; i < length; ++i) data[i] = static_cast<char>(static_cast<unsigned char>(data[i]) ^ key);
}

}  // namespace

int peg_is_peg_path(const char* path) {
  if (path == nullptr) return 0;
  int name = 0;
  int dot = -1;
  for (int i = 0; path[i] != '\0';) {
    // The second byte of a Shift-JIS pair can equal a backslash, so pairs are skipped whole.
    if (sjis_pair_at(path + i)) {
      i += 2;
      continue;
    }
    if (path[i] == '\\' || path[i] == '/' || path[i] == ':') {
      name = i + 1;
      // A dot in a folder name must not count as the extension: "a.peg/b" gives 0.
      dot = -1;
    } else if (path[i] == '.') {
      dot = i;
    }
    ++i;
  }
  return dot >= name && str_compare_nocase(path + dot, ".peg") == 0 ? 1 : 0;
}

int peg_xor_fixed(char* buffer, int length) {
  if (buffer == nullptr || length <= 0) return length;
  xor_bytes(buffer, length, kFixedByte);
  return length;
}

// A failed letter does not advance the index, so the next call overwrites the -1 and the final
// count falls short of three.
int peg_letter_code(int letter, int* codes, int index) {
  for (std::size_t code = 0; code < kLetters.size(); ++code) {
    if (letter == kLetters[code]) {
      codes[index] = static_cast<int>(code);
      return index + 1;
    }
  }
  codes[index] = -1;
  return index;
}

int peg_header_key(const char* buffer, int length) {
  if (buffer == nullptr || length < kPegHeaderSize) return 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(buffer);
  if (std::memcmp(bytes, kMarker.data(), kMarker.size()) != 0) return 0;
  for (int i = 0; i < kPegHeaderSize; ++i) {
    if (is_free_place(i) && bytes[i] != 0) return 0;
  }
  std::array<int, 3> codes{};
  int found = 0;
  for (int place : kLetterPlaces) found = peg_letter_code(bytes[place], codes.data(), found);
  const int turn = bytes[kTurnPlace];
  if (found != static_cast<int>(codes.size()) || turn >= static_cast<int>(kKeys.size())) return 0;
  // Letters E, G, K with turn 1 give 1 + 2*2 + 3*3 + 1 = 15, and 15 % 4 = 3 picks the last key.
  const int index = (codes[0] + codes[1] * 2 + codes[2] * 3 + turn) % static_cast<int>(kKeys.size());
  return kKeys[static_cast<std::size_t>(index)];
}

int peg_unscramble(char* buffer, int buffer_size, int length) {
  if (buffer == nullptr || buffer_size <= 0) return length;
  const int size = (length < 0 || length > buffer_size) ? buffer_size : length;
  const int key = peg_header_key(buffer, size);
  // Returns the length as passed, so a caller that gave -1 gets -1 back.
  if (key == 0) return length;
  const int data = size - kPegHeaderSize;
  // The regions overlap, hence memmove; the 16 bytes gained leave room for the NUL.
  std::memmove(buffer, buffer + kPegHeaderSize, static_cast<std::size_t>(data));
  xor_bytes(buffer, data, static_cast<unsigned char>(key));
  buffer[data] = '\0';
  return data;
}

int peg_scramble(char* buffer, int length, int capacity) {
  if (buffer == nullptr || length < 0) return -1;
  if (peg_header_key(buffer, length) != 0) return length;
  // 100 bytes need a capacity of at least 117: 16 for the header and 1 for the NUL.
  if (capacity - length < kPegHeaderSize + 1) return -1;
  std::array<unsigned char, kPegHeaderSize> header{};
  std::memcpy(header.data(), kMarker.data(), kMarker.size());
  for (int place : kLetterPlaces)
    header[static_cast<std::size_t>(place)] = static_cast<unsigned char>(kLetters[static_cast<std::size_t>(random15()) % kLetters.size()]);
  header[kTurnPlace] = static_cast<unsigned char>(static_cast<std::size_t>(random15()) % kKeys.size());
  const int key = peg_header_key(reinterpret_cast<const char*>(header.data()), kPegHeaderSize);
  // The data has to move before the header is copied in, or its first 16 bytes would be lost.
  std::memmove(buffer + kPegHeaderSize, buffer, static_cast<std::size_t>(length));
  xor_bytes(buffer + kPegHeaderSize, length, static_cast<unsigned char>(key));
  std::memcpy(buffer, header.data(), header.size());
  buffer[length + kPegHeaderSize] = '\0';
  return length + kPegHeaderSize;
}
