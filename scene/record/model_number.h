#pragma once
// Numbers as model lines write them: the shared number text, except that
// magnitudes of 1e-100 and less, which its "%lf" form gives as
// "0.000000" (read back as 0, a value some columns then leave out), take
// the shortest exponent form, which reads back as the same value.

#include <string>

void append_model_number(std::string& out, double value);
