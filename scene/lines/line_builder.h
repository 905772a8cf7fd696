#pragma once
// Assembles one model line column by column straight into the caller's
// text: the separator goes before every column but the first, none after
// the last.

#include <string>
#include <string_view>

#include "scene/lines/field_writer.h"

class LineBuilder {
 public:
  LineBuilder(std::string& out, const char* separator);

  void Number(double value);
  void Integer(int value);
  void Text(const char* text);  // null writes an empty column
  // A column already in its written form.
  void Raw(std::string_view text);
  void Empty() { Next(); }
  // Starts a column that the caller appends to the returned text.
  std::string& Column() {
    Next();
    return out_;
  }
  int columns() const { return columns_; }

 private:
  void Next();
  std::string& out_;
  std::string_view separator_;
  int columns_ = 0;
};

// The number as model text: 15 significant digits, no exponent, no
// trailing zeros or point.
void append_number(std::string& out, double value);
