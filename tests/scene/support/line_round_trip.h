#pragma once
// Parses a line into a record and writes it back with the writer its kind
// takes: trunk and refer lines with the #id and hidden state as read.

#include <string>

class COBJECTA;

namespace scene_test {

std::string write_back(COBJECTA& record, const std::string& line);

// Separators outside double quotes.
int count_separators(const std::string& line, char separator = '\t');

}  // namespace scene_test
