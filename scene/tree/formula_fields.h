#pragma once
// The ";"-fields of an attribute formula, trimmed of blanks, tabs and
// double quotes.

#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> formula_fields(std::string_view formula);
// Field 0 as formula_fields gives it, without splitting the rest.
std::string_view formula_kind(std::string_view formula);
// Field i, or "" past the last.
std::string formula_field(const std::vector<std::string>& fields, std::size_t i);
// A decimals field for num_format_decimals: empty gives 99 (in full).
int formula_decimals(const std::string& field);
// The value formatted with those decimals.
std::string format_decimals(int decimals, double value);
