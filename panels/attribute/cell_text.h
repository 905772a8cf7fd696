#pragma once
// Attribute values keep line breaks as "|" on one line; the cell editor
// shows them as lines. Both ways leave the second byte of a Shift-JIS
// character alone.

#include <string>
#include <string_view>

namespace attribute {

// Each "|" becomes CR LF.
std::string bars_to_breaks(std::string_view text);
// Each line break (CR LF, or a lone CR or LF) becomes one "|".
std::string breaks_to_bars(std::string_view text);

}  // namespace attribute
