#pragma once
// Byte tests shared by the text functions: a two-byte Shift-JIS character
// is a lead byte followed by a valid trail byte.

#include "platform/sjis.h"

inline bool sjis_is_lead(unsigned char c) { return platform::is_sjis_lead(c); }

inline bool sjis_is_trail(unsigned char c) {
  return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// True when p starts a two-byte character; p[1] may be read since p[0]
// is not the terminator.
inline bool sjis_pair_at(const char* p) {
  return sjis_is_lead(static_cast<unsigned char>(p[0])) &&
         sjis_is_trail(static_cast<unsigned char>(p[1]));
}
