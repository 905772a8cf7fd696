#pragma once
// Host file names in the program's Shift-JIS text. A host name is any
// bytes; most are UTF-8 that code page 932 writes and reads back as they
// were. Every other byte (not UTF-8, or part of a character that code
// page 932 cannot write or would write as another one, such as U+00A5 as
// "\") is carried as one character of a private-use range,
// U+E680 + (byte - 0x80), which turns back into that byte on the way to
// the host. Host names holding characters of that range carry them the
// same way, so the round trip is exact for every name. A stored name of
// a model written elsewhere with user-defined characters of that range
// therefore names those bytes on this host.

#include <string>
#include <string_view>

namespace platform {

// Host name bytes as Shift-JIS text that host_name_from_stored gives back
// byte for byte.
std::string stored_from_host_name(std::string_view host);

// Shift-JIS text as host name bytes (UTF-8 but for carried bytes).
std::string host_name_from_stored(std::string_view stored);

// True when the stored name's host form holds U+FFFD: what a toolkit
// makes of bytes it could not decode, so the name the user chose was lost
// before the program saw it.
bool name_lost_in_decoding(std::string_view stored);

}  // namespace platform
