#pragma once
// Numbers in DXF text, read and printed the same way whatever the process
// locale: a decimal point is always ".".

#include <string>
#include <string_view>

namespace dxf {

// The decimal number at the start of text (after blanks); 0 when it does
// not begin with one or the value is not finite.
double parse_double(std::string_view text);
// The integer at the start of text (after blanks), saturated to int; 0
// when it does not begin with one.
int parse_int(std::string_view text);
// An angle in degrees brought below one turn in size when it is larger;
// 0 for one that is not finite.
double wrapped_degrees(double angle);
// "%f": six decimals.
void append_fixed(std::string& out, double value);
// "%6d" (width 6) or "%d" (width 0).
void append_int(std::string& out, int value, int width = 0);

}  // namespace dxf
