#pragma once
// Assembles one model line column by column: the separator goes before
// every column but the first, none after the last. Columns are gathered in
// a buffer of the builder's own and go into the caller's text in a few
// appends, which a writer of 100,000 lines notices.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "scene/lines/field_writer.h"

class LineBuilder {
 public:
  LineBuilder(std::string& out, const char* separator);
  ~LineBuilder() { Flush(); }
  LineBuilder(const LineBuilder&) = delete;
  LineBuilder& operator=(const LineBuilder&) = delete;

  void Number(double value) { Column().Add(value); }
  void Integer(int value);
  void Text(const char* text);  // null writes an empty column
  void Name(const char* text);  // as append_name_field writes it
  // A column already in its written form.
  void Raw(std::string_view text) { Column().Add(text); }
  void Empty() { Column(); }
  // Starts a column; its pieces follow with Add.
  LineBuilder& Column() {
    if (columns_++ > 0) Add(separator_);
    return *this;
  }
  LineBuilder& Add(double number) {
    // Most numbers of a model line are 0.
    return number == 0 ? Add('0') : AddNumber(number);
  }
  LineBuilder& Add(std::string_view text) {
    if (kBufferSize - used_ < text.size()) return AddLong(text);
    std::memcpy(buffer_ + used_, text.data(), text.size());
    used_ += text.size();
    return *this;
  }
  LineBuilder& Add(char c) { return Add(std::string_view(&c, 1)); }
  int columns() const { return columns_; }
  // The text so far, in the caller's text.
  std::string& Flush();

 private:
  LineBuilder& AddNumber(double number);
  LineBuilder& AddLong(std::string_view text);
  static constexpr std::size_t kBufferSize = 1024;
  std::string& out_;
  std::string_view separator_;
  int columns_ = 0;
  std::size_t used_ = 0;
  char buffer_[kBufferSize];
};

// The number as model text: 15 significant digits, no exponent, no
// trailing zeros or point (see append_model_number).
void append_number(std::string& out, double value);
