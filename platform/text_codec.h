#pragma once
// Conversions between the program's Shift-JIS text (code page 932) and
// Unicode, used only where text leaves or enters the program.
// Invalid or unmappable input never fails: it becomes U+FFFD when decoding
// and '?' when encoding, and the conversion goes on after it.

#include <string>
#include <string_view>

namespace platform {

std::string cp932_to_utf8(std::string_view sjis);
std::string utf8_to_cp932(std::string_view utf8);
std::u16string cp932_to_utf16(std::string_view sjis);
std::string utf16_to_cp932(std::u16string_view utf16);
std::u16string utf8_to_utf16(std::string_view utf8);
std::string utf16_to_utf8(std::u16string_view utf16);

}  // namespace platform
